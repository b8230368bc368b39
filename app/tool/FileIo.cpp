// Whole-file reading, outputs kept off the inputs, and the pass phrase, for the subcommands of ludovant-tool.
#include "tool/FileIo.h"

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "model/Settings.h"
#include "platform/Files.h"

// Helpers a subcommand runs around its own work: reading an input whole, checking an output before
// it is written, and finding the pass phrase. They share no state and report through their bool
// result. The output checks only answer, so the caller must ask before it opens the output and
// must stop by itself. A failed read hands its reason back as text, while the other refusals print
// theirs to standard error.
bool ReadFileBytes(const std::string& path, std::string* content, std::string* error) {
    int failure = 0;
    if (ReadRegularFile(path, content, &failure))
        return true;
    *error = failure == EINVAL ? "it is not a regular file (a named pipe or a device); give the file itself"
                               : std::strerror(failure);
    return false;
}

bool OutputIsInput(const char* command, const char* outputWhat, const std::string& output,
                   const std::vector<InputFile>& inputs) {
    // An empty path, for the output or an input, matches nothing, so a path that was not given
    // never blocks the command.
    for (const InputFile& input : inputs)
        if (!output.empty() && !input.path.empty() && SameRegularFile(output, input.path)) {
            std::fprintf(stderr,
                         "ludovant-tool %s: will not write the %s '%s': it is the %s this command reads; "
                         "nothing was written, choose another file\n",
                         command, outputWhat, output.c_str(), input.what);
            return true;
        }
    return false;
}

bool ReplacesOtherContent(const std::string& path, const std::string& content) {
    std::string existing;
    int failure = 0;
    // A file that cannot be read counts as nothing to replace, and so does one that already holds
    // exactly these bytes.
    return ReadRegularFile(path, &existing, &failure) && existing != content;
}

bool ToolPassPhrase(const std::string& envName, const char* command, std::string* passphrase) {
    if (envName.empty()) {
        *passphrase = PassPhrase();
        return true;
    }
    // A variable that is set but empty is accepted as an empty pass phrase; only an unset one
    // fails.
    const char* value = std::getenv(envName.c_str());
    if (!value) {
        std::fprintf(stderr, "ludovant-tool %s: the environment variable %s is not set\n", command, envName.c_str());
        return false;
    }
    *passphrase = value;
    return true;
}
