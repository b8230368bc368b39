// General conditions: two expressions being equal, and the two conditions answered from the frame itself
// ("Toujours", always true, and "DepartScene", true in the first frame of a scene). None of them reads the
// negation flag.
#include "events/Conditions.h"
#include "events/ConditionSupport.h"

bool CondEgal(SceneIG* scene, std::vector<int>* selection, int eventIndex, int conditionIndex) {
    const std::string* left = ConditionParam(scene, eventIndex, conditionIndex, 0);
    const std::string* right = ConditionParam(scene, eventIndex, conditionIndex, 1);
    if (!left || !right)
        return false;
    const std::vector<int>* list = ConditionLoc(scene, eventIndex, conditionIndex) ? selection : nullptr;
    const double a = cond::EvalConditionParam(scene, eventIndex, conditionIndex, 0, list);
    const double b = cond::EvalConditionParam(scene, eventIndex, conditionIndex, 1, list);
    return a == b;
}

namespace {
bool Toujours(const EventContext&, std::vector<int>*, int, int) {
    return true;
}
bool DepartScene(const EventContext& ctx, std::vector<int>*, int, int) {
    return ctx.firstFrame;
}

const ConditionEntry kGeneralConditions[] = {
    {"Egal", &cond::Call<CondEgal>, {pk::Expression, pk::Expression}, "the two values are equal", false},
    {"Toujours", &Toujours, {}, "always", false},
    {"DepartScene", &DepartScene, {}, "in the first frame of the scene", false},
};
} // namespace

ConditionTable GeneralConditionTable() {
    return {kGeneralConditions, std::size(kGeneralConditions)};
}
