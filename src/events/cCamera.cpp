// Camera conditions: the view's left or top edge, read when the condition runs (so a camera action earlier in
// the frame is seen), compared with an expression.
#include "events/ConditionSupport.h"
#include "events/Conditions.h"
#include "platform/View.h"

bool CondCameraX(SceneIG* scene, std::vector<int>* selection, const CompiledCondition& call, View* view) {
    if (!view)
        return false;
    return cond::CompareSceneValue(scene, selection, call, view->GetRect().left);
}

bool CondCameraY(SceneIG* scene, std::vector<int>* selection, const CompiledCondition& call, View* view) {
    if (!view)
        return false;
    return cond::CompareSceneValue(scene, selection, call, view->GetRect().top);
}

namespace {
bool CameraXEntry(const EventContext& ctx, std::vector<int>* selection, const CompiledCondition& call) {
    return CondCameraX(ctx.scene, selection, call, ctx.view);
}
bool CameraYEntry(const EventContext& ctx, std::vector<int>* selection, const CompiledCondition& call) {
    return CondCameraY(ctx.scene, selection, call, ctx.view);
}

const ConditionEntry kCameraConditions[] = {
    {"CameraX", &CameraXEntry, {pk::Expression, pk::Compare}, "the camera's left edge compares"},
    {"CameraY", &CameraYEntry, {pk::Expression, pk::Compare}, "the camera's top edge compares"},
};
} // namespace

ConditionTable CameraConditionTable() {
    return {kCameraConditions, std::size(kCameraConditions)};
}
