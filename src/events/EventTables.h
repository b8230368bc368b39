// The calling context of conditions and actions, and the name tables that reach them. Each family file
// keeps its own const table ({"PosX", ...}); the tables are merged once, and names are looked up exactly
// and case-sensitively.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

class Event;
class Game;
class InputState;
class SceneIG;
class View;
class Window;

// What one frame's evaluation hands to the functions that need more than the scene and the selection.
struct EventContext {
    SceneIG* scene = nullptr;
    const InputState* input = nullptr;
    View* view = nullptr;
    Window* window = nullptr;
    bool firstFrame = false;
    float* timeCorrection = nullptr;
    const Game* game = nullptr;
};

using ConditionFn = bool (*)(const EventContext& ctx, std::vector<int>* selection, int eventIndex,
                             int conditionIndex);
using ActionFn = void (*)(const EventContext& ctx, std::vector<int>* selection, int eventIndex, int actionIndex);

struct ConditionEntry {
    std::string_view name;
    ConditionFn fn;
    int parameters; // how many parameters the condition reads
};

struct ActionEntry {
    std::string_view name;
    ActionFn fn;
    int parameters; // how many parameters the action reads
};

// A family's table, as a pointer and a count.
struct ConditionTable {
    const ConditionEntry* entries;
    size_t count;
};
struct ActionTable {
    const ActionEntry* entries;
    size_t count;
};

// Lookups over every family; nullptr for an unknown name.
const ConditionEntry* FindCondition(std::string_view name);
const ActionEntry* FindAction(std::string_view name);

// Every family's action table (defined with the actions).
std::vector<ActionTable> AllActionTables();
// Every family's condition table (defined with the conditions).
std::vector<ConditionTable> AllConditionTables();

// Writes one log line for each condition or action of the events that has fewer parameters than its name
// reads (called when a scene is loaded; such a condition is false and such an action is skipped in play).
void CheckEventParameters(const std::string& sceneName, const std::vector<Event>& events);
