// Keyboard condition: a key, by its game name, held down. Names that are no key (upper-case letters, "Count",
// anything unknown) are keys that are always up.
#include <algorithm>

#include "events/ConditionSupport.h"
#include "events/Conditions.h"
#include "model/Scene.h"
#include "platform/Input.h"
#include "platform/Keys.h"

bool CondKeyPressed(const InputState* input, SceneIG* scene, std::vector<int>*, int eventIndex, int conditionIndex) {
    const std::string* name = ConditionParam(scene, eventIndex, conditionIndex, 0);
    const CompiledParam* compiled = CompiledConditionParam(scene, eventIndex, conditionIndex, 0);
    const int key = compiled ? compiled->value : name ? KeyFromName(*name) : -1;
    if (key < 0 && name)
        ReportFallback(Mistake::UnknownKey, [&] { return "\"" + *name + "\" is no key name: it is never down"; });
    const bool down = input && input->IsKeyDown(key);
    return down != ConditionContraire(scene, eventIndex, conditionIndex);
}

std::vector<std::string> KeysTested(const Scene& scene) {
    std::vector<std::string> names;
    for (const Event& event : scene.events) {
        for (size_t i = 0; i < event.conditions.size(); ++i) {
            if (event.conditions[i] != "KeyPressed" || i >= event.conditionsParametres.size() ||
                event.conditionsParametres[i].empty())
                continue;
            const std::string& name = event.conditionsParametres[i][0];
            if (KeyFromName(name) >= 0 && std::find(names.begin(), names.end(), name) == names.end())
                names.push_back(name);
        }
    }
    return names;
}

namespace {
bool KeyPressedEntry(const EventContext& ctx, std::vector<int>* selection, int eventIndex, int conditionIndex) {
    return CondKeyPressed(ctx.input, ctx.scene, selection, eventIndex, conditionIndex);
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
