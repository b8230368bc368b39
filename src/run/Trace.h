// The per-frame trace of headless runs: which events ran their actions, which actions ran, the sounds they
// started, the scene they asked for, the objects created and deleted. A recorder is the trace sink of a run
// (PlayOptions::trace): the event engine reports to it.
#pragma once

#include <cstdio>
#include <string>
#include <vector>

#include "base/TraceSink.h"

class SceneIG;
struct PlaySnapshot;

class TraceRecorder final : public TraceSink {
public:
    // out nullptr: nothing is written; the frame's events are only kept for Events() (the inspector).
    explicit TraceRecorder(std::FILE* out) : out_(out) {}

    void EventRan(int ev) override;
    void BeforeAction(const SceneIG& scene, int ev, int ai) override;
    void AfterAction(const SceneIG& scene) override;
    // Called after each iteration of the frame loop: writes the frame's line and starts the next frame.
    void EndFrame(const PlaySnapshot& snapshot);
    // The scene the next frame plays (a run resumed from a snapshot starts in its scene, not the first).
    void PlaysScene(int index) { sceneIndex_ = index; }
    // Each line also gives the state after the frame, as the fields a recording follows ("fields": {name: value}).
    void WithFields(bool on) { withFields_ = on; }
    // The events whose actions ran so far in this frame.
    const std::vector<int>& Events() const { return events_; }
    // The errno value of the first line that could not be written; 0 while every line was.
    int WriteFailure() const { return failure_; }

private:
    struct Action {
        int event;
        int action;
        std::string name;
    };
    std::FILE* out_;
    int failure_ = 0;
    bool withFields_ = false;
    std::vector<int> events_;
    std::vector<Action> actions_;
    std::vector<std::string> sounds_;
    std::vector<std::string> created_;
    std::vector<std::string> deleted_;
    std::string sceneAsked_;
    bool sceneWasAsked_ = false;
    bool quit_ = false;
    int sceneIndex_ = 0; // the scene being played; the first frame plays scene 0
    size_t objectsBefore_ = 0;
    std::vector<std::string> namesBefore_; // kept only around an action that may delete objects
};
