// The context of one run: its game's time, the random generator its game draws from, its live-object tracer, its
// audio, and the sinks its fallbacks, its trace and its log go to (each null when nothing takes them). A run owns one
// and hands it down to the event engine, which gives it to every condition and action. What works below the engine
// without that context (the clocks, the game file reader, scene loading, the constructors of traced objects, the
// log writer) reads the context in force: the run puts its own in force for each of its calls (RunScope), and the
// one in force before comes back at the end of the call, so runs can take turns in one process.
#pragma once

#include <cstdint>
#include <iosfwd>
#include <random>

#include "base/MemTrace.h"

class FallbackWatcher;
class RunAudio;
class TraceSink;

// The time of one run: seconds since the run began, as the run has counted them. It moves only when the run says
// a frame has lasted so long (platform/Clock.h).
class GameTime {
public:
    double Now() const { return now_; }
    void Advance(double seconds) { now_ += seconds; }

private:
    double now_ = 0;
};

struct RunContext {
    GameTime time;
    std::mt19937 random{5489u};
    MemTrace tracer;
    FallbackWatcher* fallbacks = nullptr;
    TraceSink* trace = nullptr;
    std::ostream* log = nullptr; // null: the process's log stream
    RunAudio* audio = nullptr;   // owned by the run (platform/Audio.h); null: the process's own
};

// The context in force on this thread: the stepped run's, else the process's own (tools and tests that play no
// run).
RunContext& CurrentRun();

class RunScope {
public:
    explicit RunScope(RunContext& run);
    ~RunScope();
    RunScope(const RunScope&) = delete;
    RunScope& operator=(const RunScope&) = delete;

private:
    RunContext* previous_;
};

// The live-object tracer in force.
inline MemTrace& RunTracer() {
    return CurrentRun().tracer;
}
