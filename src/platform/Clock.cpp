// The time in force for a game's clocks, and the wall clock.
#include "platform/Clock.h"

#include <chrono>

#include "base/RunContext.h"

namespace {
double g_blocked = 0;
} // namespace

double NowSeconds() {
    return CurrentRun().time.Now();
}

double WallSeconds() {
    using namespace std::chrono;
    // Fixed by the first call, so readings count from there.
    static const steady_clock::time_point origin = steady_clock::now();
    return duration<double>(steady_clock::now() - origin).count();
}

void AddBlockedSeconds(double seconds) {
    g_blocked += seconds;
}

double TakeBlockedSeconds() {
    const double seconds = g_blocked;
    // Zeroed so that the next call does not count the same loading again.
    g_blocked = 0;
    return seconds;
}
