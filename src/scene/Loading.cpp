// Placeholder until the scene loader lands.
#include "scene/Loading.h"

#include "runtime/Log.h"

bool LoadImages(const Game&, GameIG& resources) { return resources.defaultImage.LoadFromFile("Vide.png"); }
bool LoadScene(const Game& game, unsigned n, SceneIG* scene, Window*, GameIG&) {
    if (n >= game.scenes.size())
        return false;
    scene->events = game.scenes[n].events;
    return true;
}
int ChercherImage(const std::vector<std::string>*, const std::string&) { return -1; }
void MessageLoading(const std::string& text) { EcrireLog("Chargement", text); }
