// GestionEvent: one frame of game logic. Every event of the live scene's compiled program is evaluated in order
// with its own selection list: all its conditions, then, when the event's type lets them, its actions. Also the
// merged condition and action name tables and the load-time check of parameter counts.
#include "events/AppelEvent.h"

#include <string>
#include <string_view>
#include <unordered_map>

#include "actions/Actions.h"
#include "events/ConditionSupport.h"
#include "events/EventProgram.h"
#include "events/EventTables.h"
#include "model/Game.h"
#include "base/Fallbacks.h"
#include "base/Log.h"
#include "base/RunContext.h"
#include "base/TraceSink.h"
#include "scene/SceneIG.h"

namespace {

template <typename Entry, typename Table>
std::unordered_map<std::string_view, const Entry*> IndexByName(const std::vector<Table>& tables) {
    std::unordered_map<std::string_view, const Entry*> index;
    for (const Table& t : tables)
        for (size_t i = 0; i < t.count; ++i)
            index.emplace(t.entries[i].name, &t.entries[i]); // the first table naming it wins
    return index;
}

const std::unordered_map<std::string_view, const ConditionEntry*>& ConditionIndex() {
    static const auto index = IndexByName<ConditionEntry>(AllConditionTables());
    return index;
}

const std::unordered_map<std::string_view, const ActionEntry*>& ActionIndex() {
    static const auto index = IndexByName<ActionEntry>(AllActionTables());
    return index;
}

template <typename Entry>
const Entry* FindIn(const std::unordered_map<std::string_view, const Entry*>& index, std::string_view name) {
    const auto it = index.find(name);
    return it == index.end() ? nullptr : it->second;
}

// The value of condition ci of event ev: false for an unknown name or too few parameters.
bool EvaluateCondition(const EventContext& ctx, std::vector<int>* selection, const CompiledCondition& condition) {
    if (condition.runs)
        return condition.entry->fn(ctx, selection, condition);
    if (!condition.entry) {
        ReportFallback(Mistake::UnknownCondition, [&] { return "no condition is named \"" + condition.name + "\""; });
    } else {
        ReportFallback(Mistake::ParameterCount, [] { return std::string("too few parameters: the condition is false"); });
    }
    return false;
}

enum class Outcome { Next, Quit, Switch };

// Whether the row reads a scene name ("Scene"): too short, it is skipped like any other action, without a report of
// its own.
bool ReadsAScene(const ActionEntry& entry) {
    return entry.parameters.size() > 0 && entry.parameters[0] == ParamKind::Scene;
}

// Runs an action. "Quit" and "Scene" end the frame's evaluation; `scene` receives the index of the scene to load
// (-1 when no scene bears the name).
Outcome RunAction(const EventContext& ctx, std::vector<int>* selection, const CompiledAction& action, int* scene) {
    switch (action.kind) {
    case ActionKind::Quit:
        return Outcome::Quit;
    case ActionKind::Scene:
        *scene = action.Code(0);
        if (*scene < 0 && ctx.game)
            ReportFallback(Mistake::UnknownScene, [&] { return "no scene is named \"" + action.Text(0) + "\""; });
        return Outcome::Switch;
    case ActionKind::Table:
        action.entry->fn(ctx, selection, action);
        return Outcome::Next;
    case ActionKind::Skipped:
        break;
    }
    if (!action.entry)
        ReportFallback(Mistake::UnknownAction, [&] { return "no action is named \"" + action.name + "\": it is skipped"; });
    else if (!ReadsAScene(*action.entry))
        ReportFallback(Mistake::ParameterCount, [] { return std::string("too few parameters: the action is skipped"); });
    return Outcome::Next;
}

// The scene's program; a scene whose events were never compiled is compiled with the game's scenes.
void ProgramFor(SceneIG* scene, const Game* game) {
    if (!scene->program)
        CompileEvents(*scene, game ? &game->scenes : nullptr);
}

} // namespace

std::vector<ConditionTable> AllConditionTables() {
    return {PosConditionTable(),     VariablesConditionTable(),  ADSConditionTable(),   CameraConditionTable(),
            SourisConditionTable(),  ObjetConditionTable(),      PlansConditionTable(), VisibiliteConditionTable(),
            ClavierConditionTable(), CollisionsConditionTable(), TimeConditionTable(),  GeneralConditionTable()};
}

const ConditionEntry* FindCondition(std::string_view name) {
    return FindIn(ConditionIndex(), name);
}

const ActionEntry* FindAction(std::string_view name) {
    return FindIn(ActionIndex(), name);
}

EventsResult GestionEvent(SceneIG* scene, const InputState& input, View& view, Window& window, bool firstFrame,
                          float& timeCorrection, const Game* game, RunContext& run) {
    EventContext ctx;
    ctx.scene = scene;
    ctx.input = &input;
    ctx.view = &view;
    ctx.window = &window;
    ctx.firstFrame = firstFrame;
    ctx.timeCorrection = &timeCorrection;
    ctx.game = game;
    ctx.run = &run;

    // Kept from frame to frame, so that its storage is reused (no call of GestionEvent runs inside another).
    thread_local std::vector<int> selection;
    selection.clear();
    // The program is held for the whole frame: no action replaces the scene's events.
    ProgramFor(scene, game);
    const std::shared_ptr<const EventProgram> program = scene->program;
    for (int ev = 0; ev < static_cast<int>(program->events.size()); ++ev) {
        const CompiledEvent& event = program->events[static_cast<size_t>(ev)];
        if (event.type == EventType::Skipped)
            continue;
        if (event.type == EventType::Always && run.fallbacks) {
            run.fallbacks->At(ev, 0, -1);
            ReportFallback(Mistake::BadEventType, [&] {
                return "event type \"" + event.typeName + "\": the actions run whatever the conditions";
            });
        }
        const bool isOr = event.type == EventType::Or;
        const bool isAnd = event.type == EventType::And;
        selection.clear();

        // Every condition is evaluated, even once the result is settled: each one still reshapes the selection.
        bool result = !isOr;
        for (int ci = 0; ci < static_cast<int>(event.conditions.size()); ++ci) {
            if (FallbackWatcher* const watcher = run.fallbacks)
                watcher->At(ev, 'c', ci);
            const bool value = EvaluateCondition(ctx, &selection, event.conditions[static_cast<size_t>(ci)]);
            if (value && isOr)
                result = true;
            if (!value && isAnd)
                result = false;
        }
        if (!result)
            continue;

        TraceSink* const trace = run.trace; // null unless a trace is being written
        if (trace)
            trace->EventRan(ev);
        for (int ai = 0; ai < static_cast<int>(event.actions.size()); ++ai) {
            int target = -1;
            if (FallbackWatcher* const watcher = run.fallbacks)
                watcher->At(ev, 'a', ai);
            if (trace)
                trace->BeforeAction(*scene, ev, ai);
            const Outcome outcome = RunAction(ctx, &selection, event.actions[static_cast<size_t>(ai)], &target);
            if (trace)
                trace->AfterAction(*scene);
            switch (outcome) {
            case Outcome::Quit:
                return EventsResult{EventsResult::Next::Quit};
            case Outcome::Switch:
                // A scene no scene bears ends the events here, and the frame goes on.
                return target < 0 ? EventsResult{} : EventsResult{EventsResult::Next::Scene, target};
            case Outcome::Next:
                break;
            }
        }
    }
    if (FallbackWatcher* const watcher = run.fallbacks)
        watcher->At(-1, 0, -1);
    return EventsResult{};
}

void CheckEventParameters(const std::string& sceneName, const std::vector<Event>& events) {
    // The compiler finds the short calls, reading each row's parameter kinds.
    std::vector<EventDiagnostic> diagnostics;
    CompileEvents(events, nullptr, &diagnostics);
    for (const EventDiagnostic& d : diagnostics) {
        if (std::string_view(d.code) != "parameter-count")
            continue;
        const std::string where = "Scène \"" + sceneName + "\", événement " + std::to_string(d.event) + " : ";
        const bool condition = d.slot == 'c';
        EcrireLog("Chargement", where + (condition ? "la condition \"" : "l'action \"") + d.text + "\" attend " +
                                    std::to_string(d.reads) + " paramètre(s), elle en a " + std::to_string(d.given) +
                                    (condition ? " ; elle sera toujours fausse." : " ; elle sera ignorée."));
    }
}
