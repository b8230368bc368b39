// The game's controls file (controls.txt beside the game: which keys a gamepad's buttons press, which keys a touch
// screen shows) and the pad mapping of each scene.
#pragma once

#include <string>

#include "platform/Gamepad.h"

struct Game;

extern const char kControlsFileName[];

// Reads the controls file of the working directory; a game without one gets an empty file (the defaults). Each
// line left out is logged, once, with its number.
ControlsFile ReadControlsFile();

// The keys the pads press in scene `sceneIndex`: the defaults for the keys its conditions test, then the file's
// lines.
PadMapping ScenePadMapping(const Game& game, int sceneIndex, const ControlsFile& controls);
