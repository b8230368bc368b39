// Snapshots of a run: everything a later frame can observe, written as one versioned text and read back into a
// run that goes on exactly as the first would have. The game itself (its scenes, images and compiled events) is
// not kept: the run reading a snapshot has the same game, which its identity checks.
#pragma once

#include <memory>
#include <random>
#include <string>

#include <vector>

#include "platform/Input.h"
#include "platform/Text.h"
#include "platform/View.h"

class Game;
class SceneIG;

// The run's own part, beside its scene.
struct RunPlace {
    int sceneIndex = 0;
    long iterations = 0;
    bool firstFrame = true;
    float frameTime = 0;
    float timeCorrection = 0;
    double now = 0; // the game's time
    View view;
    std::mt19937 random;
    InputState input;        // the input of the last iteration
    std::vector<Text> shown; // the texts of the frame last shown
};

// The snapshot's text; `gameIdentity` names the game (run/Recording.h).
std::string SnapshotText(const std::string& gameIdentity, const RunPlace& run, const SceneIG& scene);

// A snapshot read and checked, to be put into a run.
class SnapshotReader {
public:
    SnapshotReader();
    ~SnapshotReader();
    // Reads a snapshot of the game `gameIdentity` with scenes as in `game`; false with why when it is of another
    // game, of another version or damaged (one clause: "it is of another game").
    bool Read(const std::string& text, const std::string& gameIdentity, const Game& game, std::string* why);
    const RunPlace& Run() const;
    // Puts the snapshot's scene into `scene`, freshly loaded as the snapshot's scene (its descriptions in place);
    // the run's time is the snapshot's. Sounds and musics start again where they were.
    void PutScene(SceneIG& scene) const;

private:
    struct State;
    std::unique_ptr<State> state_;
};

// The version written; other versions are refused.
constexpr int kSnapshotVersion = 1;
