// Position actions: "MettreX" and "MettreY" place each designated object on one axis.
#include "actions/ActionCall.h"
#include "actions/Actions.h"
#include "scene/SceneIG.h"

namespace {
// The value is evaluated anew for each designated object, just before that object moves.
void SetCoordinate(SceneIG* scene, std::vector<int>* selection, const CompiledAction& compiled, float Object::*field) {
    const ActionCall call(scene, selection, compiled);
    for (int index : call.Designated())
        scene->objects[static_cast<size_t>(index)].*field = ToFloatField(call.EvalParam(1));
}

const ActionEntry kPositionActions[] = {
    {"MettreX", CallUsual<ActMettreX>, {pk::Object, pk::Expression}, "set the object's x"},
    {"MettreY", CallUsual<ActMettreY>, {pk::Object, pk::Expression}, "set the object's y"},
};
} // namespace

void ActMettreX(SceneIG* scene, std::vector<int>* selection, const CompiledAction& compiled) {
    SetCoordinate(scene, selection, compiled, &Object::x);
}

void ActMettreY(SceneIG* scene, std::vector<int>* selection, const CompiledAction& compiled) {
    SetCoordinate(scene, selection, compiled, &Object::y);
}

ActionTable PositionActionTable() {
    return MakeActionTable(kPositionActions);
}
