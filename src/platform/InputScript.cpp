// Parsing input scripts of headless runs.
#include "platform/InputScript.h"

#include "platform/Input.h"

#include <algorithm>
#include <cerrno>
#include <cstdlib>
#include <sstream>

#include "base/ClosestName.h"
#include "base/Numbers.h"
#include "platform/Gamepad.h"
#include "platform/Keys.h"

namespace {
// Accepts a word only if the whole of it is a decimal number that fits a long; a leading sign
// passes, so "-5" parses and range checks are left to the callers. On failure `value` is left
// untouched.
bool ParseLong(const std::string& word, long& value) {
    // strtol would stop at once on an empty word with `end` on the terminator, which the test
    // below would take for a valid 0.
    if (word.empty())
        return false;
    char* end = nullptr;
    // strtol sets errno on overflow but never clears it, so an older error would make a good
    // number look bad.
    errno = 0;
    const long v = std::strtol(word.c_str(), &end, 10);
    // "12x" stops at the 'x' and is refused.
    if (errno != 0 || *end != '\0')
        return false;
    value = v;
    return true;
}
} // namespace

// Events are appended to what `events` already holds, and the sort then covers the whole vector.
// On a bad line the function returns at once, leaving the events of the earlier lines in place and
// unsorted.
bool ParseInputScript(const std::string& text, std::vector<ScriptEvent>& events, std::string& error) {
    std::istringstream in(text);
    std::string line;
    int lineNumber = 0;
    while (std::getline(in, line)) {
        ++lineNumber;
        if (!line.empty() && line.back() == '\r')
            line.pop_back();
        // A byte-order mark, as some editors put before UTF-8 text, is no part of the first line.
        if (lineNumber == 1 && line.compare(0, 3, "\xEF\xBB\xBF") == 0)
            line.erase(0, 3);
        std::istringstream words(line);
        std::vector<std::string> w;
        for (std::string word; words >> word;)
            w.push_back(word);
        // The emptiness test must come first, since w[0] does not exist on a blank line. Only a
        // first word starting with '#' makes a comment: in "90 close # end" the extra words count
        // as arguments and the line is refused.
        if (w.empty() || w[0][0] == '#')
            continue;
        // Always returns false, so that `return fail(...)` both fills `error` and ends the parse.
        auto fail = [&](const std::string& why) {
            error = "line " + std::to_string(lineNumber) + ": " + why + " (\"" + line + "\")";
            return false;
        };
        ScriptEvent e;
        if (!ParseLong(w[0], e.frame) || e.frame < 1)
            return fail("the frame must be a whole number from 1");
        if (w.size() < 2)
            return fail("a verb must follow the frame: key, mouse, pad or close");
        const std::string& verb = w[1];
        if (verb == "close") {
            if (w.size() != 2)
                return fail("'close' takes no arguments");
            e.kind = ScriptEvent::Close;
        } else if (verb == "key") {
            if (w.size() != 4 || (w[2] != "down" && w[2] != "up"))
                return fail("expected 'key down NAME' or 'key up NAME'");
            e.code = KeyFromName(w[3]);
            if (e.code < 0) {
                // Reached only for an unknown name; when ClosestName returns an empty string the
                // message carries no suggestion.
                std::vector<std::string> names;
                for (std::string_view k : KeyNames())
                    names.emplace_back(k);
                const std::string closest = ClosestName(w[3], names);
                return fail("unknown key name '" + w[3] + "'" +
                            (closest.empty() ? std::string() : ": did you mean '" + closest + "'?"));
            }
            e.kind = w[2] == "down" ? ScriptEvent::KeyDown : ScriptEvent::KeyUp;
        } else if (verb == "mouse") {
            if (w.size() == 5 && w[2] == "move") {
                long x, y;
                // The || chain stops at the first failure, so x and y are compared only once
                // parsed. The bounds also keep the casts to int below from losing digits.
                if (!ParseLong(w[3], x) || !ParseLong(w[4], y) || x < -100000 || x > 100000 || y < -100000 ||
                    y > 100000)
                    return fail("expected 'mouse move X Y' with whole numbers of pixels");
                e.kind = ScriptEvent::MouseMove;
                e.x = static_cast<int>(x);
                e.y = static_cast<int>(y);
            } else if (w.size() == 4 && (w[2] == "down" || w[2] == "up")) {
                e.code = MouseButtonFromName(w[3]);
                if (e.code < 0)
                    return fail("unknown mouse button '" + w[3] + "' (Left, Right, Middle, XButton1, XButton2)");
                e.kind = w[2] == "down" ? ScriptEvent::MouseDown : ScriptEvent::MouseUp;
            } else {
                return fail("expected 'mouse move X Y', 'mouse down BUTTON' or 'mouse up BUTTON'");
            }
        } else if (verb == "pad") {
            long pad;
            // The size test guards w[2]; the range is checked on the long, before it is narrowed
            // to int.
            if (w.size() < 3 || !ParseLong(w[2], pad) || pad < 0 || pad >= kMostPads)
                return fail("expected 'pad N ...' with N a pad number from 0 to " + std::to_string(kMostPads - 1));
            e.pad = static_cast<int>(pad);
            if (w.size() == 6 && w[3] == "button" && (w[5] == "down" || w[5] == "up")) {
                e.code = PadButtonFromName(w[4]);
                if (e.code < 0)
                    return fail("unknown pad button '" + w[4] +
                                "' (A B X Y LB RB Back Start LStick RStick DPadUp DPadDown DPadLeft DPadRight)");
                e.kind = w[5] == "down" ? ScriptEvent::PadDown : ScriptEvent::PadUp;
            } else if (w.size() == 6 && w[3] == "axis" && (w[4] == "X" || w[4] == "Y")) {
                char* end = nullptr;
                const double v = ParseCDouble(w[5].c_str(), &end);
                // Written as a negated range so that NaN, which fails every comparison, is refused
                // too.
                if (*end != '\0' || !(v >= -1 && v <= 1))
                    return fail("an axis's position is a number from -1 to 1");
                e.kind = ScriptEvent::PadAxis;
                e.code = w[4] == "X" ? 0 : 1;
                e.value = static_cast<float>(v);
            } else {
                return fail("expected 'pad N button NAME down', 'pad N button NAME up' or 'pad N axis X|Y VALUE'");
            }
        } else {
            return fail("unknown verb '" + verb + "': key, mouse, pad or close");
        }
        events.push_back(e);
    }
    // Lines may come in any order: the events are played by frame, those of one frame in their written order.
    std::stable_sort(events.begin(), events.end(),
                     [](const ScriptEvent& a, const ScriptEvent& b) { return a.frame < b.frame; });
    return true;
}

// Relies on the order left by ParseInputScript: the loop stops at the first event of a later
// frame. With frames 5, 5 and 12 and `next` at 0, iteration 5 applies two events and leaves `next`
// at 2, and iteration 6 applies none. The caller must keep `next` between calls, or events would
// be played again.
bool ApplyScriptEvents(const std::vector<ScriptEvent>& script, size_t& next, long iteration, InputState& input,
                       Pads* pads) {
    bool closed = false;
    for (; next < script.size() && script[next].frame <= iteration; ++next) {
        const ScriptEvent& e = script[next];
        switch (e.kind) {
        case ScriptEvent::KeyDown:
        case ScriptEvent::KeyUp:
            // A down and an up in the same frame still register as a tap: SetKey's release clears
            // the held bit but leaves the pressed one until InputState::BeginFrame.
            input.SetKey(e.code, e.kind == ScriptEvent::KeyDown);
            break;
        case ScriptEvent::MouseDown:
        case ScriptEvent::MouseUp:
            input.SetMouseButton(e.code, e.kind == ScriptEvent::MouseDown);
            break;
        case ScriptEvent::MouseMove:
            input.SetMousePosition(e.x, e.y);
            break;
        case ScriptEvent::Close:
            // Does not end the loop: the remaining events due by this iteration are still applied.
            closed = true;
            break;
        case ScriptEvent::PadDown:
        case ScriptEvent::PadUp:
            // Without pads the event is still consumed, as `next` moves past it.
            if (pads)
                pads->SetButton(e.pad, e.code, e.kind == ScriptEvent::PadDown, input);
            break;
        case ScriptEvent::PadAxis:
            if (pads)
                pads->SetAxis(e.pad, e.code, e.value, input);
            break;
        }
    }
    return closed;
}
