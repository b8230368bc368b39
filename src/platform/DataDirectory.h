// Where the player keeps what it writes for itself between sessions (the game left when its window closed): the
// user's data folder, never the game's folder.
#pragma once

#include <string>

// A "ludovant" folder of the user's data folder, made when missing (Linux: $XDG_DATA_HOME/ludovant, else
// ~/.local/share/ludovant; Windows: %APPDATA%\Ludovant). Empty when it cannot be made or written.
std::string UserDataDirectory();
