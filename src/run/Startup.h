// Obtaining the game at start-up: the packaged file gam.elv of the working directory, else the development
// game file.
#pragma once

#include "model/Game.h"

// Replaces `game` with the game read. False when no game could be read from either source (the reason has
// been logged).
bool ReadGameAtStartup(Game& game);
