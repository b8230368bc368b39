// Game: the whole game as the editor described it.
#pragma once

#include <string>
#include <vector>

#include "model/Dossier.h"
#include "model/Scene.h"

class Game {
public:
    Game();
    Game(const Game& other);
    Game& operator=(const Game& other) = default;
    // Moves, like copies, register nothing with the tracer.
    Game(Game&& other) noexcept = default;
    Game& operator=(Game&& other) noexcept = default;
    ~Game();

    std::string nom;
    std::string auteur;
    int windowW = 800;
    int windowH = 600;
    std::vector<std::string> fichiersImages;
    std::vector<std::string> nomsImages;
    std::vector<Dossier> dossiers;
    std::vector<Scene> scenes;
};
