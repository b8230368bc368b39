// General conditions: two expressions being equal, and the two conditions answered from the frame itself
// ("Toujours", always true, and "DepartScene", true in the first frame of a scene). None of them reads the
// negation flag.
#include "events/Conditions.h"
#include "events/ConditionSupport.h"

bool CondEgal(SceneIG* scene, std::vector<int>* selection, const CompiledCondition& call) {
    const std::vector<int>* list = call.loc ? selection : nullptr;
    const double a = cond::EvalParam(scene, call, 0, list);
    const double b = cond::EvalParam(scene, call, 1, list);
    return a == b;
}

namespace {
bool Toujours(const EventContext&, std::vector<int>*, const CompiledCondition&) {
    return true;
}
bool DepartScene(const EventContext& ctx, std::vector<int>*, const CompiledCondition&) {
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
