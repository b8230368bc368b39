// Where the player's screenshots go: a file named with the date and time, in the working directory when it
// is writable, else in the user's pictures folder, else in the home folder.
#pragma once

#include <ctime>
#include <string>

// The folders tried, in order: the working directory, $HOME/Pictures, $HOME. Empty when none is writable.
std::string ScreenshotDirectory();

// A path in `directory` for a screenshot taken at `when` (local time), "ludovant-YYYY-MM-DD_HH-MM-SS.png",
// with "-2", "-3"... before the extension when a file of that name is already there.
std::string NewScreenshotPath(const std::string& directory, std::time_t when);
