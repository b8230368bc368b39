// Scene actions: "Scene" names the scene to go to and "Quit" ends the game. Both end the event evaluation, which the
// event engine does from their compiled calls; their table entries give their names and parameter kinds.
#include "actions/ActionCall.h"
#include "actions/Actions.h"

namespace {
// Both are answered by the event engine, from their compiled calls; the actions themselves do nothing.
void EndsTheFrame(const EventContext&, std::vector<int>*, const CompiledAction&) {}

const ActionEntry kSceneActions[] = {
    {"Scene", EndsTheFrame, {pk::Scene}, "go to that scene now (the event's later actions and events do not run)"},
    {"Quit", EndsTheFrame, {}, "end the game now"},
};
} // namespace

ActionTable SceneActionTable() {
    return MakeActionTable(kSceneActions);
}
