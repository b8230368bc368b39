// Position conditions: an object's x or y compared with an expression.
#include "events/ConditionSupport.h"
#include "events/Conditions.h"

bool CondPosX(SceneIG* scene, std::vector<int>* selection, const CompiledCondition& call) {
    return cond::CompareObjects(scene, selection, call, [](const Object& o) { return static_cast<double>(o.x); });
}

bool CondPosY(SceneIG* scene, std::vector<int>* selection, const CompiledCondition& call) {
    return cond::CompareObjects(scene, selection, call, [](const Object& o) { return static_cast<double>(o.y); });
}

namespace {
// Each row lists its kinds in parameter order: object 0, expression 1, comparison 2.
const ConditionEntry kPosConditions[] = {
    {"PosX",
     &cond::Call<CondPosX>,
     {pk::Object, pk::Expression, pk::Compare},
     "the object's x compares with the value"},
    {"PosY",
     &cond::Call<CondPosY>,
     {pk::Object, pk::Expression, pk::Compare},
     "the object's y compares with the value"},
};
} // namespace

ConditionTable PosConditionTable() {
    // The count follows the array, so an added row is included.
    return {kPosConditions, std::size(kPosConditions)};
}
