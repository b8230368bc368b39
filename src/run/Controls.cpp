// Reading the controls file and choosing each scene's pad mapping.
#include "run/Controls.h"

#include <algorithm>
#include <cerrno>

#include "base/Latin1.h"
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

ControlsFile ReadControlsFile(const std::string& folder, bool log) {
    std::string text;
    int error = 0;
    if (!ReadRegularFile(folder + "/" + kControlsFileName, &text, &error)) {
        // A game without the file is normal, so ENOENT passes without a message.
        if (error != ENOENT && log)
            EcrireLog("Manettes", std::string(kControlsFileName) + " n'a pas pu être lu : les touches par défaut sont "
                                                                   "gardées");
        return ControlsFile();
    }
    // The size is checked on the text already read: 65536 bytes still pass, and with one more
    // nothing of the file is parsed.
    if (text.size() > kMostBytes) {
        if (log)
            EcrireLog("Manettes", std::string(kControlsFileName) + " dépasse 64 Ko : il est ignoré");
        return ControlsFile();
    }
    return ParseControlsFile(text);
}

std::vector<std::string> ControlsProblems(const ControlsFile& controls, const Game& game) {
    std::vector<std::string> problems;
    for (const std::string& e : controls.errors)
        problems.push_back(std::string(kControlsFileName) + ", " + e + " (ligne ignorée)");
    // The parser sees only the text, so scene names can be checked only here, where the game is
    // known.
    std::vector<std::string> scenes;
    for (const Scene& s : game.scenes)
        scenes.push_back(s.nom);
    for (const std::string& name : controls.UnknownScenes(scenes))
        problems.push_back(std::string(kControlsFileName) + ", scene " + name +
                           " : le jeu n'a pas de scène de ce nom, ses lignes ne s'appliquent à aucune");
    return problems;
}

namespace {
bool IsArrow(int key) {
    return key == Code(Key::Left) || key == Code(Key::Right) || key == Code(Key::Up) || key == Code(Key::Down);
}

// The range test relies on the codes from F1 to F15 following one another.
bool LeftOutOfTouch(int key) {
    return key == Code(Key::Escape) || (key >= Code(Key::F1) && key <= Code(Key::F15));
}

} // namespace

std::vector<TouchControl> SceneTouchControls(const Game& game, int sceneIndex, const ControlsFile& controls) {
    if (sceneIndex < 0 || static_cast<size_t>(sceneIndex) >= game.scenes.size())
        return {};
    const Scene& scene = game.scenes[static_cast<size_t>(sceneIndex)];
    std::vector<int> keys;
    for (const std::string& name : KeysTested(scene))
        keys.push_back(KeyFromName(name));
    std::vector<TouchControl> chosen;
    // The controls are built from the tested keys only when TouchFor returns false.
    if (!controls.TouchFor(scene.nom, keys, chosen)) {
        // A scene testing Escape and F1 alone shows both; if it tests Space too, only Space is
        // shown. With no key at all this is true, but the loop then adds nothing.
        const bool onlyLeftOut = std::all_of(keys.begin(), keys.end(), LeftOutOfTouch);
        for (int key : keys)
            if (onlyLeftOut || !LeftOutOfTouch(key))
                chosen.push_back(TouchControl{key, std::string(), !IsArrow(key)});
    }
    // The arrows make one pad, the other keys one group, each on one side: the pad at the right when its first
    // arrow asks for it, the group at the left when its first key does, the other taking the other side. Each
    // control says the side it is drawn on.
    const auto firstArrow =
        std::find_if(chosen.begin(), chosen.end(), [](const TouchControl& c) { return IsArrow(c.key); });
    const auto firstOther =
        std::find_if(chosen.begin(), chosen.end(), [](const TouchControl& c) { return !IsArrow(c.key); });
    // Only the first arrow and the first other key count; later ones follow their group. If Left
    // asks for the right and Space does too, the arrow wins and Space goes to the left.
    const bool mirrored =
        (firstArrow != chosen.end() && firstArrow->right) || (firstOther != chosen.end() && !firstOther->right);
    // Not mirrored, an arrow gives true == false, so left, and Space gives false == false, so
    // right. Mirrored, both results flip. This overwrites the sides asked for, so it must come
    // after mirrored is computed.
    for (TouchControl& c : chosen)
        c.right = IsArrow(c.key) == mirrored;
    return chosen;
}

std::string TouchControlsJson(const std::vector<TouchControl>& controls) {
    std::string json = "[";
    // The opening bracket alone has size 1, so a comma is written only once a control precedes. No
    // controls give "[]".
    for (const TouchControl& c : controls)
        json += std::string(json.size() > 1 ? ", " : "") + "{\"key\": " + Utf8JsonQuoted(std::string(KeyName(c.key))) +
                ", \"label\": " + Utf8JsonQuoted(c.label) + ", \"side\": \"" + (c.right ? "right" : "left") + "\"}";
    return json + "]";
}

PadMapping ScenePadMapping(const Game& game, int sceneIndex, const ControlsFile& controls) {
    // An index outside the game's scenes gets a default mapping, without consulting the file.
    if (sceneIndex < 0 || static_cast<size_t>(sceneIndex) >= game.scenes.size())
        return PadMapping();
    const Scene& scene = game.scenes[static_cast<size_t>(sceneIndex)];
    std::vector<int> keys;
    for (const std::string& name : KeysTested(scene))
        keys.push_back(KeyFromName(name));
    return controls.MappingFor(scene.nom, keys);
}
