// Silent fallbacks met while playing: where the player takes a default, ignores a value, refuses a number or
// cannot play a file, it reports to the fallback sink of the run (base/RunContext.h) under the code
// `ludovant-tool check` gives the same mistake. With no watcher (the player), a report costs one null pointer
// check; `ludovant-tool run --strict` watches and names each kind met (a code at one place of the game), first
// met first, with its frame, scene, event and condition or action.
#pragma once

#include <string>
#include <vector>

#include "base/Mistakes.h"
#include "base/RunContext.h"

class FallbackWatcher {
public:
    struct Met {
        Mistake code = Mistake::Reader;
        std::string what;
        long frame = 0; // the iteration of the frame loop, from 1
        int scene = -1; // the scene's index in the game
        int event = -1; // -1 while a scene loads
        char slot = 0;  // 'c' condition, 'a' action, 0 neither
        int index = -1; // the condition's or the action's position in its event
        long times = 1; // how often the same fallback was met at the same place
    };

    // Where the event engine is: set before each condition and action, cleared after the events of a frame.
    void At(int event, char slot, int index) {
        event_ = event;
        slot_ = slot;
        index_ = index;
    }
    // The scene being loaded or played: a fallback is told with the scene where it was met, even when an action
    // of the same frame then switches scenes.
    void InScene(int scene) { scene_ = scene; }
    void Report(Mistake code, const std::string& what);
    // Called after each iteration of the frame loop with the scene it played.
    void EndFrame(int sceneIndex);

    const Met* First() const { return count_ > 0 ? &distinct_.front() : nullptr; }
    long Count() const { return count_; }
    // Each fallback met, once per code, place and text, in the order first met; at most kMaxDistinct of them
    // (the others are still counted).
    const std::vector<Met>& Distinct() const { return distinct_; }
    long Unlisted() const { return unlisted_; }
    static constexpr size_t kMaxDistinct = 50;

private:
    std::vector<Met> distinct_;
    long count_ = 0;
    long unlisted_ = 0;
    long frame_ = 1;
    int scene_ = -1;
    int event_ = -1;
    char slot_ = 0;
    int index_ = -1;
};

// The watcher of the run in force; nullptr when nothing watches.
inline FallbackWatcher* ActiveFallbackWatcher() {
    return CurrentRun().fallbacks;
}

// The mistake of a file that opens nothing: `missing` for a plain path, a non-portable path for one written with
// '\\', a drive letter or from the root, as the checker names it.
Mistake MissingFileCode(const std::string& file, Mistake missing);

// Reports a fallback; `what` is only made when something watches.
template <typename What> inline void ReportFallback(Mistake code, What what) {
    if (FallbackWatcher* w = ActiveFallbackWatcher())
        w->Report(code, what());
}
