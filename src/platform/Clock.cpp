// The time in force for a game's clocks, and the wall clock.
#include "platform/Clock.h"

#include <chrono>

namespace {
// Game time is read through a per-thread pointer that scopes set and put back, last in, first out,
// so a GameTime must outlive its scope; blocked seconds gather in one process-wide total.
thread_local const GameTime* t_inForce = nullptr;
double g_blocked = 0;
} // namespace

GameTimeScope::GameTimeScope(const GameTime& time) : previous_(t_inForce) {
    t_inForce = &time;
}

GameTimeScope::~GameTimeScope() {
    t_inForce = previous_;
}

double NowSeconds() { return t_inForce ? t_inForce->Now() : 0.0; }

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
