// GestionEvent: one frame of game logic. Every event of the live scene's compiled program is evaluated in order
// with its own selection list: all its conditions, then, when the event's type lets them, its actions. Also the
// merged condition name table and the load-time check of parameter counts.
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

// The two actions that end the frame's evaluation are answered here: "Quit" reads nothing, "Scene" reads the
// scene name in its parameter 0.
constexpr std::string_view kQuit = "Quit";
constexpr std::string_view kScene = "Scene";
constexpr int kSceneParameters = 1;

bool Skipped(const std::string& type) {
    return type == "Commentaire" || type == "Dossier" || type == "DossierFin";
}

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

size_t CountAt(const std::vector<std::vector<std::string>>& lists, size_t i) {
    return i < lists.size() ? lists[i].size() : 0;
}

// The value of condition ci of event ev: false for an unknown name or too few parameters.
bool EvaluateCondition(const EventContext& ctx, std::vector<int>* selection, int ev, int ci,
                       const CompiledCondition& condition) {
    if (condition.runs)
        return condition.entry->fn(ctx, selection, ev, ci);
    if (!condition.entry) {
        ReportFallback(Mistake::UnknownCondition, [&] {
            return "no condition is named \"" +
                   ctx.scene->events[static_cast<size_t>(ev)].conditions[static_cast<size_t>(ci)] + "\"";
        });
    } else {
        ReportFallback(Mistake::ParameterCount, [] { return std::string("too few parameters: the condition is false"); });
    }
    return false;
}

enum class Outcome { Next, Quit, Switch };

// Runs action ai of event ev. "Quit" and "Scene" end the frame's evaluation; `scene` receives the index of the
// scene to load (-1 when no scene bears the name).
Outcome RunAction(const EventContext& ctx, std::vector<int>* selection, int ev, int ai, const CompiledAction& action,
                  int* scene) {
    switch (action.kind) {
    case ActionKind::Quit:
        return Outcome::Quit;
    case ActionKind::Scene:
        *scene = action.params[0].value;
        if (*scene < 0 && ctx.game)
            ReportFallback(Mistake::UnknownScene,
                           [&] { return "no scene is named \"" + ActScene(ctx.scene, selection, ev, ai) + "\""; });
        return Outcome::Switch;
    case ActionKind::Table:
        action.entry->fn(ctx, selection, ev, ai);
        return Outcome::Next;
    case ActionKind::Skipped:
        break;
    }
    const Event& event = ctx.scene->events[static_cast<size_t>(ev)];
    const std::string& name = event.actions[static_cast<size_t>(ai)];
    if (!action.entry)
        ReportFallback(Mistake::UnknownAction, [&] { return "no action is named \"" + name + "\": it is skipped"; });
    else if (name != kScene)
        ReportFallback(Mistake::ParameterCount, [] { return std::string("too few parameters: the action is skipped"); });
    return Outcome::Next;
}

// The scene's program, compiled anew when its event list was replaced or the game's scenes are others.
void ProgramFor(SceneIG* scene, const Game* game) {
    const std::vector<Scene>* scenes = game ? &game->scenes : nullptr;
    if (!scene->program || !scene->program->CompiledFrom(scene->events, scenes) ||
        !scene->program->SlotsOf(scene->objectNames.Serial()))
        CompileEvents(*scene, scenes);
}

} // namespace

std::vector<ConditionTable> AllConditionTables() {
    return {PosConditionTable(),     VariablesConditionTable(),  ADSConditionTable(),   CameraConditionTable(),
            SourisConditionTable(),  ObjetConditionTable(),      PlansConditionTable(), VisibiliteConditionTable(),
            ClavierConditionTable(), CollisionsConditionTable(), TimeConditionTable(),  GeneralConditionTable()};
}

const ConditionEntry* FindCondition(std::string_view name) {
    const auto& index = ConditionIndex();
    const auto it = index.find(name);
    return it == index.end() ? nullptr : it->second;
}

int GestionEvent(SceneIG* scene, const InputState& input, View& view, Window& window, bool firstFrame,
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
                return "event type \"" + scene->events[static_cast<size_t>(ev)].type +
                       "\": the actions run whatever the conditions";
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
            const bool value = EvaluateCondition(ctx, &selection, ev, ci, event.conditions[static_cast<size_t>(ci)]);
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
            const Outcome outcome = RunAction(ctx, &selection, ev, ai, event.actions[static_cast<size_t>(ai)], &target);
            if (trace)
                trace->AfterAction(*scene);
            switch (outcome) {
            case Outcome::Quit:
                return -2;
            case Outcome::Switch:
                return target;
            case Outcome::Next:
                break;
            }
        }
    }
    if (FallbackWatcher* const watcher = run.fallbacks)
        watcher->At(-1, 0, -1);
    return -1;
}

void CheckEventParameters(const std::string& sceneName, const std::vector<Event>& events) {
    for (size_t ev = 0; ev < events.size(); ++ev) {
        const Event& event = events[ev];
        if (Skipped(event.type))
            continue;
        const std::string where = "Scène \"" + sceneName + "\", événement " + std::to_string(ev) + " : ";
        for (size_t ci = 0; ci < event.conditions.size(); ++ci) {
            const ConditionEntry* entry = FindCondition(event.conditions[ci]);
            const size_t count = CountAt(event.conditionsParametres, ci);
            if (entry && count < static_cast<size_t>(entry->parameters))
                EcrireLog("Chargement", where + "la condition \"" + event.conditions[ci] + "\" attend " +
                                            std::to_string(entry->parameters) + " paramètre(s), elle en a " +
                                            std::to_string(count) + " ; elle sera toujours fausse.");
        }
        for (size_t ai = 0; ai < event.actions.size(); ++ai) {
            const std::string& name = event.actions[ai];
            int expected = -1;
            if (name == kScene) {
                expected = kSceneParameters;
            } else if (name != kQuit) {
                if (const ActionEntry* entry = FindAction(name))
                    expected = entry->parameters;
            }
            const size_t count = CountAt(event.actionsParametres, ai);
            if (expected >= 0 && count < static_cast<size_t>(expected))
                EcrireLog("Chargement", where + "l'action \"" + name + "\" attend " + std::to_string(expected) +
                                            " paramètre(s), elle en a " + std::to_string(count) +
                                            " ; elle sera ignorée.");
        }
    }
}
