// Animation, direction and sprite actions: "ChangeAnimation", "ChangeDirection", "ChangeSprite" hand the
// evaluated number to the object, which decides what a number outside its animations means.
#include "actions/ActionCall.h"
#include "actions/Actions.h"
#include "base/Fallbacks.h"
#include "scene/SceneIG.h"

namespace {
// Runs the three display actions through one loop: the table entry reaches its Act function, which
// passes the Object setter to call, the field holding the present value and the mistake to report.
// The loop then applies the setter to each designated object in turn, and a refusal by one object
// does not stop the others.
void ChangeDisplayState(SceneIG* scene, std::vector<int>* selection, const CompiledAction& compiled,
                        bool (Object::*setter)(int), unsigned Object::*kept, Mistake refused, const char* what) {
    const ActionCall call(scene, selection, compiled);
    for (int index : call.Designated()) {
        Object& object = scene->objects[static_cast<size_t>(index)];
        // Evaluated inside the loop, so once per object and after the earlier objects have
        // changed; with no designated object, nothing is evaluated.
        const int n = ToIntField(call.EvalParam(1));
        // Must come before the setter, which may overwrite the value compared here. It only
        // reports: the setter still runs. At image 0 a restart would change nothing, so nothing is
        // reported.
        if (kept && ActiveFallbackWatcher() && object.*kept == static_cast<unsigned>(n) && object.sprite > 0)
            ReportFallback(Mistake::ImageRestart, [&] {
                return "object " + object.nom + " already has " + what + " " + std::to_string(n) +
                       ": its image starts again from the first";
            });
        if (!(object.*setter)(n))
            ReportFallback(refused, [&] {
                return "object " + object.nom + " refuses " + what + " " + std::to_string(n) + ": it keeps its own";
            });
    }
}

const ActionEntry kADSActions[] = {
    {"ChangeAnimation", CallUsual<ActChangeAnimation>, {pk::Object, pk::Expression}, "change the object's animation"},
    {"ChangeDirection", CallUsual<ActChangeDirection>, {pk::Object, pk::Expression}, "change the object's direction"},
    {"ChangeSprite", CallUsual<ActChangeSprite>, {pk::Object, pk::Expression}, "change the object's image index"},
};
} // namespace

void ActChangeAnimation(SceneIG* scene, std::vector<int>* selection, const CompiledAction& compiled) {
    ChangeDisplayState(scene, selection, compiled, &Object::SetAnim, &Object::anim, Mistake::UnknownAnimation,
                       "animation");
}

void ActChangeDirection(SceneIG* scene, std::vector<int>* selection, const CompiledAction& compiled) {
    ChangeDisplayState(scene, selection, compiled, &Object::SetDirec, &Object::direc, Mistake::UnknownDirection,
                       "direction");
}

void ActChangeSprite(SceneIG* scene, std::vector<int>* selection, const CompiledAction& compiled) {
    // The null field turns off the restart report, which makes no sense for an action that picks
    // the image itself.
    ChangeDisplayState(scene, selection, compiled, &Object::SetSprite, nullptr, Mistake::UnknownSprite, "image");
}

ActionTable ADSActionTable() {
    return MakeActionTable(kADSActions);
}
