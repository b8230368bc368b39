// Visibility actions: "Cache" and "Montre" hide and show objects, "Opacity" changes their opacity by an
// operator and keeps it within 0 to 255.
#include <algorithm>

#include "actions/ActionCall.h"
#include "actions/Actions.h"
#include "events/Vocabulary.h"
#include "base/Fallbacks.h"
#include "scene/SceneIG.h"

namespace {
void SetInvisible(SceneIG* scene, std::vector<int>* selection, const CompiledAction& compiled, bool invisible) {
    const ActionCall call(scene, selection, compiled);
    for (int index : call.Designated())
        scene->objects[static_cast<size_t>(index)].invisible = invisible;
}

// The new opacity before the clamp. Worked out in 64 bits: any int operands fit, so an extreme value (the
// error value becomes the most negative int) clamps like the exact result instead of overflowing.
long long ApplyOpacityOperator(Assignment op, int opacity, int value) {
    const long long o = opacity, v = value;
    switch (op) {
    case Assignment::Set:
        return v;
    case Assignment::Add:
        return o + v;
    case Assignment::Subtract:
        return o - v;
    case Assignment::Multiply:
        return o * v;
    case Assignment::Divide:
        // A divisor that truncated to 0 leaves the opacity as it was.
        return v == 0 ? o : o / v;
    case Assignment::None:
        break;
    }
    return o;
}

const ActionEntry kVisibiliteActions[] = {
    {"Cache", CallUsual<ActCacheObjet>, {pk::Object}, "hide the object"},
    {"Montre", CallUsual<ActMontreObjet>, {pk::Object}, "show the object"},
    {"Opacity",
     CallUsual<ActModOpacityObjet>,
     {pk::Object, pk::Expression, pk::Assign},
     "change the opacity by the operator, then keep it within 0 to 255"},
};
} // namespace

void ActCacheObjet(SceneIG* scene, std::vector<int>* selection, const CompiledAction& compiled) {
    SetInvisible(scene, selection, compiled, true);
}

void ActMontreObjet(SceneIG* scene, std::vector<int>* selection, const CompiledAction& compiled) {
    SetInvisible(scene, selection, compiled, false);
}

void ActModOpacityObjet(SceneIG* scene, std::vector<int>* selection, const CompiledAction& compiled) {
    const ActionCall call(scene, selection, compiled);
    // Other texts than the five operators change nothing (the opacity is still kept within 0 to 255).
    const Assignment op = call.Operator(2);
    for (int index : call.Designated()) {
        Object& object = scene->objects[static_cast<size_t>(index)];
        long long opacity = object.opacity;
        if (op != Assignment::None)
            opacity = ApplyOpacityOperator(op, object.opacity, ToIntField(call.EvalParam(1)));
        if (opacity < 0 || opacity > 255)
            ReportFallback(Mistake::OpacityRange,
                           [&] { return "opacity " + std::to_string(opacity) + " is kept within 0 to 255"; });
        object.opacity = static_cast<int>(std::clamp(opacity, 0LL, 255LL));
    }
}

ActionTable VisibiliteActionTable() {
    return MakeActionTable(kVisibiliteActions);
}
