// The player's command line: the presentation options, --help and --version. Read before anything touches
// the display, so help and version work on a machine without one.
#pragma once

#include <string>

#include "platform/Letterbox.h"

struct PlayerCommand {
    bool play = true; // false: print `output` / `error` and exit with `exitStatus`
    int exitStatus = 0;
    std::string output; // for standard output (help, version)
    std::string error;  // one line for standard error
    PresentationOptions presentation;
    std::string recordPath;  // --record FILE: the session is written there as it is played
    std::string replayPath;  // --replay FILE: a recording played back in the window, for watching
    bool errorWindow = true; // with no game to play, say why in a window too (--no-error-window turns it off)
    std::string gamePath;    // GAME: a game's folder or file to play instead of the working directory's
    bool resume = false;     // --continue: the game kept when its window last closed goes on where it was
};

// argv[0] is the program name. `playerKeysEnv` and `errorWindowEnv` are the values of LUDOVANT_PLAYER_KEYS and
// LUDOVANT_ERROR_WINDOW (nullptr when unset).
PlayerCommand ParsePlayerCommand(int argc, const char* const* argv, const char* playerKeysEnv,
                                 const char* errorWindowEnv = nullptr);
