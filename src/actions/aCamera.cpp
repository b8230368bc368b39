// Camera action: "FixCamera" keeps the view centred on an object while the object stays within limits, axis
// by axis.
#include "actions/ActionCall.h"
#include "actions/Actions.h"
#include "events/Chercher.h"
#include "platform/View.h"
#include "scene/SceneIG.h"

namespace {
void CallFixCamera(const EventContext& ctx, std::vector<int>* selection, const CompiledAction& compiled) {
    if (ctx.scene && ctx.view)
        ActFixCamera(ctx.scene, selection, compiled, ctx.view);
}

const ActionEntry kCameraActions[] = {
    {"FixCamera",
     CallFixCamera,
     {pk::Object, pk::Expression, pk::Expression, pk::Expression, pk::Expression},
     "centre the camera on the object while it is inside x min, y min, x max, y max"},
};
} // namespace

void ActFixCamera(SceneIG* scene, std::vector<int>* selection, const CompiledAction& compiled, View* view) {
    const ActionCall call(scene, selection, compiled);
    if (!view)
        return;
    int target = -1;
    if (!call.loc)
        target = FirstNamedObject(scene, compiled.Slot(0));
    else if (selection)
        target = FirstBearing(scene, compiled.Slot(0), *selection);
    if (target < 0)
        return;
    const double X = scene->objects[static_cast<size_t>(target)].x;
    const double Y = scene->objects[static_cast<size_t>(target)].y;

    // Each limit is evaluated anew where a test needs it, lazily, in the order x min, x max, y min, y max.
    const auto xMin = [&] { return call.EvalParam(1); };
    const auto yMin = [&] { return call.EvalParam(2); };
    const auto xMax = [&] { return call.EvalParam(3); };
    const auto yMax = [&] { return call.EvalParam(4); };

    // The camera data follow at once, so later expressions of this frame see the new view.
    if (xMin() < X && X < xMax() && yMin() < Y && Y < yMax()) {
        view->SetCenter(static_cast<float>(X), static_cast<float>(Y));
        scene->data.vueX = ToIntField(view->GetRect().left);
        scene->data.vueY = ToIntField(view->GetRect().top);
    } else if ((X < xMin() || X > xMax()) && yMin() < Y && Y < yMax()) {
        view->SetCenter(view->GetCenterX(), static_cast<float>(Y));
        scene->data.vueY = ToIntField(view->GetRect().top);
    } else if (xMin() < X && X < xMax() && (Y < yMin() || Y > yMax())) {
        view->SetCenter(static_cast<float>(X), view->GetCenterY());
        scene->data.vueX = ToIntField(view->GetRect().left);
    }
}

ActionTable CameraActionTable() {
    return MakeActionTable(kCameraActions);
}
