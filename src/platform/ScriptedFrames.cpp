// Scripted input, frame by frame.
#include "platform/ScriptedFrames.h"

#include "platform/Input.h"

ScriptedFrames::ScriptedFrames(std::vector<ScriptEvent> script, double frameStep)
    : script_(std::move(script)), frameStep_(frameStep) {}

bool ScriptedFrames::Drain(InputState& input) {
    // Counted first, so the first call plays iteration 1.
    ++iteration_;
    input.BeginFrame();
    return ApplyScriptEvents(script_, next_, iteration_, input, &pads_);
}

// Drains into a throwaway state so that `next_` and `pads_` advance as in a played run; `latch`
// then replaces the input whole.
void ScriptedFrames::ResumeAt(long iteration, const InputState& latch, InputState& input) {
    InputState passed;
    while (iteration_ < iteration)
        Drain(passed);
    input = latch;
}
