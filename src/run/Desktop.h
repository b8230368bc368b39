// What the player checks before its first window: the display it needs, said in one line when it is missing.
#pragma once

// True when a display opens; otherwise writes one line saying why to standard error, and the player exits
// with status 1.
bool PlayerDisplayReady();

// A player started elsewhere than in its game's folder (a double click on an exported game, a shortcut, a
// terminal in another folder) plays the game beside its program: when the working directory holds no game
// (neither gam.elv nor the development game file) and the program's folder holds gam.elv, that folder becomes
// the working directory. True when it did.
bool EnterGameDirectoryBesideProgram();
