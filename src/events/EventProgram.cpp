// Compiling a scene's events: names resolved through the merged tables, closed-kind parameters read through the
// vocabularies and the key table, scene names resolved to indices; a diagnostic for each text read otherwise than
// written. Also the live scene's program and the compiled parameters the conditions and actions read.
#include "events/EventProgram.h"

#include <algorithm>
#include <utility>

#include "base/algo.h"
#include "events/Chercher.h"
#include "events/SceneExpressions.h"
#include "model/Scene.h"
#include "platform/Keys.h"
#include "scene/SceneIG.h"

namespace {

// Joins the three parts with NUL characters so that different triples can't run together: without
// them, action "A" with position 1 and text "23" would give the same string as position 12 and
// text "3". EventProgram fills its set and looks entries up through this one function, so both
// sides agree on the layout.
std::string SetKey(std::string_view action, int k, std::string_view text) {
    std::string key(action);
    key += '\0';
    key += std::to_string(k);
    key += '\0';
    key += text;
    return key;
}

// Action compares names with these two only after the table lookup has succeeded, so both also
// need a row in the action tables to be recognised.
constexpr const char* kQuit = "Quit";
constexpr const char* kScene = "Scene";

// The types an event is written with, and what each makes of it.
constexpr std::pair<std::string_view, EventType> kTypes[] = {{"AND", EventType::And},
                                                             {"OR", EventType::Or},
                                                             {"Commentaire", EventType::Skipped},
                                                             {"Dossier", EventType::Skipped},
                                                             {"DossierFin", EventType::Skipped}};

// The match is exact, case included: "AND" gives And, while "and" or an empty type falls through
// to Always.
EventType TypeOf(const std::string& type) {
    for (const auto& [name, kind] : kTypes)
        if (type == name)
            return kind;
    return EventType::Always;
}

// Walks one event at a time and keeps its current place in event_, slot_ and index_, which Say
// copies into each diagnostic. Each step therefore has to set its place before anything it calls
// can report.
class Compiler {
public:
    Compiler(const std::vector<Scene>* scenes, std::vector<EventDiagnostic>* diagnostics, SceneIG* slots)
        : scenes_(scenes), diagnostics_(diagnostics), slots_(slots) {}

    // Diagnostics come out in reading order: the event's type first, then its conditions, then its
    // actions.
    CompiledEvent Event(const ::Event& source, int ev) {
        CompiledEvent out;
        event_ = ev;
        out.type = TypeOf(source.type);
        // A comment or folder marker returns before its conditions and actions are read, so
        // nothing written in it is reported.
        if (out.type == EventType::Skipped)
            return out;
        if (out.type == EventType::Always) {
            out.typeName = source.type;
            // The diagnostic concerns the event itself, so the place left by the previous event's
            // last condition or action is cleared first.
            slot_ = 0;
            index_ = -1;
            Say("bad-event-type", -1, source.type, "the actions run in every frame, whatever the conditions");
        }
        out.conditions.reserve(source.conditions.size());
        for (size_t ci = 0; ci < source.conditions.size(); ++ci) {
            out.conditions.push_back(
                Condition(source.conditions[ci], ParamsAt(source.conditionsParametres, ci), static_cast<int>(ci)));
            // The flags are set here because Condition sees only the name and parameters. They are
            // filled in even for a condition that won't run.
            out.conditions.back().loc = FlagAt(source.conditionsLoc, ci);
            out.conditions.back().negated = FlagAt(source.conditionsContraire, ci);
        }
        out.actions.reserve(source.actions.size());
        for (size_t ai = 0; ai < source.actions.size(); ++ai) {
            out.actions.push_back(
                Action(source.actions[ai], ParamsAt(source.actionsParametres, ai), static_cast<int>(ai)));
            out.actions.back().loc = FlagAt(source.actionsLoc, ai);
        }
        return out;
    }

private:
    // The flag lists run parallel to the names but may be shorter; a missing flag reads as false.
    static bool FlagAt(const std::vector<bool>& flags, size_t i) { return i < flags.size() && flags[i]; }

    // Returns a reference, so the empty list is static and outlives the call. A call with no
    // parameter list is then treated as one given zero parameters, which Count reports if its row
    // reads any.
    static const std::vector<std::string>& ParamsAt(const std::vector<std::vector<std::string>>& lists, size_t i) {
        static const std::vector<std::string> none;
        return i < lists.size() ? lists[i] : none;
    }

    void Say(const char* code, int parameter, const std::string& text, const char* instead, int given = 0,
             int reads = 0) {
        if (diagnostics_)
            diagnostics_->push_back(
                EventDiagnostic{code, event_, slot_, index_, parameter, text, instead, given, reads});
    }

    // An unknown name or a short parameter list leaves `runs` false and `params` empty, so the
    // parameter readers of CompiledCall may be used only when `runs` is true.
    CompiledCondition Condition(const std::string& name, const std::vector<std::string>& params, int ci) {
        slot_ = 'c';
        index_ = ci;
        CompiledCondition out;
        out.name = name;
        out.event = event_;
        out.index = ci;
        out.entry = FindCondition(name);
        if (!out.entry) {
            Say("unknown-condition", -1, name, "the condition is always false");
            return out;
        }
        // Count has to come before Params, which indexes the written parameters up to the row's
        // count without checking.
        out.runs = Count(name, params, out.entry->parameters, "the condition is always false");
        if (out.runs)
            out.params = Params(out.entry->parameters, params);
        return out;
    }

    // `kind` starts as Skipped and is changed only once the name is known and the parameters
    // suffice, so both early returns leave an action that is skipped, with no parameters.
    CompiledAction Action(const std::string& name, const std::vector<std::string>& params, int ai) {
        slot_ = 'a';
        index_ = ai;
        CompiledAction out;
        out.name = name;
        out.event = event_;
        out.index = ai;
        // Quitting and switching scenes are the engine's own: their rows only name them.
        out.entry = FindAction(name);
        if (!out.entry) {
            Say("unknown-action", -1, name, "the action is skipped");
            return out;
        }
        if (!Count(name, params, out.entry->parameters, "the action is skipped"))
            return out;
        out.kind = name == kQuit ? ActionKind::Quit : name == kScene ? ActionKind::Scene : ActionKind::Table;
        out.params = Params(out.entry->parameters, params);
        return out;
    }

    // Whether the call has every parameter it reads; the parameters beyond are never read.
    bool Count(const std::string& name, const std::vector<std::string>& params, const ParamKinds& kinds,
               const char* instead) {
        // For a row that reads 3 parameters, 2 written give false with given 2 and reads 3, while
        // 4 written are reported but still give true.
        const int given = static_cast<int>(params.size());
        if (given < kinds.size()) {
            Say("parameter-count", -1, name, instead, given, kinds.size());
            return false;
        }
        if (given > kinds.size())
            Say("extra-parameters", -1, name, "the others are not read", given, kinds.size());
        return true;
    }

    // The result has exactly one entry per parameter the row reads, in the row's order, whatever
    // extra ones were written.
    std::vector<CompiledParam> Params(const ParamKinds& kinds, const std::vector<std::string>& params) {
        std::vector<CompiledParam> out(static_cast<size_t>(kinds.size()));
        for (int k = 0; k < kinds.size(); ++k) {
            CompiledParam& param = out[static_cast<size_t>(k)];
            const std::string& text = params[static_cast<size_t>(k)];
            param.text = text;
            if (kinds[k] == ParamKind::Colour) {
                SpliterV(&param.parts, text, ';');
                // A colour written "10;20;30" gives three parts, a value of 3 and three
                // expressions, with expression i compiled from part i.
                param.value = static_cast<int>(param.parts.size());
                for (const std::string& part : param.parts)
                    param.expressions.push_back(CompileExpression(part, slots_));
            } else if (kinds[k] == ParamKind::Expression || kinds[k] == ParamKind::Persistence ||
                       kinds[k] == ParamKind::Channel) {
                param.expressions.push_back(CompileExpression(text, slots_));
                // A plain substring search: any text containing "random" counts, even inside a
                // longer name. A false match only costs a fresh evaluation, whereas a missed one
                // would let a drawn number be reused.
                param.draws = text.find("random") != std::string::npos;
            } else if (kinds[k] == ParamKind::Text) {
                param.shown = CompileText(text, slots_);
            } else {
                // The remaining kinds reduce to one integer. An object name also gets the position
                // of its definition, looked up once here rather than at each use.
                param.value = Param(kinds[k], text, k);
                if (kinds[k] == ParamKind::Object && slots_)
                    param.definition = ChercherObjet(&slots_->objectDefinitions, text);
            }
        }
        return out;
    }

    // `k` serves only to place the diagnostic; the text alone decides the value.
    int Param(ParamKind kind, const std::string& text, int k) {
        switch (kind) {
        case ParamKind::Object:
            // A name no object bears gets a slot too: its list stays empty, as the lookup by text finds none.
            return slots_ ? slots_->objectNames.Slot(text) : -1;
        case ParamKind::Timer:
            return slots_ ? slots_->timerSlots.Slot(text) : -1;
        case ParamKind::SceneVariable:
            return slots_ ? slots_->variableSlots.Slot(text) : -1;
        case ParamKind::ObjectVariable:
            return slots_ ? slots_->objectVariableSlots.Slot(text) : -1;
        // The None result is stored as the value as well as reported, so the call still compiles
        // and still runs.
        case ParamKind::Compare: {
            const Comparison c = ParseComparison(text);
            if (c == Comparison::None)
                Say("bad-comparison", k, text, "the comparison fails for every object");
            return static_cast<int>(c);
        }
        case ParamKind::Assign: {
            const Assignment a = ParseAssignment(text);
            if (a == Assignment::None)
                Say("bad-operator", k, text, "the value is left unchanged; a new variable stays 0");
            return static_cast<int>(a);
        }
        case ParamKind::Key: {
            const int key = KeyFromName(text);
            if (key < 0)
                Say("unknown-key", k, text, "the condition is never true");
            return key;
        }
        case ParamKind::Button: {
            const int button = MouseButtonFromName(text);
            if (button < 0)
                Say("unknown-button", k, text, "the condition is never true");
            return button;
        }
        case ParamKind::Scene: {
            // Without a scene list no name can be judged, so -1 is returned with no diagnostic.
            if (!scenes_)
                return -1;
            // The first scene of the name wins when several share it. The result is a position, so
            // it holds only while the scene list keeps its order.
            for (size_t i = 0; i < scenes_->size(); ++i)
                if ((*scenes_)[i].nom == text)
                    return static_cast<int>(i);
            Say("unknown-scene", k, text, "the event's later actions and the frame's later events are skipped");
            return -1;
        }
        default:
            return 0;
        }
    }

    const std::vector<Scene>* scenes_;
    std::vector<EventDiagnostic>* diagnostics_;
    // Null when compiling without a scene. Otherwise compiling changes it, since each name read
    // may be given a slot in its tables.
    SceneIG* slots_;
    int event_ = -1;
    // 'c' or 'a' while a condition or an action is being read, 0 for the event itself.
    char slot_ = 0;
    int index_ = -1;
};

} // namespace

// The set is filled from the source events rather than the compiled ones, so it also covers
// actions that compiled to Skipped, parameters beyond those a row reads, and events that don't
// run.
EventProgram CompileEvents(const std::vector<Event>& events, const std::vector<Scene>* scenes,
                           std::vector<EventDiagnostic>* diagnostics, SceneIG* slots) {
    EventProgram program;
    Compiler compiler(scenes, diagnostics, slots);
    program.events.reserve(events.size());
    for (size_t ev = 0; ev < events.size(); ++ev)
        program.events.push_back(compiler.Event(events[ev], static_cast<int>(ev)));
    for (const Event& e : events)
        for (size_t a = 0; a < e.actions.size() && a < e.actionsParametres.size(); ++a)
            for (size_t k = 0; k < e.actionsParametres[a].size(); ++k)
                program.set_.insert(SetKey(e.actions[a], static_cast<int>(k), e.actionsParametres[a][k]));
    return program;
}

std::vector<std::string_view> EventTypeNames() {
    std::vector<std::string_view> names;
    for (const auto& entry : kTypes)
        names.push_back(entry.first);
    return names;
}

bool EventProgram::Sets(std::string_view action, int k, const std::string& text) const {
    return set_.count(SetKey(action, k, text)) != 0;
}

bool SceneEventsSet(const SceneIG* scene, std::string_view action, int k, const std::string& name) {
    return scene->program && scene->program->Sets(action, k, name);
}

// The scene is passed as its own slot tables, so the slots in the program have meaning only with
// this scene. The new program is built completely before it replaces the previous one.
void CompileEvents(SceneIG& scene, const std::vector<Scene>* scenes) {
    scene.program = std::make_shared<const EventProgram>(CompileEvents(scene.events, scenes, nullptr, &scene));
}

namespace {
// NamedObjects returns a reference, so its empty answer needs an object that outlives the call.
const std::vector<int> kNoObjects;
} // namespace

const std::vector<int>& NamedObjects(const SceneIG* scene, int slot) {
    return slot >= 0 ? scene->objectNames.Find(scene->objects, slot) : kNoObjects;
}

int FirstNamedObject(const SceneIG* scene, int slot) {
    const std::vector<int>& named = NamedObjects(scene, slot);
    return named.empty() ? -1 : named.front();
}

// Builds a new list and leaves `list` untouched, so a caller may assign the result back over it.
std::vector<int> AllBearing(SceneIG* scene, int slot, const std::vector<int>& list) {
    std::vector<int> out;
    for (int index : list)
        if (scene->objectNames.Bears(scene->objects, index, slot))
            out.push_back(index);
    return out;
}

// Stops at the first match, so the indices after it are not examined.
int FirstBearing(SceneIG* scene, int slot, const std::vector<int>& list) {
    for (int index : list)
        if (scene->objectNames.Bears(scene->objects, index, slot))
            return index;
    return -1;
}

int NamedTimer(const SceneIG* scene, int slot) {
    // Names and clocks are separate lists that may differ in length; only positions present in
    // both count. With 3 names and 2 clocks, a name first found at position 2 gives -1.
    const size_t clocks = std::min(scene->timerNames.size(), scene->timers.size());
    const NameSlots::Positions* p = scene->timerSlots.Find(scene->timerNames, slot);
    return p && p->first >= 0 && static_cast<size_t>(p->first) < clocks ? p->first : -1;
}

// A name no variable bears gives the default span, -1 for both ends, so callers must test `first`
// before indexing.
VariableSpan NamedSceneVariables(const SceneIG* scene, int slot) {
    const NameSlots::Positions* p = scene->variableSlots.Find(scene->variables.noms, slot);
    return p ? VariableSpan{p->first, p->last} : VariableSpan{};
}
