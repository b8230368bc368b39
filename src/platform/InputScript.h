// Input scripts of headless runs: one event a line, "FRAME VERB ARGS".
//   12 key down Left      40 key up Left      5 mouse move 320 200
//   6 mouse down Left     7 mouse up Left     90 close
//   12 pad 0 button A down   20 pad 0 button DPadRight up   13 pad 0 axis X 0.8
// Blank lines and lines starting with '#' are ignored.
#pragma once

#include <cstddef>
#include <string>
#include <vector>

class InputState;
class Pads;

struct ScriptEvent {
    enum Kind { KeyDown, KeyUp, MouseMove, MouseDown, MouseUp, Close, PadDown, PadUp, PadAxis };
    long frame = 0; // the iteration (from 1) at whose start the event takes effect
    Kind kind = Close;
    int code = 0;   // key, mouse button or pad button code; the pad axis (0: X, 1: Y)
    int x = 0, y = 0;
    int pad = 0;      // the pad's index
    float value = 0;  // the axis's position, -1 to 1
};

// Parses a script. On a bad line, returns false with `error` naming the line number and what is wrong.
bool ParseInputScript(const std::string& text, std::vector<ScriptEvent>& events, std::string& error);

// Applies to `input` the script's events of iterations up to `iteration`, from `next` on (which it advances);
// pad events go through `pads` (left out without it). True when a close request was among them.
bool ApplyScriptEvents(const std::vector<ScriptEvent>& script, size_t& next, long iteration, InputState& input,
                       Pads* pads = nullptr);
