// Files and folders as the operating system names them: reading a whole regular file, whether two names are one
// file, and the folder of the running program (where an exported game sits beside its player).
#pragma once

#include <string>

// Reads a whole regular file, in binary. On failure `error` holds an errno value (ENOENT for a missing file,
// EISDIR for a folder, EINVAL for anything else that is no regular file: a named pipe, a device). A named pipe
// is refused at once, never waited on for a writer.
bool ReadRegularFile(const std::string& path, std::string* content, int* error);

// Whether both names are one existing regular file (the same device and inode, or volume and file index),
// however they are spelled: a link, another folder's way round, another case where names ignore case.
bool SameRegularFile(const std::string& a, const std::string& b);

// Whether `path` exists and is something other than a regular file or a folder (a device such as /dev/null, a
// named pipe): output goes straight into it, as there is nothing to replace.
bool IsSpecialFile(const std::string& path);

// The running process's number, which keeps the temporary files of two runs apart.
long ProcessNumber();

// The folder holding the running program's file, without a trailing separator; empty when it cannot be known.
std::string ProgramDirectory();

// The characters that separate the folders of a path: "/" on POSIX systems, "\\/" on Windows (either one).
extern const char kPathSeparators[];

// A file name as the system gives it, in UTF-8 for the log: unchanged on POSIX systems, from the system's code
// page on Windows.
std::string FileNameForLog(const std::string& name);
