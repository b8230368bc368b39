// Placeholder until the game file reader lands.
#include "model/OpenSaveGame.h"

OpenSaveGame::OpenSaveGame(const std::string& f, const Game& g, bool t) : fichier(f), game(g), depuisTexte(t) {}
Game OpenSaveGame::Open() { return game; }
bool OpenSaveGame::Save() { return false; }
