// Time. Every clock of the system reads one time source: the real monotonic clock in the player, or
// virtual time in headless runs, which advances only when a frame is displayed. A headless run is
// therefore repeatable frame for frame.
#pragma once

// Seconds since an arbitrary origin, from the current time source.
double NowSeconds();

// Switches the time source to virtual time (starting at 0) or back to the real clock.
void UseVirtualTime(bool on);
bool UsingVirtualTime();
// Moves virtual time forward; ignored on the real clock.
void AdvanceVirtualTime(double seconds);

// The stopwatch role: elapsed seconds since construction or the last Reset. Copies measure from the same
// starting instant as their original.
class Clock {
public:
    Clock() : start_(NowSeconds()) {}
    float GetElapsedTime() const { return static_cast<float>(NowSeconds() - start_); }
    void Reset() { start_ = NowSeconds(); }

private:
    double start_;
};
