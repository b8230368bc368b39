// Where the player's screenshots go: a file named with the date and time, in a folder the system chooses (on
// Linux the working directory when it is writable, else the user's pictures folder, else the home folder; on
// Windows the Pictures folder, else the working directory).
#pragma once

#include <ctime>
#include <string>

// The first writable folder of the system's list (Linux: the working directory, $HOME/Pictures, $HOME; Windows:
// Pictures, the working directory). Empty when none is writable.
std::string ScreenshotDirectory();
// Those folders as the log names them when none is writable.
extern const char kScreenshotFoldersTried[];

// A path in `directory` for a screenshot taken at `when` (local time), "ludovant-YYYY-MM-DD_HH-MM-SS.png",
// with "-2", "-3"... before the extension when a file of that name is already there.
std::string NewScreenshotPath(const std::string& directory, std::time_t when);
