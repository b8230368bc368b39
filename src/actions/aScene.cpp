// Scene actions: "Scene" names the scene to go to and "Quit" ends the game. Both end the event evaluation,
// which the event engine does by their names; their table entries give their names and parameter counts.
#include "actions/ActionCall.h"
#include "actions/Actions.h"

namespace {
void CallScene(const EventContext& ctx, std::vector<int>* selection, int eventIndex, int actionIndex) {
    if (ctx.scene)
        ActScene(ctx.scene, selection, eventIndex, actionIndex);
}

// Quitting is the event engine's result -2; the action itself does nothing.
void CallQuit(const EventContext&, std::vector<int>*, int, int) {}

const ActionEntry kSceneActions[] = {
    {"Scene", CallScene, {pk::Scene}, "go to that scene now (the event's later actions and events do not run)"},
    {"Quit", CallQuit, {}, "end the game now"},
};
} // namespace

std::string ActScene(SceneIG* scene, std::vector<int>* selection, int eventIndex, int actionIndex) {
    const ActionCall call(scene, selection, eventIndex, actionIndex);
    const std::string* name = call.Param(0);
    return name ? *name : std::string();
}

ActionTable SceneActionTable() {
    return MakeActionTable(kSceneActions);
}
