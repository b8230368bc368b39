// The one log writer: every line the player has to say goes through EcrireLog, as "place : message".
#pragma once

#include <ostream>
#include <string>

// Writes place, " : ", message and a line break, unchanged, and flushes at once so that the last lines
// before a crash or a kill are never lost.
void EcrireLog(const std::string& place, const std::string& message);

// The start-up banner: product, version and build date, then an empty line.
void InitLog();

// The stream the log writes to (standard output unless replaced; tests capture lines with it).
std::ostream& LogStream();
void SetLogStream(std::ostream* stream); // nullptr restores standard output
