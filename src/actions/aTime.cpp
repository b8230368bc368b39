// Timer action: "ResetTimer" restarts a named timer from zero, creating it the first time.
#include "actions/ActionCall.h"
#include "actions/Actions.h"
#include "scene/SceneIG.h"

namespace {
const ActionEntry kTimeActions[] = {
    {"ResetTimer", CallUsual<ActResetTimer>, {pk::Timer}, "start (or restart) the timer from 0"},
};
} // namespace

void ActResetTimer(SceneIG* scene, std::vector<int>*, const CompiledAction& compiled) {
    const int timer = NamedTimer(scene, compiled.Slot(0));
    if (timer >= 0) {
        scene->timers[static_cast<size_t>(timer)].Reset();
        return;
    }
    scene->timerNames.push_back(compiled.Text(0));
    scene->timers.emplace_back();
}

ActionTable TimeActionTable() {
    return MakeActionTable(kTimeActions);
}
