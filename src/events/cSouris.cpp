// Mouse conditions: the mouse position in scene coordinates compared with an expression, a mouse button held
// down, and the mouse over a visible pixel of an object.
#include "events/ConditionSupport.h"
#include "events/Conditions.h"
#include "platform/Input.h"
#include "platform/Keys.h"

bool CondSourisX(SceneIG* scene, std::vector<int>* selection, const CompiledCondition& call) {
    const double mx = static_cast<double>(scene->data.sourisX) + scene->data.vueX;
    return cond::CompareSceneValue(scene, selection, call, mx);
}

bool CondSourisY(SceneIG* scene, std::vector<int>* selection, const CompiledCondition& call) {
    const double my = static_cast<double>(scene->data.sourisY) + scene->data.vueY;
    return cond::CompareSceneValue(scene, selection, call, my);
}

bool CondSourisBouton(const InputState* input, const CompiledCondition& call) {
    // An unknown button name is a button that is up.
    const int button = call.Code(0);
    if (button < 0)
        ReportFallback(Mistake::UnknownButton,
                       [&] { return "\"" + call.Text(0) + "\" is no mouse button name: it is never down"; });
    const bool down = input && input->IsMouseButtonDown(button);
    return down != call.negated;
}

bool CondSourisSurObjet(SceneIG* scene, std::vector<int>* selection, const CompiledCondition& call) {
    // The mouse in scene coordinates, compared with the objects' float positions as floats.
    const float mx = static_cast<float>(static_cast<long long>(scene->data.sourisX) + scene->data.vueX);
    const float my = static_cast<float>(static_cast<long long>(scene->data.sourisY) + scene->data.vueY);
    return cond::TestObjects(scene, selection, call, [mx, my](const Object& o) {
        if (!(mx > o.x && o.x + o.GetWidth() > mx && my > o.y && o.y + o.GetHeight() > my))
            return false;
        // Fully transparent pixels of the sprite are not part of the object.
        const unsigned px = static_cast<unsigned>(mx - o.x);
        const unsigned py = static_cast<unsigned>(my - o.y);
        return o.GetCurrentSprite().GetPixel(px, py).a != 0;
    });
}

namespace {
bool SourisBoutonEntry(const EventContext& ctx, std::vector<int>*, const CompiledCondition& call) {
    return CondSourisBouton(ctx.input, call);
}

const ConditionEntry kSourisConditions[] = {
    {"SourisX", &cond::Call<CondSourisX>, {pk::Expression, pk::Compare}, "the mouse x in scene coordinates compares"},
    {"SourisY", &cond::Call<CondSourisY>, {pk::Expression, pk::Compare}, "the mouse y in scene coordinates compares"},
    {"SourisBouton",
     &SourisBoutonEntry,
     {pk::Button},
     "the mouse button is held down (a click shorter than a frame is seen in one frame)"},
    {"SourisSurObjet",
     &cond::Call<CondSourisSurObjet>,
     {pk::Object},
     "the mouse is over a non-transparent pixel of the object"},
};
} // namespace

ConditionTable SourisConditionTable() {
    return {kSourisConditions, std::size(kSourisConditions)};
}
