// Whole-file reading and writing, and the pass phrase, for the game-file subcommands of ludovant-tool.
#pragma once

#include <string>

// The whole file, byte for byte; on failure `error` says why.
bool ReadFileBytes(const std::string& path, std::string* content, std::string* error);
// Writes the bytes to a temporary file beside `path` and renames it over `path`, so that a failed write
// never leaves a partial file behind.
bool WriteFileBytes(const std::string& path, const std::string& content, std::string* error);
// The pass phrase: from the environment variable `envName` when one is named, else the setting. False, with
// a message on standard error, when the named variable is not set. The pass phrase itself is never printed.
bool ToolPassPhrase(const std::string& envName, const char* command, std::string* passphrase);
