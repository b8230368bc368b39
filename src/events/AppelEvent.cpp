// Placeholder evaluation until the event engine lands: no event runs.
#include "events/AppelEvent.h"

#include "events/EventTables.h"

int GestionEvent(SceneIG*, const InputState&, View&, Window&, bool, float&, const Game*) { return -1; }

std::vector<ConditionTable> AllConditionTables() { return {}; }
const ConditionEntry* FindCondition(std::string_view) { return nullptr; }
void CheckEventParameters(const std::string&, const std::vector<Event>&) {}
