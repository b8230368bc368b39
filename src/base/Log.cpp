// The log writer and the start-up banner.
#include "base/Log.h"

#include <iostream>

#include "base/Latin1.h"
#include "base/RunContext.h"

namespace {
// Sends each log line, converted to UTF-8, to the stream chosen at that moment: the run's own,
// else the replacement set for the process, else standard output. Flushing depends on a count of
// bursts kept per thread.
std::ostream* g_stream = nullptr;
thread_local int t_bursts = 0; // the LogBurst objects alive on this thread
} // namespace

std::ostream& LogStream() {
    if (std::ostream* const run = CurrentRun().log)
        return *run;
    return g_stream ? *g_stream : std::cout;
}

void SetLogStream(std::ostream* stream) { g_stream = stream; }

void EcrireLog(const std::string& place, const std::string& message) {
    std::ostream& out = LogStream();
    const std::string line = MixedToUtf8(place + " : " + message);
    out.write(line.data(), static_cast<std::streamsize>(line.size()));
    out.put('\n');
    // Another thread's burst does not delay this flush.
    if (t_bursts == 0)
        out.flush();
}

LogBurst::LogBurst() {
    ++t_bursts;
}

LogBurst::~LogBurst() {
    // With nested bursts only the outermost one flushes.
    if (--t_bursts == 0)
        LogStream().flush();
}

void InitLog() {
    std::ostream& out = LogStream();
    out << "Ludovant - 1.0.822.4066 Alpha\n"
        << "Build du 23/07/2008\n"
        << "\n";
    out.flush();
}
