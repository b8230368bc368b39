// The game's controls file (controls.txt beside the game: which keys a gamepad's buttons press, which keys a touch
// screen shows) and the pad mapping of each scene.
#pragma once

#include <string>
#include <vector>

#include "platform/Gamepad.h"

class Game;

extern const char kControlsFileName[];

// Reads the controls file of `folder` (the working directory by default); a game without one gets an empty file
// (the defaults). A file that cannot be read or is too large is logged unless `log` is false; the lines left out
// stay in the file's `errors` (ControlsProblems words them).
ControlsFile ReadControlsFile(const std::string& folder = ".", bool log = true);

// What the player logs of a controls file read for `game`: each line left out, and each `scene NAME` line naming
// no scene of the game (its lines apply to none), as "controls.txt, ligne 3 : ... (ligne ignorée)".
std::vector<std::string> ControlsProblems(const ControlsFile& controls, const Game& game);

// The keys the pads press in scene `sceneIndex`: the defaults for the keys its conditions test, then the file's
// lines.
PadMapping ScenePadMapping(const Game& game, int sceneIndex, const ControlsFile& controls);

// The on-screen controls a touch screen shows in scene `sceneIndex`: the file's touch lines for it (its own, else
// the whole game's); without any, one control per key its conditions test, Escape and the function keys left
// out (a stray touch must not leave the game) unless the scene reads no other key.
std::vector<TouchControl> SceneTouchControls(const Game& game, int sceneIndex, const ControlsFile& controls);

// The scene's controls as JSON for the page: [{"key": "Space", "label": "Jump", "side": "right"}, ...], the
// label empty when the page is to name the key itself.
std::string TouchControlsJson(const std::vector<TouchControl>& controls);
