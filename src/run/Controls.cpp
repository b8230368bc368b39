// Reading the controls file and choosing each scene's pad mapping.
#include "run/Controls.h"

#include <cerrno>

#include "base/Log.h"
#include "events/Conditions.h"
#include "model/Game.h"
#include "platform/Files.h"
#include "platform/Keys.h"

const char kControlsFileName[] = "controls.txt";

namespace {
// A controls file is a few lines; anything larger is not one.
constexpr size_t kMostBytes = 64 * 1024;
} // namespace

ControlsFile ReadControlsFile() {
    std::string text;
    int error = 0;
    if (!ReadRegularFile(kControlsFileName, &text, &error)) {
        if (error != ENOENT)
            EcrireLog("Manettes", std::string(kControlsFileName) + " n'a pas pu être lu : les touches par défaut sont "
                                                                   "gardées");
        return ControlsFile();
    }
    if (text.size() > kMostBytes) {
        EcrireLog("Manettes", std::string(kControlsFileName) + " dépasse 64 Ko : il est ignoré");
        return ControlsFile();
    }
    ControlsFile file = ParseControlsFile(text);
    for (const std::string& e : file.errors)
        EcrireLog("Manettes", std::string(kControlsFileName) + ", " + e + " (ligne ignorée)");
    return file;
}

PadMapping ScenePadMapping(const Game& game, int sceneIndex, const ControlsFile& controls) {
    if (sceneIndex < 0 || static_cast<size_t>(sceneIndex) >= game.scenes.size())
        return PadMapping();
    const Scene& scene = game.scenes[static_cast<size_t>(sceneIndex)];
    std::vector<int> keys;
    for (const std::string& name : KeysTested(scene))
        keys.push_back(KeyFromName(name));
    return controls.MappingFor(scene.nom, keys);
}
