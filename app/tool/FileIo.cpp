// Whole-file reading and writing, and the pass phrase, for the game-file subcommands of ludovant-tool.
#include "tool/FileIo.h"

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <sys/stat.h>
#include <unistd.h>

#include "model/Settings.h"

// Reads and writes whole files through C stdio and picks the pass phrase for a command. Both file
// functions return false and fill the caller's error text, and close the stream on the way out.
// Reading replaces the old content, while writing fills a temporary file first and moves it onto
// the target as its last step, so readers of the target see the old bytes or the new ones.
bool ReadFileBytes(const std::string& path, std::string* content, std::string* error) {
    FILE* file = std::fopen(path.c_str(), "rb");
    if (!file) {
        *error = std::strerror(errno);
        return false;
    }
    // On Linux fopen opens a directory for reading without complaint, so it is refused here with a
    // clear reason.
    struct stat info;
    if (fstat(fileno(file), &info) == 0 && S_ISDIR(info.st_mode)) {
        std::fclose(file);
        *error = std::strerror(EISDIR);
        return false;
    }
    content->clear();
    char chunk[65536];
    size_t n;
    while ((n = std::fread(chunk, 1, sizeof chunk, file)) > 0)
        content->append(chunk, n);
    // The error flag belongs to the stream, so it has to be read before fclose.
    const bool failed = std::ferror(file) != 0;
    std::fclose(file);
    if (failed)
        *error = "read error";
    return !failed;
}

bool WriteFileBytes(const std::string& path, const std::string& content, std::string* error) {
    // The process id keeps two tools writing the same path from sharing one temporary file.
    const std::string temporary = path + ".tmp" + std::to_string(getpid());
    FILE* file = std::fopen(temporary.c_str(), "wb");
    if (!file) {
        *error = std::strerror(errno);
        return false;
    }
    bool ok = std::fwrite(content.data(), 1, content.size(), file) == content.size();
    // The call stands before ok so that it runs even after a short write.
    ok = std::fflush(file) == 0 && ok;
    const int savedErrno = errno;
    ok = std::fclose(file) == 0 && ok;
    if (!ok) {
        *error = std::strerror(errno ? errno : savedErrno);
        std::remove(temporary.c_str());
        return false;
    }
    // Replaces an existing file on every system (C's rename refuses to on Windows).
    std::error_code renamed;
    std::filesystem::rename(temporary, path, renamed);
    if (renamed) {
        *error = renamed.message();
        std::remove(temporary.c_str());
        return false;
    }
    return true;
}

bool ToolPassPhrase(const std::string& envName, const char* command, std::string* passphrase) {
    if (envName.empty()) {
        *passphrase = PassPhrase();
        return true;
    }
    // A variable that is set but empty passes and gives an empty pass phrase.
    const char* value = std::getenv(envName.c_str());
    if (!value) {
        std::fprintf(stderr, "ludovant-tool %s: the environment variable %s is not set\n", command, envName.c_str());
        return false;
    }
    *passphrase = value;
    return true;
}
