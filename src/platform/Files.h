// Files and folders as the operating system names them: reading a whole regular file, and the folder of the
// running program (where an exported game sits beside its player).
#pragma once

#include <string>

// Reads a whole regular file, in binary. On failure `error` holds an errno value (ENOENT for a missing file,
// EISDIR for a folder).
bool ReadRegularFile(const std::string& path, std::string* content, int* error);

// The folder holding the running program's file, without a trailing separator; empty when it cannot be known.
std::string ProgramDirectory();

// The characters that separate the folders of a path: "/" on POSIX systems, "\\/" on Windows (either one).
extern const char kPathSeparators[];

// A file name as the system gives it, in UTF-8 for the log: unchanged on POSIX systems, from the system's code
// page on Windows.
std::string FileNameForLog(const std::string& name);
