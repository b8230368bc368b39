// Time. A game's clocks (object animation clocks, scene timers, silent voices) read the time of the run that
// plays the game, which moves only when the run says a frame has lasted so long: the window measures a frame,
// the run decides what it lasts. So a run given the same frame times plays the same, frame for frame, whether
// they were measured on the wall clock, fixed by a headless run or read back from a recording.
#pragma once

// The time in force: the stepped run's (its context's, put in force by RunScope: base/RunContext.h); 0 when none
// is and nobody has moved the process's own.
double NowSeconds();

// The stopwatch role on the game's time: elapsed seconds since construction or the last Reset. Copies measure
// from the same starting instant as their original.
class Clock {
public:
    Clock() : start_(NowSeconds()) {}
    float GetElapsedTime() const { return static_cast<float>(NowSeconds() - start_); }
    void Reset() { start_ = NowSeconds(); }
    // The same, at a time of the game read once for many clocks.
    float GetElapsedTimeAt(double now) const { return static_cast<float>(now - start_); }
    void ResetAt(double now) { start_ = now; }
    // The game's time it measures from.
    double StartedAt() const { return start_; }

private:
    double start_;
};

// Seconds on the machine's monotonic clock, for what is measured rather than played: a window's frame
// duration, the time spent loading.
double WallSeconds();

// A stopwatch on the wall clock.
class WallClock {
public:
    WallClock() : start_(WallSeconds()) {}
    float GetElapsedTime() const { return static_cast<float>(WallSeconds() - start_); }
    void Reset() { start_ = WallSeconds(); }

private:
    double start_;
};

// Wall-clock seconds the process spent blocked on loading (a texture made, a sound decoded) since the last
// TakeBlockedSeconds: a real window takes them off the frame duration it measures, so loading does not make
// objects jump.
void AddBlockedSeconds(double seconds);
double TakeBlockedSeconds();
