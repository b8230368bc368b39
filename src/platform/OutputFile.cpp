// Output files written whole or not at all: a temporary file beside the final name, renamed over it at the end.
#include "platform/OutputFile.h"

#include <cerrno>
#include <cstring>
#include <filesystem>

#include "platform/Files.h"

OutputFile::~OutputFile() {
    Discard();
}

bool OutputFile::Open(const std::string& path, std::string* error, bool growWhenNew) {
    Discard();
    // Absolute, so that the rename lands where the name meant when it was given, whatever folder the program
    // enters meanwhile.
    std::error_code ec;
    const std::filesystem::path absolute = std::filesystem::absolute(path, ec);
    path_ = ec ? path : absolute.string();
    // A link is followed: the file it leads to is replaced, the link stays.
    std::error_code linkError;
    if (std::filesystem::is_symlink(path_, linkError)) {
        const std::filesystem::path target = std::filesystem::canonical(path_, linkError);
        if (!linkError)
            path_ = target.string();
    }
    std::error_code missing;
    created_ = growWhenNew && !std::filesystem::exists(std::filesystem::symlink_status(path_, missing));
    const bool inPlace = created_ || IsSpecialFile(path_);
    temporary_ = inPlace ? std::string() : path_ + ".tmp-" + std::to_string(ProcessNumber());
    file_ = std::fopen((inPlace ? path_ : temporary_).c_str(), "wb");
    if (!file_) {
        *error = std::strerror(errno);
        temporary_.clear();
        created_ = false;
        return false;
    }
    return true;
}

bool OutputFile::Commit(std::string* error) {
    if (!file_) {
        *error = "the file was not open";
        return false;
    }
    // The first failure's reason; fclose is called once whatever happens, the stream is gone after it.
    int failure = std::fflush(file_) != 0 ? errno : 0;
    if (!failure && std::ferror(file_))
        failure = EIO;
    if (std::fclose(file_) != 0 && !failure)
        failure = errno;
    file_ = nullptr;
    if (failure) {
        *error = std::strerror(failure);
        Discard();
        return false;
    }
    if (!temporary_.empty()) {
        // Replaces an existing file on every system (C's rename refuses to on Windows).
        std::error_code renamed;
        std::filesystem::rename(temporary_, path_, renamed);
        if (renamed) {
            *error = renamed.message();
            Discard();
            return false;
        }
        temporary_.clear();
    }
    created_ = false;
    return true;
}

void OutputFile::Discard() {
    if (file_)
        std::fclose(file_);
    file_ = nullptr;
    if (!temporary_.empty())
        std::remove(temporary_.c_str());
    else if (created_)
        std::remove(path_.c_str());
    temporary_.clear();
    created_ = false;
}

bool WriteFileAtomically(const std::string& path, const std::string& content, std::string* error) {
    OutputFile file;
    if (!file.Open(path, error))
        return false;
    if (std::fwrite(content.data(), 1, content.size(), file.Stream()) != content.size()) {
        const int failure = errno;
        file.Discard();
        *error = std::strerror(failure ? failure : EIO);
        return false;
    }
    return file.Commit(error);
}
