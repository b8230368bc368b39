// The inspector: what F3 shows over the game in the player and in ludovant-tool play. The frame time (a graph of
// the last seconds) and frames per second, the number of objects, each object's box and name, the object under
// the mouse with its place, animation, direction, forces and variables, the scene's variables and timers, and
// the events whose actions ran this frame. Built from the run's state when the frame is about to be shown; off,
// it costs one test a frame.
#pragma once

#include <deque>

#include "platform/Overlay.h"
#include "run/Trace.h"

class InputState;
class Window;
struct RunContext;
struct PlayOptions;
struct PlaySnapshot;

class Inspector {
public:
    // Makes the run show the overlay on `window` while the inspector is on, F3 turning it on and off when
    // `withKey`. The callbacks `options` holds already still run.
    void Attach(PlayOptions& options, Window& window, bool withKey);
    bool On() const { return on_; }
    void SetOn(bool on);
    // The overlay of the frame about to be shown.
    void Build(const PlaySnapshot& snapshot, int mouseX, int mouseY);
    const Overlay& Current() const { return overlay_; }

private:
    // Plugs the inspector's own trace into the run while it is on and no trace is being written; unplugs it when off.
    void Follow(RunContext& run);

    bool on_ = false;
    bool keyWasDown_ = false;
    Window* window_ = nullptr;
    TraceRecorder events_{nullptr};
    std::deque<float> frameTimes_;
    Overlay overlay_;
};
