// What every scripted window shares beside its drawing (the headless window of ludovant-tool run, the page
// playing an input script): input played from a script frame by frame, the fixed frame step it reports as its
// frame duration, and the texts of the frame last displayed.
#pragma once

#include <cstddef>
#include <vector>

#include "platform/Gamepad.h"
#include "platform/InputScript.h"
#include "platform/Text.h"

class InputState;

class ScriptedFrames {
public:
    ScriptedFrames(std::vector<ScriptEvent> script, double frameStep);

    // One iteration's input: the presses of the last frame are forgotten, then the script's events up to this
    // iteration are applied. True when a close request was among them.
    bool Drain(InputState& input);
    double FrameStep() const { return frameStep_; }
    // A run resumed after `iteration`: the script's events up to it are passed over (the pads taking up what
    // they held), and the input becomes `latch`, the one of that iteration.
    void ResumeAt(long iteration, const InputState& latch, InputState& input);
    // The keys the script's pads press in the scene being played.
    void SetPadMapping(const PadMapping& mapping, InputState& input) { pads_.SetMapping(mapping, input); }

private:
    std::vector<ScriptEvent> script_;
    double frameStep_;
    size_t next_ = 0;
    long iteration_ = 0;
    Pads pads_;
};

// The texts drawn in a frame, kept when the frame is displayed: state dumps list those of the last one.
class TextRecorder {
public:
    void Add(const Text& text) { frame_.push_back(text); }
    void Displayed() {
        last_.swap(frame_);
        frame_.clear();
    }
    const std::vector<Text>& LastFrame() const { return last_; }
    // The texts of the frame shown when a run's snapshot was taken (the run resumed from it).
    void Resume(const std::vector<Text>& shown) { last_ = shown; }

private:
    std::vector<Text> frame_, last_;
};
