// A scene's events compiled once: each event's type as an enum, each condition and action resolved to its table
// row with its flags, and each parameter of a closed kind (comparison, operator, key, mouse button, scene) read
// into its value. The player plays from it; the checker compiles the same way with diagnostics on, one for
// each text the player reads as something else than what is written.
#pragma once

#include <memory>
#include <string>
#include <string_view>
#include <unordered_set>
#include <vector>

#include "events/EventTables.h"
#include "events/Vocabulary.h"

class CompiledExpression;
class CompiledText;
class Event;
class Scene;
class SceneIG;

enum class EventType : unsigned char {
    And,     // every condition must hold
    Or,      // one condition is enough
    Always,  // any other type: the conditions run for their selection, the actions always run
    Skipped, // a comment or a folder marker: nothing runs
};

// A parameter read by its kind. `value` is -1 (Comparison::None, Assignment::None, no key, no button, no scene)
// when the text is none of its kind. An object name's value is its slot in the scene's name index, a timer's, a
// scene variable's or an object variable's its slot in the scene's timer, variable or object-variable slots; -1
// for those when the events were compiled without a scene. A colour's value is the number of its parts. 0 for the
// kinds read as written (expressions, texts).
// The types an event can be written with (any other runs as EventType::Always).
std::vector<std::string_view> EventTypeNames();

struct CompiledParam {
    std::string text; // as written: what the reports quote
    int value = 0;
    int definition = -1;            // an object name: the scene's first object definition of the name, or -1
    bool draws = false;             // an expression that draws random numbers: never kept from one use to the next
    std::vector<std::string> parts; // a colour: its text cut at each ';', each part an expression
    // A computed number (expression, persistence, channel): its expression compiled; a colour: each part's.
    std::vector<std::shared_ptr<const CompiledExpression>> expressions;
    // A text shown: its literal parts and its CAL"..." expressions, compiled.
    std::shared_ptr<const CompiledText> shown;
};

// What every compiled condition and action holds: where it stands, its loc flag, and its parameters, one per
// parameter its row reads, each read as its kind. A call runs only when it has every parameter its row reads,
// so the readers below take any k below the row's count.
struct CompiledCall {
    std::string name; // as written
    int event = -1;   // its event's index in the scene's list
    int index = -1;   // its place among its event's conditions or actions
    bool loc = false;
    std::vector<CompiledParam> params;

    // The text of parameter k as written, for reports.
    const std::string& Text(int k) const { return params[static_cast<size_t>(k)].text; }
    // The slot of an object, timer, scene variable or object variable name.
    int Slot(int k) const { return params[static_cast<size_t>(k)].value; }
    // The position of the scene's first object definition of object name k, or -1 (the scene defines none).
    int Definition(int k) const { return params[static_cast<size_t>(k)].definition; }
    Comparison Compare(int k) const { return static_cast<Comparison>(params[static_cast<size_t>(k)].value); }
    Assignment Assign(int k) const { return static_cast<Assignment>(params[static_cast<size_t>(k)].value); }
    // A key or mouse button code, or a scene index; -1 for none.
    int Code(int k) const { return params[static_cast<size_t>(k)].value; }
    // Whether expression parameter k draws random numbers.
    bool Draws(int k) const { return params[static_cast<size_t>(k)].draws; }
    // The colour parts of parameter k, as written.
    const std::vector<std::string>& Parts(int k) const { return params[static_cast<size_t>(k)].parts; }
    // The compiled program of expression parameter k (of its part `part` for a colour): the one place calls reach
    // the expression program.
    const CompiledExpression& Expression(int k, int part = 0) const {
        return *params[static_cast<size_t>(k)].expressions[static_cast<size_t>(part)];
    }
    // The compiled form of text parameter k.
    const CompiledText& Shown(int k) const { return *params[static_cast<size_t>(k)].shown; }
};

struct CompiledCondition : CompiledCall {
    const ConditionEntry* entry = nullptr; // null for an unknown name
    bool runs = false;                     // known and given every parameter it reads
    bool negated = false;                  // its negation flag
};

enum class ActionKind : unsigned char {
    Table,   // a row of the action tables, given every parameter it reads
    Quit,    // ends the game
    Scene,   // switches to the scene of parameter 0
    Skipped, // an unknown name, or too few parameters
};

struct CompiledAction : CompiledCall {
    ActionKind kind = ActionKind::Skipped;
    const ActionEntry* entry = nullptr;
};

struct CompiledEvent {
    EventType type = EventType::And;
    std::string typeName; // as written, for an Always event
    std::vector<CompiledCondition> conditions;
    std::vector<CompiledAction> actions;
};

// What the player reads otherwise than written: its stable code (the checker's), where, the text read, and what
// the player does instead.
struct EventDiagnostic {
    const char* code;
    int event;
    char slot;           // 'c' condition, 'a' action
    int index;           // the condition's or the action's position in its event
    int parameter;       // -1 for the call itself
    std::string text;    // the parameter's text, or the call's name
    std::string instead; // what the player does with it
    int given = 0;       // parameter-count, extra-parameters: the parameters written
    int reads = 0;       // and the parameters the call reads
};

class EventProgram {
public:
    std::vector<CompiledEvent> events;

    // Whether an action of the events (any event, any parameter count) named `action` has `text` as its parameter
    // k: what tells a variable or a timer the game never sets from one it has not set yet.
    bool Sets(std::string_view action, int k, const std::string& text) const;

private:
    friend EventProgram CompileEvents(const std::vector<Event>&, const std::vector<Scene>*,
                                      std::vector<EventDiagnostic>*, SceneIG*);
    std::unordered_set<std::string> set_; // each action's name, parameter position and text, joined
};

// Whether an action of the scene's events named `action` has `name` as its parameter k (EventProgram::Sets), read
// for the fallback reports only; false when the scene has no program.
bool SceneEventsSet(const SceneIG* scene, std::string_view action, int k, const std::string& name);

// Compiles a list of events; scene names resolve against `scenes` (none resolve without them), object, timer and
// scene variable names to slots of `slots` (none without it). Each text read otherwise than written adds a
// diagnostic when `diagnostics` is given.
EventProgram CompileEvents(const std::vector<Event>& events, const std::vector<Scene>* scenes,
                           std::vector<EventDiagnostic>* diagnostics = nullptr, SceneIG* slots = nullptr);

// Compiles the live scene's events into its program, scene names resolving against `scenes`. The scene loader calls
// it; so must whatever replaces or edits a live scene's events (the event engine compiles a scene that has no
// program yet, and plays the program it finds otherwise).
void CompileEvents(SceneIG& scene, const std::vector<Scene>* scenes = nullptr);

// The live objects an object name slot designates, in ascending index order; none for -1. Valid until the object
// list next changes.
const std::vector<int>& NamedObjects(const SceneIG* scene, int slot);
// The first of them, or -1.
int FirstNamedObject(const SceneIG* scene, int slot);

// The members of `list` bearing the name of `slot`, in the list's order, repetitions kept; and the first of them, or
// -1. Index lists come from the event engine, which keeps them consistent with the object list: an element outside
// it is a broken invariant, thrown as std::out_of_range when reached.
std::vector<int> AllBearing(SceneIG* scene, int slot, const std::vector<int>& list);
int FirstBearing(SceneIG* scene, int slot, const std::vector<int>& list);

// The position of the scene's timer a timer name slot names (the first of the name among those that have a clock);
// -1 when there is none.
int NamedTimer(const SceneIG* scene, int slot);
// The positions of the first and the last scene variable a scene variable name slot names; both -1 when there is
// none. Names between them may be others'.
struct VariableSpan {
    int first = -1;
    int last = -1;
};
VariableSpan NamedSceneVariables(const SceneIG* scene, int slot);
