// Plan condition: an object's plan (its drawing layer) compared with an expression.
#include "events/ConditionSupport.h"
#include "events/Conditions.h"

bool CondPlan(SceneIG* scene, std::vector<int>* selection, const CompiledCondition& call) {
    return cond::CompareObjects(scene, selection, call, [](const Object& o) { return static_cast<double>(o.plan); });
}

namespace {
const ConditionEntry kPlansConditions[] = {
    {"Plan", &cond::Call<CondPlan>, {pk::Object, pk::Expression, pk::Compare}, "the object's plan compares"},
};
} // namespace

ConditionTable PlansConditionTable() {
    return {kPlansConditions, std::size(kPlansConditions)};
}
