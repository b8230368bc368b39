// Ending a run from the console: SIGINT (Ctrl+C) and SIGTERM ask the run to stop as a close request of its
// window would, instead of killing the process in the middle of a frame.
#pragma once

#include <atomic>

// While an object lives, the first SIGINT or SIGTERM sets `stop`; a second one ends the process as the signal
// does by default, so a run that never reaches the end of its frame still yields to a user who insists. The
// previous handlers are back when the object dies. One at a time.
class StopOnSignals {
public:
    explicit StopOnSignals(std::atomic<bool>& stop);
    ~StopOnSignals();
    StopOnSignals(const StopOnSignals&) = delete;
    StopOnSignals& operator=(const StopOnSignals&) = delete;

    // The signal received (SIGINT or SIGTERM), 0 when none was.
    int Received() const;
};
