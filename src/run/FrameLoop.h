// The player's run: start-up, the frame loop and scene switching, the live-object report. Written once and
// driven by any window backend (the real window, the headless one of ludovant-tool run, a browser page).
// GameRun is the loop as a steppable object: a desktop drives it in a `while`, a browser once per animation
// frame. A run owns its game's time: the driver says what each frame lasts (the window's measure, a fixed step,
// a recorded time) and every clock of the game reads the run's time. It owns the rest of its context too (its
// random generator, live-object tracer, audio and the sinks of its fallbacks, trace and log: base/RunContext.h), so
// runs can take turns in one process and neither disturbs the other.
#pragma once

#include <atomic>
#include <functional>
#include <memory>
#include <string>

#include "base/RunContext.h"
#include "platform/Audio.h"

class Game;
class GameReadAhead;
class GameRun;
class InputState;
struct NoGame;
class SceneIG;
class View;
class Window;

// What the run looks like between iterations and once the loop has ended (for the headless state dump).
// Window sizes a game may ask for; a size outside this range (a damaged file) is brought back into it.
constexpr int kMinWindowSide = 1;
constexpr int kMaxWindowSide = 8192;

struct ControlsFile;
struct PadMapping;

struct PlaySnapshot {
    const Game& game;
    const SceneIG& scene;
    const View& view;
    int sceneIndex;            // the scene being played
    long iterations;           // iterations of the frame loop run, the ending one included
    bool ended;                // the game quit or the window was closed
    RunContext* run = nullptr; // the run's context, for observers that read or plug in its sinks
    const PadMapping* pads = nullptr; // the keys the gamepads press in this scene
    const GameRun* gameRun = nullptr; // the run, for observers that take its snapshot
};

struct PlayOptions {
    long maxIterations = 0; // stop after this many iterations; 0 plays until the game ends
    // PlayGame only: what each frame lasts, in seconds, asked for iteration 0 (the loading window) and then for
    // each iteration. Without it, the loading window lasts 0 and each frame what the window measured.
    std::function<double(long iteration)> frameTime;
    std::string xmlGameFile; // when set, the game is read from this XML file instead of gam.elv
    std::string packagedFile = "gam.elv"; // the packaged game's file in the working directory
    // When set, the game is taken from this reading made ahead (run/Startup.h) rather than read by Start, which
    // then reads neither `xmlGameFile` nor gam.elv itself.
    std::shared_ptr<GameReadAhead> readAhead;
    // The player: its program's folder, looked in for gam.elv before the working directory (named among the
    // folders looked in when no game is found).
    std::string programFolder;
    // Called when Start finds no game to play, with why (the log has said it too): the player tells the person.
    std::function<void(const NoGame&)> noGame;
    // Called in every iteration once the window's events are drained (the snapshot's `iterations` counts it),
    // with the input the game sees in it, the frame's time and whether the window was asked to close (or a stop
    // was requested).
    std::function<void(const PlaySnapshot&, double dt, const InputState& input, bool closing)> afterInput;
    // Called when a frame has been drawn and is about to be shown, with the input of the iteration.
    std::function<void(const PlaySnapshot&, const InputState& input)> beforeDisplay;
    // Called after every iteration of the frame loop (the ending one included).
    std::function<void(const PlaySnapshot&)> afterIteration;
    std::function<void(const PlaySnapshot&)> atEnd;
    // PlayGame only: SIGINT and SIGTERM end the loop as a close request of the window would (a console run).
    bool endOnSignals = false;
    // The seed of the run's random generator (the clock's in the player, --seed in headless runs).
    uint32_t seed = 5489u;
    // A snapshot's text (run/Snapshot.h) to continue from once the game is read: the run goes on after the
    // snapshot's iteration, and maxIterations counts the iterations played from there. A snapshot refused (of
    // another game, another version, damaged) is said to `resumeRefused` with why, and the game starts anew.
    std::string resume;
    std::function<void(const std::string& why)> resumeRefused;
    // Called once the game is read and its first scene loaded, before the first iteration (after `resume`).
    std::function<void(GameRun& run)> started;
    // Where the run's fallbacks, trace and log go; each null when nothing takes them (the log then goes to the
    // process's log stream). The caller keeps them alive for the run's life.
    FallbackWatcher* fallbacks = nullptr;
    TraceSink* trace = nullptr;
    std::ostream* log = nullptr;
    // The backend the run's sounds play on. On the device, the run falls back to the silent one when no audio
    // device opens.
    AudioBackend audio = AudioBackend::Device;
};

class GameRun {
public:
    GameRun(Window& window, PlayOptions options);
    ~GameRun();
    GameRun(const GameRun&) = delete;
    GameRun& operator=(const GameRun&) = delete;

    // Reads the game, loads its images and first scene and creates the game window. The loading window is shown
    // as a frame that lasts `loadingFrameTime` seconds on the game's time. False when no game could be read (the
    // reason has been logged).
    bool Start(double loadingFrameTime = 0);
    // Runs one iteration of the frame loop, a frame that lasts `dt` seconds: the frame time the events see
    // (less the correction an action asked for) and the time the game's clocks move by when it is displayed.
    // False once the loop has ended (the game quit, the window was closed, a stop was requested, or the
    // iteration limit was reached); it is then not to be called again.
    bool Step(double dt);
    // Ends the run: the end callback, then the live-object report, which waits for a key at a terminal unless
    // the run was asked to stop from outside. Returns the process exit status.
    int Finish();

    // Ends the loop at the next iteration as a close request of the window would (safe from a signal handler
    // when pointed at through StopFlag).
    void RequestStop() { stopRequested_.store(true); }
    std::atomic<bool>& StopFlag() { return stopRequested_; }

    PlaySnapshot Snapshot() const;
    // The game's identity (run/GameIdentity.h), worked out once for the game being played.
    const std::string& Identity() const;
    // The whole run as a snapshot's text (run/Snapshot.h), taken between iterations.
    std::string SnapshotText() const;
    // Continues from a snapshot's text, between iterations: the run takes up the snapshot's scene, objects,
    // time, random draws and input, and its next iteration is the one after the snapshot's. False, with why
    // (one clause), when the snapshot is refused; the run is then as it was.
    bool Resume(const std::string& text, std::string* why);
    // The game's controls file, as read at the start (and at each restart).
    const ControlsFile& Controls() const;
    // Seconds of the game's time since the run began.
    double Now() const;
    // Seeds the run's random generator afresh (a recording begins).
    void Seed(uint32_t seed) { context_.random.seed(seed); }

    // Replaces the game and starts its scene `sceneIndex` afresh (the first scene when it has no such scene) in
    // the same window, which is made anew only when the game's size changed. Sounds and musics stop; images
    // are read again. Called between iterations (hot reload of a game being edited). `freshRun`: the run's time
    // and iteration count start again from 0 too, as a run that has just started (a recording begins).
    void Restart(Game game, int sceneIndex, bool freshRun = false);

private:
    struct State;
    Window& window_;
    PlayOptions options_;
    RunAudio audio_;             // outlives the context and the state, whose voices give their budget back to it
    mutable RunContext context_; // made before the state, whose objects register with its tracer; observers plug in
    std::unique_ptr<State> state_;
    std::atomic<bool> stopRequested_{false};
};

// Plays the game of the working directory in `window` to its end. Returns the process exit status: 0 when
// the loop ended, 1 when no game could be read, 130 when SIGINT ended it (with `endOnSignals`).
int PlayGame(Window& window, const PlayOptions& options);
