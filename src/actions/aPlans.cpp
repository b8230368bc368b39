// Plan action: "ChangePlan" puts each designated object on another display plan.
#include "actions/ActionCall.h"
#include "actions/Actions.h"
#include "scene/SceneIG.h"

namespace {
const ActionEntry kPlansActions[] = {
    {"ChangePlan", CallUsual<ActChangePlan>, {pk::Object, pk::Expression}, "set the object's plan"},
};
} // namespace

// The plan value is truncated toward zero by ToIntField, so 2.7 gives plan 2.
void ActChangePlan(SceneIG* scene, std::vector<int>* selection, const CompiledAction& compiled) {
    const ActionCall call(scene, selection, compiled);
    // The expression is evaluated anew for each object, just before its plan is set, and not at
    // all when nothing is designated.
    for (int index : call.Designated())
        scene->objects[static_cast<size_t>(index)].plan = ToIntField(call.EvalParam(1));
}

ActionTable PlansActionTable() {
    return MakeActionTable(kPlansActions);
}
