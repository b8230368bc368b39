// Input scripts of headless runs: one event a line, "FRAME VERB ARGS".
//   12 key down Left      40 key up Left      5 mouse move 320 200
//   6 mouse down Left     7 mouse up Left     90 close
// Blank lines and lines starting with '#' are ignored.
#pragma once

#include <cstddef>
#include <string>
#include <vector>

class InputState;

struct ScriptEvent {
    enum Kind { KeyDown, KeyUp, MouseMove, MouseDown, MouseUp, Close };
    long frame = 0; // the iteration (from 1) at whose start the event takes effect
    Kind kind = Close;
    int code = 0;   // key or button code
    int x = 0, y = 0;
};

// Parses a script. On a bad line, returns false with `error` naming the line number and what is wrong.
bool ParseInputScript(const std::string& text, std::vector<ScriptEvent>& events, std::string& error);

// Applies to `input` the script's events of iterations up to `iteration`, from `next` on (which it advances).
// True when a close request was among them.
bool ApplyScriptEvents(const std::vector<ScriptEvent>& script, size_t& next, long iteration, InputState& input);
