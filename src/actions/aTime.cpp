// Timer action: "ResetTimer" restarts a named timer from zero, creating it the first time.
#include "actions/ActionCall.h"
#include "actions/Actions.h"
#include "scene/SceneIG.h"

namespace {
const ActionEntry kTimeActions[] = {
    {"ResetTimer", CallUsual<ActResetTimer>, {pk::Timer}, "start (or restart) the timer from 0"},
};
} // namespace

void ActResetTimer(SceneIG* scene, std::vector<int>* selection, int eventIndex, int actionIndex) {
    const ActionCall call(scene, selection, eventIndex, actionIndex);
    const std::string* name = call.Param(0);
    if (!name)
        return;
    // A negative index means that no timer has this name yet; 0 is a valid index, hence the test
    // with >= below.
    const int timer = NamedTimer(scene, CompiledActionParam(scene, eventIndex, actionIndex, 0), *name);
    if (timer >= 0) {
        scene->timers[static_cast<size_t>(timer)].Reset();
        return;
    }
    // Name and timer are appended together so that both stay at the same index: after two existing
    // pairs, the new one is entry 2 in each list.
    scene->timerNames.push_back(*name);
    scene->timers.emplace_back();
}

ActionTable TimeActionTable() {
    return MakeActionTable(kTimeActions);
}
