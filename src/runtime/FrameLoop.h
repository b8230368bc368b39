// The player's run: start-up, the frame loop and scene switching, the live-object report. Written once and
// driven by any window backend (the real window, the headless one of ludovant-tool run, a browser page).
// GameRun is the loop as a steppable object: a desktop drives it in a `while`, a browser once per animation
// frame.
#pragma once

#include <atomic>
#include <functional>
#include <memory>
#include <string>

class Game;
class SceneIG;
class View;
class Window;

// What the run looks like between iterations and once the loop has ended (for the headless state dump).
// Window sizes a game may ask for; a size outside this range (a damaged file) is brought back into it.
constexpr int kMinWindowSide = 1;
constexpr int kMaxWindowSide = 8192;

struct PlaySnapshot {
    const Game& game;
    const SceneIG& scene;
    const View& view;
    int sceneIndex;  // the scene being played
    long iterations; // iterations of the frame loop run, the ending one included
    bool ended;      // the game quit or the window was closed
};

struct PlayOptions {
    long maxIterations = 0;  // stop after this many iterations; 0 plays until the game ends
    std::string xmlGameFile; // when set, the game is read from this XML file instead of gam.elv
    // Called after every iteration of the frame loop (the ending one included).
    std::function<void(const PlaySnapshot&)> afterIteration;
    std::function<void(const PlaySnapshot&)> atEnd;
    // PlayGame only: SIGINT and SIGTERM end the loop as a close request of the window would (a console run).
    bool endOnSignals = false;
};

class GameRun {
public:
    GameRun(Window& window, PlayOptions options);
    ~GameRun();
    GameRun(const GameRun&) = delete;
    GameRun& operator=(const GameRun&) = delete;

    // Reads the game, loads its images and first scene and creates the game window. False when no game could
    // be read (the reason has been logged).
    bool Start();
    // Runs one iteration of the frame loop. False once the loop has ended (the game quit, the window was
    // closed, a stop was requested, or the iteration limit was reached); it is then not to be called again.
    bool Step();
    // Ends the run: the end callback, then the live-object report, which waits for a key at a terminal unless
    // the run was asked to stop from outside. Returns the process exit status.
    int Finish();

    // Ends the loop at the next iteration as a close request of the window would (safe from a signal handler
    // when pointed at through StopFlag).
    void RequestStop() { stopRequested_.store(true); }
    std::atomic<bool>& StopFlag() { return stopRequested_; }

    PlaySnapshot Snapshot() const;

    // Replaces the game and starts its scene `sceneIndex` afresh (the first scene when it has no such scene) in
    // the same window, which is made anew only when the game's size changed. Sounds and musics stop; images
    // are read again. Called between iterations (hot reload of a game being edited).
    void Restart(Game game, int sceneIndex);

private:
    struct State;
    Window& window_;
    PlayOptions options_;
    std::unique_ptr<State> state_;
    std::atomic<bool> stopRequested_{false};
};

// Plays the game of the working directory in `window` to its end. Returns the process exit status: 0 when
// the loop ended, 1 when no game could be read, 130 when SIGINT ended it (with `endOnSignals`).
int PlayGame(Window& window, const PlayOptions& options);
