// A scene's events compiled once: each event's type as an enum, each condition and action resolved to its table
// row with its flags, and each parameter of a closed kind (comparison, operator, key, mouse button, scene) read
// into its value. The player plays from it; the checker compiles the same way with diagnostics on, one for
// each text the player reads as something else than what is written.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "events/EventTables.h"
#include "events/Vocabulary.h"

class CompiledExpression;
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
// when the text is none of its kind. An object name's value is its slot in the scene's name index, a timer's or a
// scene variable's its slot in the scene's timer or variable slots; -1 for those three when the events were
// compiled without a scene. A colour's value is the number of its parts. 0 for the kinds read at each call
// (expressions, texts).
struct CompiledParam {
    int value = 0;
    std::vector<std::string> parts; // a colour: its text cut at each ';', each part an expression
    // A computed number (expression, persistence, channel): its expression compiled; a colour: each part's.
    std::vector<std::shared_ptr<const CompiledExpression>> expressions;
};

struct CompiledCondition {
    const ConditionEntry* entry = nullptr; // null for an unknown name
    bool runs = false;                     // known and given every parameter it reads
    std::vector<CompiledParam> params;     // one per parameter the row reads, when it runs
};

enum class ActionKind : unsigned char {
    Table,   // a row of the action tables, given every parameter it reads
    Quit,    // ends the game
    Scene,   // switches to the scene of parameter 0
    Skipped, // an unknown name, or too few parameters
};

struct CompiledAction {
    ActionKind kind = ActionKind::Skipped;
    const ActionEntry* entry = nullptr;
    std::vector<CompiledParam> params;
};

struct CompiledEvent {
    EventType type = EventType::And;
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

    // Whether the program was compiled from these events (the same list, unchanged in length) with these scenes.
    bool CompiledFrom(const std::vector<Event>& list, const std::vector<Scene>* scenes) const {
        return source_ == list.data() && count_ == list.size() && scenes_ == scenes;
    }
    bool CompiledFrom(const std::vector<Event>& list) const { return source_ == list.data() && count_ == list.size(); }
    // Whether its names hold slots of the scene whose name index has that serial (see ObjectNameIndex::Serial);
    // true when they hold none.
    bool SlotsOf(std::uint64_t serial) const { return names_ == 0 || names_ == serial; }

private:
    friend EventProgram CompileEvents(const std::vector<Event>&, const std::vector<Scene>*,
                                      std::vector<EventDiagnostic>*, SceneIG*);
    const Event* source_ = nullptr;
    size_t count_ = 0;
    const std::vector<Scene>* scenes_ = nullptr;
    std::uint64_t names_ = 0;
};

// Compiles a list of events; scene names resolve against `scenes` (none resolve without them), object, timer and
// scene variable names to slots of `slots` (none without it). Each text read otherwise than written adds a
// diagnostic when `diagnostics` is given.
EventProgram CompileEvents(const std::vector<Event>& events, const std::vector<Scene>* scenes,
                           std::vector<EventDiagnostic>* diagnostics = nullptr, SceneIG* slots = nullptr);

// Compiles the live scene's events into its program. The scene loader calls it; so must whatever replaces or
// edits a live scene's events in place (a list replaced by one of another length or storage is also noticed by
// the event engine, which then compiles it anew).
void CompileEvents(SceneIG& scene, const std::vector<Scene>* scenes = nullptr);

// The live scene's program when it was compiled from its current events; nullptr otherwise.
const EventProgram* CurrentProgram(const SceneIG* scene);

// The compiled parameter k of condition `ci` (action `ai`) of event `ev`; nullptr when the scene has no current
// program or the call does not run. Callers then read the text.
const CompiledParam* CompiledConditionParam(const SceneIG* scene, int ev, int ci, int k);
const CompiledParam* CompiledActionParam(const SceneIG* scene, int ev, int ai, int k);

// The live objects an object name parameter designates, in ascending index order: through the slot `compiled`
// holds when it holds one, else by looking the text up in the scene's name index. Valid until the object list
// next changes.
const std::vector<int>& NamedObjects(const SceneIG* scene, const CompiledParam* compiled, const std::string& nom);
// The first of them, or -1.
int FirstNamedObject(const SceneIG* scene, const CompiledParam* compiled, const std::string& nom);

// The position of the scene's timer a timer name parameter names (the first of the name among those that have a
// clock), through its slot when `compiled` holds one; -1 when there is none.
int NamedTimer(const SceneIG* scene, const CompiledParam* compiled, const std::string& nom);
// The positions of the first and the last scene variable a scene variable name parameter names, through its slot
// when `compiled` holds one; both -1 when there is none. Names between them may be others'.
struct VariableSpan {
    int first = -1;
    int last = -1;
};
VariableSpan NamedSceneVariables(const SceneIG* scene, const CompiledParam* compiled, const std::string& nom);
