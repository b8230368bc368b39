// Where the player's screenshots go: a file named with the date and time, in a "Ludovant" folder of the user's
// pictures folder. Never the working directory, which is the game's folder.
#pragma once

#include <ctime>
#include <string>

// The first writable folder of the system's list, made when missing (Linux: $XDG_PICTURES_DIR/Ludovant, else the
// pictures folder of ~/.config/user-dirs.dirs or ~/Pictures, with /Ludovant; else $HOME. Windows:
// Pictures\Ludovant, else Pictures). Empty when none is writable.
std::string ScreenshotDirectory();
// Those folders as the log names them when none is writable.
extern const char kScreenshotFoldersTried[];

// A path in `directory` for a screenshot taken at `when` (local time), "ludovant-YYYY-MM-DD_HH-MM-SS.png",
// with "-2", "-3"... before the extension when a file of that name is already there.
std::string NewScreenshotPath(const std::string& directory, std::time_t when);
