// Whole-file reading, outputs kept off the inputs, and the pass phrase, for the subcommands of ludovant-tool.
#pragma once

#include <string>
#include <vector>

// The whole regular file, byte for byte; on failure `error` says why (a named pipe or a device is refused at
// once, never waited on).
bool ReadFileBytes(const std::string& path, std::string* content, std::string* error);

// A file a command reads, named as the person knows it ("game file", "input script").
struct InputFile {
    const char* what;
    std::string path;
};
// Whether `output` is one of `inputs` (the same file, however it is named); when it is, one line on standard
// error says that nothing was written over it.
bool OutputIsInput(const char* command, const char* outputWhat, const std::string& output,
                   const std::vector<InputFile>& inputs);
// Whether writing `content` to `path` would replace an existing file that holds something else.
bool ReplacesOtherContent(const std::string& path, const std::string& content);
// The pass phrase: from the environment variable `envName` when one is named, else the setting. False, with
// a message on standard error, when the named variable is not set. The pass phrase itself is never printed.
bool ToolPassPhrase(const std::string& envName, const char* command, std::string* passphrase);
