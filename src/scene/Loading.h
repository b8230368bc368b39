// Loading: the game's images once per run (LoadImages) and a scene into the live scene (LoadScene).
#pragma once

#include <string>
#include <vector>

#include "model/Game.h"
#include "scene/SceneIG.h"

class Window;

bool LoadImages(const Game& game, GameIG& resources);
bool LoadScene(const Game& game, unsigned n, SceneIG* scene, Window* window, GameIG& resources);
int ChercherImage(const std::vector<std::string>* names, const std::string& name);
void MessageLoading(const std::string& text);
