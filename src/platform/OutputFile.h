// Output files written whole or not at all: into a temporary file beside the final name, renamed over it once
// every byte is written, so that a write that fails (a full disk) never leaves a partial file behind nor harms
// the file it was to replace.
#pragma once

#include <cstdio>
#include <string>

class OutputFile {
public:
    OutputFile() = default;
    // A file never committed is removed: what it was to replace stays as it was.
    ~OutputFile();
    OutputFile(const OutputFile&) = delete;
    OutputFile& operator=(const OutputFile&) = delete;

    // Opens the temporary file beside `path` (or `path` itself when it is a device or a named pipe, which
    // nothing replaces); false with the reason. `growWhenNew`: a file that does not exist yet is written under
    // its own name as it grows, so that what was written survives the program being killed (a discarded one is
    // still removed); an existing file is still replaced only by a whole one.
    bool Open(const std::string& path, std::string* error, bool growWhenNew = false);
    bool IsOpen() const { return file_ != nullptr; }
    std::FILE* Stream() const { return file_; }
    // Flushes, closes and puts the file in place; false with the reason when any byte could not be written, and
    // then nothing is put in place.
    bool Commit(std::string* error);
    // Closes and removes the temporary file.
    void Discard();

private:
    std::string path_, temporary_;
    bool created_ = false;
    std::FILE* file_ = nullptr;
};

// Writes a whole file through an OutputFile; false with the reason, and the file as it was.
bool WriteFileAtomically(const std::string& path, const std::string& content, std::string* error);
