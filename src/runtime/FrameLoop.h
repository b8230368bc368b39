// The player's run: start-up, the frame loop and scene switching, the live-object report. Written once and
// driven by either window backend (the real window, or the headless one of ludovant-tool run).
#pragma once

#include <functional>
#include <string>

class Game;
class SceneIG;
class View;
class Window;

// What the run looks like once the loop has ended (for the headless state dump).
struct PlaySnapshot {
    const Game& game;
    const SceneIG& scene;
    const View& view;
    int sceneIndex;  // the scene being played
    long iterations; // iterations of the frame loop run, the ending one included
    bool ended;      // the game quit or the window was closed
};

struct PlayOptions {
    long maxIterations = 0; // stop after this many iterations; 0 plays until the game ends
    std::string xmlGameFile; // when set, the game is read from this XML file instead of gam.elv
    std::function<void(const PlaySnapshot&)> atEnd;
};

// Plays the game of the working directory in `window`. Returns the process exit status: 0 when the loop
// ended, 1 when no game could be read.
int PlayGame(Window& window, const PlayOptions& options);
