// Placeholder until the packaged file reader lands: a default game of one empty scene.
#include "runtime/Startup.h"

bool ReadGameAtStartup(Game& game) {
    game.scenes.push_back(Scene());
    return true;
}
