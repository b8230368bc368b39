// The per-frame trace: one JSON line per iteration of the frame loop, gathered from the event engine's hooks.
#include "run/Trace.h"

#include <algorithm>
#include <cerrno>

#include "model/Game.h"
#include "run/FrameLoop.h"
#include "run/Recording.h"
#include "run/StateDump.h"
#include "scene/SceneIG.h"

namespace {

std::string JsonList(const std::vector<std::string>& items) {
    std::string out = "[";
    for (size_t i = 0; i < items.size(); ++i)
        out += (i ? ", " : "") + JsonQuoted(items[i]);
    return out + "]";
}

bool StartsSound(const std::string& action) {
    return action == "PlaySound" || action == "PlayMusic" || action == "PlaySoundCanal" || action == "PlayMusicCanal";
}

} // namespace

// Indices are kept in the order reported, repeats included, until EndFrame clears them.
void TraceRecorder::EventRan(int ev) {
    events_.push_back(ev);
}

// Must run before the action changes the scene: the object count and names taken here are what
// AfterAction compares with. Only one such record is held, so each call needs its AfterAction
// before the next.
void TraceRecorder::BeforeAction(const SceneIG& scene, int ev, int ai) {
    const Event& event = scene.events[static_cast<size_t>(ev)];
    const std::string& name = event.actions[static_cast<size_t>(ai)];
    actions_.push_back({ev, ai, name});
    // The parameter list may be shorter than the action list; the action is then still traced, but
    // without its sound or scene.
    const std::vector<std::string>* params = static_cast<size_t>(ai) < event.actionsParametres.size()
                                                 ? &event.actionsParametres[static_cast<size_t>(ai)]
                                                 : nullptr;
    if (StartsSound(name) && params && !params->empty())
        sounds_.push_back((*params)[0]);
    if (name == "Scene" && params && !params->empty()) {
        // A later "Scene" action in the same frame replaces this name, so the line shows the last
        // one asked for.
        sceneAsked_ = (*params)[0];
        sceneWasAsked_ = true;
    }
    if (name == "Quit")
        quit_ = true;
    objectsBefore_ = scene.objects.size();
    namesBefore_.clear();
    if (name == "Delete")
        for (const Object& o : scene.objects)
            namesBefore_.push_back(o.nom);
}

void TraceRecorder::AfterAction(const SceneIG& scene) {
    const size_t now = scene.objects.size();
    // Objects past the old count are taken as the new ones: with 5 before and 7 now, those at 5
    // and 6 are listed.
    for (size_t i = objectsBefore_; i < now; ++i)
        created_.push_back(scene.objects[i].nom);
    if (now < objectsBefore_ && !namesBefore_.empty()) {
        // The names that are fewer now than before, once per object gone.
        std::vector<std::string> after;
        for (const Object& o : scene.objects)
            after.push_back(o.nom);
        std::sort(after.begin(), after.end());
        std::sort(namesBefore_.begin(), namesBefore_.end());
        // Both lists must be sorted for this. Repeated names are matched one for one: {a, b, b}
        // before and {a, b} after gives one b.
        std::set_difference(namesBefore_.begin(), namesBefore_.end(), after.begin(), after.end(),
                            std::back_inserter(deleted_));
    }
    namesBefore_.clear();
}

// Writes the line for the scene that was played, sceneIndex_, since snapshot.sceneIndex may
// already be the scene the frame switched to. The per-frame lists are cleared even when nothing is
// written.
void TraceRecorder::EndFrame(const PlaySnapshot& snapshot) {
    const std::vector<Scene>& scenes = snapshot.game.scenes;
    const auto sceneName = [&](int i) {
        return i >= 0 && static_cast<size_t>(i) < scenes.size() ? scenes[static_cast<size_t>(i)].nom : std::string();
    };
    std::string line = "{\"frame\": " + std::to_string(snapshot.iterations) +
                       ", \"scene\": " + std::to_string(sceneIndex_) +
                       ", \"sceneName\": " + JsonQuoted(sceneName(sceneIndex_)) + ", \"events\": [";
    for (size_t i = 0; i < events_.size(); ++i)
        line += (i ? ", " : "") + std::to_string(events_[i]);
    line += "], \"actions\": [";
    for (size_t i = 0; i < actions_.size(); ++i)
        line += std::string(i ? ", " : "") + "{\"event\": " + std::to_string(actions_[i].event) +
                ", \"action\": " + std::to_string(actions_[i].action) + ", \"name\": " + JsonQuoted(actions_[i].name) +
                "}";
    line += "], \"sounds\": " + JsonList(sounds_) + ", \"created\": " + JsonList(created_) +
            ", \"deleted\": " + JsonList(deleted_);
    if (sceneWasAsked_) {
        // A change counts as found when the scene now in place bears the name asked for; the
        // comparison is by name, not by index.
        const bool loaded = snapshot.sceneIndex >= 0 && sceneName(snapshot.sceneIndex) == sceneAsked_;
        line += ", \"sceneChange\": {\"to\": " + JsonQuoted(sceneAsked_) +
                ", \"found\": " + (loaded ? "true" : "false") + "}";
    }
    if (quit_)
        line += ", \"quit\": true";
    if (withFields_) {
        std::string fields;
        for (const auto& [key, value] : RecordedFields(snapshot))
            fields += (fields.empty() ? "" : ", ") + JsonQuoted(FieldBytes(key)) + ": " + JsonQuoted(FieldBytes(value));
        line += ", \"fields\": {" + fields + "}";
    }
    line += "}\n";
    // Flushing each line keeps the trace readable up to the last finished frame if the run stops
    // abruptly. Later lines are still tried after a failure, but only the first error is kept.
    if (out_ && (std::fwrite(line.data(), 1, line.size(), out_) != line.size() || std::fflush(out_) != 0) && !failure_)
        failure_ = errno ? errno : EIO;

    // Only now, with the line built, may the scene move on for the next frame.
    sceneIndex_ = snapshot.sceneIndex;
    events_.clear();
    actions_.clear();
    sounds_.clear();
    created_.clear();
    deleted_.clear();
    sceneAsked_.clear();
    sceneWasAsked_ = false;
    quit_ = false;
}
