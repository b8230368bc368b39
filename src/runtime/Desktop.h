// What the player checks before its first window: the display it needs, said in one line when it is missing.
#pragma once

// True when a display opens; otherwise writes one line saying why to standard error, and the player exits
// with status 1.
bool PlayerDisplayReady();
