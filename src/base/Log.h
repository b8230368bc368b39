// The one log writer: every line the player has to say goes through EcrireLog, as "place : message".
#pragma once

#include <ostream>
#include <string>

// Writes place, " : ", message and a line break, and flushes at once so that the last lines
// before a crash or a kill are never lost. The line is valid UTF-8: game names and texts in it (ISO-8859-1) are
// converted, the player's own words are kept.
void EcrireLog(const std::string& place, const std::string& message);

// While one is alive on a thread, EcrireLog there leaves its lines unflushed until the last one ends: a burst of
// lines (one for each object a scene places as it loads) then costs the system a write for each few kilobytes,
// not one for each line. A crash within the burst can lose its last lines.
class LogBurst {
public:
    LogBurst();
    ~LogBurst();
    LogBurst(const LogBurst&) = delete;
    LogBurst& operator=(const LogBurst&) = delete;
};

// The start-up banner: product, version and build date, then an empty line.
void InitLog();

// The stream the log writes to: the log sink of the run in force (base/RunContext.h) when it has one, else the
// process's (standard output unless replaced; tests capture lines with it).
std::ostream& LogStream();
void SetLogStream(std::ostream* stream); // nullptr restores standard output
