// GestionEvent: one frame of game logic. Every event of the live scene is evaluated in order with its own
// selection list: all its conditions, then, when the event's type lets them, its actions. Also the merged
// condition name table and the load-time check of parameter counts.
#include "events/AppelEvent.h"

#include <string>
#include <string_view>
#include <unordered_map>

#include "actions/Actions.h"
#include "events/ConditionSupport.h"
#include "events/EventTables.h"
#include "model/Game.h"
#include "runtime/Fallbacks.h"
#include "runtime/Log.h"
#include "runtime/Trace.h"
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
bool EvaluateCondition(const EventContext& ctx, std::vector<int>* selection, int ev, int ci) {
    const Event& event = ctx.scene->events[static_cast<size_t>(ev)];
    const ConditionEntry* entry = FindCondition(event.conditions[static_cast<size_t>(ci)]);
    if (!entry) {
        ReportFallback("unknown-condition",
                       [&] { return "no condition is named \"" + event.conditions[static_cast<size_t>(ci)] + "\""; });
        return false;
    }
    if (CountAt(event.conditionsParametres, static_cast<size_t>(ci)) < static_cast<size_t>(entry->parameters)) {
        ReportFallback("parameter-count", [] { return std::string("too few parameters: the condition is false"); });
        return false;
    }
    return entry->fn(ctx, selection, ev, ci);
}

enum class Outcome { Next, Quit, Switch };

// Runs action ai of event ev. "Quit" and "Scene" end the frame's evaluation; `scene` receives the index of the
// scene to load (-1 when no scene bears the name).
Outcome RunAction(const EventContext& ctx, std::vector<int>* selection, int ev, int ai, int* scene) {
    const Event& event = ctx.scene->events[static_cast<size_t>(ev)];
    const std::string& name = event.actions[static_cast<size_t>(ai)];
    const size_t count = CountAt(event.actionsParametres, static_cast<size_t>(ai));
    if (name == kQuit)
        return Outcome::Quit;
    if (name == kScene) {
        if (count < static_cast<size_t>(kSceneParameters))
            return Outcome::Next;
        const std::string target = ActScene(ctx.scene, selection, ev, ai);
        *scene = -1;
        if (ctx.game) {
            const std::vector<Scene>& scenes = ctx.game->scenes;
            for (size_t i = 0; i < scenes.size(); ++i) {
                if (scenes[i].nom == target) {
                    *scene = static_cast<int>(i);
                    break;
                }
            }
            if (*scene < 0)
                ReportFallback("unknown-scene", [&] { return "no scene is named \"" + target + "\""; });
        }
        return Outcome::Switch;
    }
    const ActionEntry* entry = FindAction(name);
    if (entry && count >= static_cast<size_t>(entry->parameters))
        entry->fn(ctx, selection, ev, ai);
    else if (!entry)
        ReportFallback("unknown-action", [&] { return "no action is named \"" + name + "\": it is skipped"; });
    else
        ReportFallback("parameter-count", [] { return std::string("too few parameters: the action is skipped"); });
    return Outcome::Next;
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
                 float& timeCorrection, const Game* game) {
    EventContext ctx;
    ctx.scene = scene;
    ctx.input = &input;
    ctx.view = &view;
    ctx.window = &window;
    ctx.firstFrame = firstFrame;
    ctx.timeCorrection = &timeCorrection;
    ctx.game = game;

    // Kept from frame to frame, so that its storage is reused (no call of GestionEvent runs inside another).
    thread_local std::vector<int> selection;
    selection.clear();
    // Counts are read anew at every step: nothing here holds on to an event across a call.
    for (int ev = 0; ev < static_cast<int>(scene->events.size()); ++ev) {
        const std::string& type = scene->events[static_cast<size_t>(ev)].type;
        if (Skipped(type))
            continue;
        const bool isOr = type == "OR";
        const bool isAnd = type == "AND";
        selection.clear();

        // Every condition is evaluated, even once the result is settled: each one still reshapes the selection.
        bool result = !isOr;
        for (int ci = 0; ci < static_cast<int>(scene->events[static_cast<size_t>(ev)].conditions.size()); ++ci) {
            if (FallbackWatcher* const watcher = ActiveFallbackWatcher())
                watcher->At(ev, 'c', ci);
            const bool value = EvaluateCondition(ctx, &selection, ev, ci);
            if (value && isOr)
                result = true;
            if (!value && isAnd)
                result = false;
        }
        if (!result)
            continue;

        TraceRecorder* const trace = ActiveTrace(); // null unless a trace is being written
        if (trace)
            trace->EventRan(ev);
        for (int ai = 0; ai < static_cast<int>(scene->events[static_cast<size_t>(ev)].actions.size()); ++ai) {
            int target = -1;
            if (FallbackWatcher* const watcher = ActiveFallbackWatcher())
                watcher->At(ev, 'a', ai);
            if (trace)
                trace->BeforeAction(*scene, ev, ai);
            const Outcome outcome = RunAction(ctx, &selection, ev, ai, &target);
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
    if (FallbackWatcher* const watcher = ActiveFallbackWatcher())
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
