// Keyboard condition: a key, by its game name, held down. Names that are no key (upper-case letters, "Count",
// anything unknown) are keys that are always up.
#include <algorithm>

#include "events/ConditionSupport.h"
#include "events/Conditions.h"
#include "model/Scene.h"
#include "platform/Input.h"
#include "platform/Keys.h"

namespace {
// Tests whether a named key is down, and lists the keys that a scene's events test. KeysTested
// recognises a key condition by comparing its function pointer with this one, which is why it is
// declared ahead of its definition and must remain the function in the table row.
bool KeyPressedEntry(const EventContext& ctx, std::vector<int>*, const CompiledCondition& call);
} // namespace

bool CondKeyPressed(const InputState* input, const CompiledCondition& call) {
    const int key = call.Code(0);
    if (key < 0)
        ReportFallback(Mistake::UnknownKey, [&] { return "\"" + call.Text(0) + "\" is no key name: it is never down"; });
    const bool down = input && input->IsKeyDown(key);
    // Negation flips the answer: with no input state the key counts as up, so a plain test gives
    // false and a negated one true.
    return down != call.negated;
}

std::vector<std::string> KeysTested(const Scene& scene) {
    std::vector<std::string> names;
    // Compiled with a null scene, since just the key codes and texts are needed here.
    for (const CompiledEvent& event : CompileEvents(scene.events, nullptr).events)
        for (const CompiledCondition& c : event.conditions)
            if (c.runs && c.entry->fn == &KeyPressedEntry && c.Code(0) >= 0 &&
                std::find(names.begin(), names.end(), c.Text(0)) == names.end())
                names.push_back(c.Text(0));
    return names;
}

namespace {
bool KeyPressedEntry(const EventContext& ctx, std::vector<int>*, const CompiledCondition& call) {
    return CondKeyPressed(ctx.input, call);
}

const ConditionEntry kClavierConditions[] = {
    {"KeyPressed",
     &KeyPressedEntry,
     {pk::Key},
     "the key is held down (a press shorter than a frame is seen in one frame)"},
};
} // namespace

ConditionTable ClavierConditionTable() {
    return {kClavierConditions, std::size(kClavierConditions)};
}
