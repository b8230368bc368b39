// Animation, direction and sprite actions: "ChangeAnimation", "ChangeDirection", "ChangeSprite" hand the
// evaluated number to the object, which decides what a number outside its animations means.
#include "actions/ActionCall.h"
#include "actions/Actions.h"
#include "scene/SceneIG.h"

namespace {
void ChangeDisplayState(SceneIG* scene, std::vector<int>* selection, int eventIndex, int actionIndex,
                        bool (Object::*setter)(int)) {
    const ActionCall call(scene, selection, eventIndex, actionIndex);
    const std::string* value = call.Param(1);
    if (!value)
        return;
    for (int index : call.Designated())
        (scene->objects[static_cast<size_t>(index)].*setter)(ToIntField(call.Eval(*value)));
}

const ActionEntry kADSActions[] = {
    {"ChangeAnimation", CallUsual<ActChangeAnimation>, {pk::Object, pk::Expression}, "change the object's animation"},
    {"ChangeDirection", CallUsual<ActChangeDirection>, {pk::Object, pk::Expression}, "change the object's direction"},
    {"ChangeSprite", CallUsual<ActChangeSprite>, {pk::Object, pk::Expression}, "change the object's image index"},
};
} // namespace

void ActChangeAnimation(SceneIG* scene, std::vector<int>* selection, int eventIndex, int actionIndex) {
    ChangeDisplayState(scene, selection, eventIndex, actionIndex, &Object::SetAnim);
}

void ActChangeDirection(SceneIG* scene, std::vector<int>* selection, int eventIndex, int actionIndex) {
    ChangeDisplayState(scene, selection, eventIndex, actionIndex, &Object::SetDirec);
}

void ActChangeSprite(SceneIG* scene, std::vector<int>* selection, int eventIndex, int actionIndex) {
    ChangeDisplayState(scene, selection, eventIndex, actionIndex, &Object::SetSprite);
}

ActionTable ADSActionTable() {
    return MakeActionTable(kADSActions);
}
