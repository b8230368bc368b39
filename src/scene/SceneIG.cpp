// The live scene: per-frame data refresh, display order, texts of the frame, and its reset.
#include "scene/SceneIG.h"

#include <algorithm>
#include <climits>

#include "motion/Son.h"
#include "platform/Input.h"
#include "platform/View.h"
#include "platform/Window.h"

namespace {
// A view edge as an int: the fraction dropped (toward zero); an edge outside the int range or not a number
// (a camera moved by an unusable value) gives the most negative int, as every value stored in an int does.
int EdgeToInt(double edge) {
    if (!(edge > -2147483649.0 && edge < 2147483648.0))
        return INT_MIN;
    return static_cast<int>(edge);
}
} // namespace

SceneIG::SceneIG() = default;
SceneIG::SceneIG(SceneIG&&) noexcept = default;
SceneIG& SceneIG::operator=(SceneIG&&) noexcept = default;
SceneIG::~SceneIG() = default;

void SceneIG::MettreAJourDatas(const InputState& input, const View& view) {
    data.sourisX = input.GetMouseX();
    data.sourisY = input.GetMouseY();
    const FloatRect rect = view.GetRect();
    data.vueX = EdgeToInt(rect.left);
    data.vueY = EdgeToInt(rect.top);
}

void SceneIG::MettreAJourTemps(float& frameTime, float& correction, float measured) {
    frameTime = measured - correction;
    data.tempsFrame = frameTime;
    correction = 0;
}

bool GestionMusique(SceneIG* scene) {
    DropStopped(scene->sounds);
    DropStopped(scene->musics);
    ReleaseFinishedOrphans();
    return true;
}

void SceneIG::StopMusic() {
    for (auto& m : musics)
        m->Stop();
    musics.clear();
    for (auto& s : sounds)
        s->Stop();
    sounds.clear();
}

void SceneIG::OrdreAffichageObjets(std::vector<PlanObjet>& order) const {
    const size_t first = order.size();
    bool sorted = true;
    for (size_t i = 0; i < objects.size(); ++i) {
        sorted = sorted && (i == 0 || objects[i - 1].plan <= objects[i].plan);
        order.push_back(PlanObjet{static_cast<int>(i), objects[i].plan});
    }
    // Objects of equal plan keep their list order (entries already in the list stay before them), so every
    // run draws the same picture. On a list of our own entries only, ties broken by the index give that order
    // without the temporary buffer a stable sort allocates at every frame; objects already in plan order need
    // no sort at all.
    if (first > 0)
        std::stable_sort(order.begin(), order.end(), SortByPlan());
    else if (!sorted)
        std::sort(order.begin(), order.end(), [](const PlanObjet& a, const PlanObjet& b) {
            return a.plan != b.plan ? a.plan < b.plan : a.objectIndex < b.objectIndex;
        });
}

bool SceneIG::ObjectsInPlanOrder() const {
    for (size_t i = 1; i < objects.size(); ++i)
        if (objects[i - 1].plan > objects[i].plan)
            return false;
    return true;
}

void SceneIG::AfficheTexte(Window& window) {
    for (const Text& t : texts)
        window.Draw(t);
    texts.clear();
}

void ResetSceneIG(SceneIG& scene) {
    for (auto& s : scene.soundChannels)
        AdoptOrphan(std::move(s));
    for (auto& m : scene.musicChannels)
        AdoptOrphan(std::move(m));
    scene = SceneIG();
}
