// Position conditions: an object's x or y compared with an expression.
#include "events/ConditionSupport.h"
#include "events/Conditions.h"

bool CondPosX(SceneIG* scene, std::vector<int>* selection, int eventIndex, int conditionIndex) {
    return cond::CompareObjects(scene, selection, eventIndex, conditionIndex,
                                [](const Object& o) { return static_cast<double>(o.x); });
}

bool CondPosY(SceneIG* scene, std::vector<int>* selection, int eventIndex, int conditionIndex) {
    return cond::CompareObjects(scene, selection, eventIndex, conditionIndex,
                                [](const Object& o) { return static_cast<double>(o.y); });
}

namespace {
const ConditionEntry kPosConditions[] = {
    {"PosX", &cond::Call<CondPosX>, 3},
    {"PosY", &cond::Call<CondPosY>, 3},
};
} // namespace

ConditionTable PosConditionTable() {
    return {kPosConditions, std::size(kPosConditions)};
}
