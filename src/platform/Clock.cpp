// The process-wide time source behind every Clock.
#include "platform/Clock.h"

#include <chrono>

namespace {
bool g_virtual = false;
double g_virtualNow = 0.0;

double RealNow() {
    using namespace std::chrono;
    static const steady_clock::time_point origin = steady_clock::now();
    return duration<double>(steady_clock::now() - origin).count();
}
} // namespace

double NowSeconds() { return g_virtual ? g_virtualNow : RealNow(); }

void UseVirtualTime(bool on) {
    g_virtual = on;
    g_virtualNow = 0.0;
}

bool UsingVirtualTime() { return g_virtual; }

void AdvanceVirtualTime(double seconds) {
    if (g_virtual)
        g_virtualNow += seconds;
}
