// Scene: one scene of the game as described: colour, title, objects, initial placements and events.
#pragma once

#include <string>
#include <vector>

#include "model/Event.h"
#include "model/Object.h"
#include "model/Position.h"

class Scene {
public:
    Scene();
    Scene(const Scene& other);
    Scene& operator=(const Scene& other) = default;
    // Moves, like copies, register nothing with the tracer.
    Scene(Scene&& other) noexcept = default;
    Scene& operator=(Scene&& other) noexcept = default;
    ~Scene();

    std::string nom;
    int r = 125;
    int v = 125;
    int b = 125;
    std::string titre;
    std::vector<Event> events;
    std::vector<Object> objets;
    std::vector<Position> positions;
};

// The index of the first scene of that name, or -1.
int ChercherScene(const std::vector<Scene>& scenes, const std::string& nom);
// Whether a scene other than the one at index `ignore` bears that name.
bool SceneExist(const std::vector<Scene>& scenes, const std::string& nom, int ignore);
