// The game's controls file (controls.txt beside the game: which keys a gamepad's buttons press, which keys a touch
// screen shows) and the pad mapping of each scene.
#pragma once

#include <string>
#include <vector>

#include "platform/Gamepad.h"

class Game;

extern const char kControlsFileName[];

// Reads the controls file of `folder` (the working directory by default); a game without one gets an empty file
// (the defaults). Each line left out is logged, once, with its number, unless `log` is false (they stay in the
// file's `errors`).
ControlsFile ReadControlsFile(const std::string& folder = ".", bool log = true);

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
