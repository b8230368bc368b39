// The player's kept game: closing the window during a game keeps a snapshot of it in the user's data folder, one
// per game; `ludovant --continue` goes on from it, and the log says at the start when one is kept.
#pragma once

#include <string>

class Game;
struct PlayOptions;

// The kept game's file for a game in `folder`: named after the game's identity.
std::string KeptGamePath(const std::string& folder, const Game& game);

// Wires the kept game into a run: at the start, the log says whether one is kept and, with `resume`, the run
// goes on from it; when the window closes (or the run is stopped from outside) during a game, the game is kept,
// written whole or not at all; when a game resumed from it quits by itself, the kept one is removed. `folder` empty:
// nothing is kept, which the log says once. With `keys` (the player's own keys), F7 keeps the game there and then,
// and F8 goes back to the kept game, between two frames.
void KeepGame(PlayOptions& options, const std::string& folder, bool resume, bool keys = false);
