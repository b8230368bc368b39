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
    {"ChangeAnimation", CallUsual<ActChangeAnimation>, 2},
    {"ChangeDirection", CallUsual<ActChangeDirection>, 2},
    {"ChangeSprite", CallUsual<ActChangeSprite>, 2},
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
