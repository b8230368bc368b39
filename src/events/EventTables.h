// The calling context of conditions and actions, and the name tables that reach them. Each family file
// keeps its own const table ({"PosX", ...}); the tables are merged once, and names are looked up exactly
// and case-sensitively.
#pragma once

#include <cstddef>
#include <initializer_list>
#include <string>
#include <string_view>
#include <vector>

class Event;
class Game;
class InputState;
struct RunContext;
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
    RunContext* run = nullptr; // the stepped run's random generator and sinks
};

struct CompiledCondition;
struct CompiledAction;

// A condition or an action is called with its compiled call (events/EventProgram.h), from which it reads its
// parameters, each as its kind.
using ConditionFn = bool (*)(const EventContext& ctx, std::vector<int>* selection, const CompiledCondition& call);
using ActionFn = void (*)(const EventContext& ctx, std::vector<int>* selection, const CompiledAction& call);

// What a parameter text of a condition or an action is read as. The load-time parameter check, the game
// checker and the docs' tables all read these from the rows below.
enum class ParamKind : unsigned char {
    Object,         // the name of an object of the scene
    Expression,     // a number, computed: 2*OBJ(ball[x])+1
    Compare,        // a comparison: = < > <= >= !=
    Assign,         // how a value changes: = + - * /
    Key,            // a key name: a ... z, Left, Return, Space ...
    Button,         // a mouse button name: Left, Right, Middle, XButton1, XButton2
    Colour,         // red;green;blue, each an expression
    SoundFile,      // a sound or music file, relative to the game's directory
    Scene,          // the name of a scene of the game
    Timer,          // a timer name, started by ResetTimer
    SceneVariable,  // the name of a scene variable
    ObjectVariable, // the name of an object variable
    Text,           // a text shown as written, with CAL"expression" parts replaced by their values
    Persistence,    // a number: 0 lasts one frame, 1 forever, between them fades
    Channel,        // a channel number, 0 to 15, computed
    Unused,         // a slot the editor keeps and nothing reads
};

// The kinds of a condition's or an action's parameters, in order. Converts to the count the name reads.
class ParamKinds {
public:
    static constexpr int kMax = 6;
    constexpr ParamKinds() = default;
    constexpr ParamKinds(std::initializer_list<ParamKind> kinds) {
        for (ParamKind k : kinds)
            if (count_ < kMax)
                kinds_[count_++] = k;
    }
    constexpr int size() const { return count_; }
    constexpr ParamKind operator[](int i) const { return kinds_[i]; }
    constexpr operator int() const { return count_; } // how many parameters the name reads

private:
    ParamKind kinds_[kMax] = {};
    int count_ = 0;
};

// Short names for the rows of the family tables.
namespace pk {
constexpr ParamKind Object = ParamKind::Object, Expression = ParamKind::Expression, Compare = ParamKind::Compare,
                    Assign = ParamKind::Assign, Key = ParamKind::Key, Button = ParamKind::Button,
                    Colour = ParamKind::Colour, SoundFile = ParamKind::SoundFile, Scene = ParamKind::Scene,
                    Timer = ParamKind::Timer, SceneVariable = ParamKind::SceneVariable,
                    ObjectVariable = ParamKind::ObjectVariable, Text = ParamKind::Text,
                    Persistence = ParamKind::Persistence, Channel = ParamKind::Channel, Unused = ParamKind::Unused;
} // namespace pk

// A short word for each kind, as the docs and the checker name it.
const char* ParamKindName(ParamKind kind);

// One row per condition: its name, its function, the kinds of its parameters, what it tests, and whether it
// reads its negation flag (a few answer the same whatever `Contraire` says).
struct ConditionEntry {
    std::string_view name;
    ConditionFn fn;
    ParamKinds parameters;
    const char* summary = "";
    bool negatable = true;
};

// One row per action: its name, its function, the kinds of its parameters and what it does.
struct ActionEntry {
    std::string_view name;
    ActionFn fn;
    ParamKinds parameters;
    const char* summary = "";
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
