// Visibility conditions: objects shown or hidden, and an object's opacity compared with an expression.
#include "events/ConditionSupport.h"
#include "events/Conditions.h"

bool CondVisibleObjet(SceneIG* scene, std::vector<int>* selection, int eventIndex, int conditionIndex) {
    return cond::TestObjects(scene, selection, eventIndex, conditionIndex,
                             [](const Object& o) { return !o.invisible; });
}

bool CondInvisibleObjet(SceneIG* scene, std::vector<int>* selection, int eventIndex, int conditionIndex) {
    return cond::TestObjects(scene, selection, eventIndex, conditionIndex, [](const Object& o) { return o.invisible; });
}

bool CondOpacityObjet(SceneIG* scene, std::vector<int>* selection, int eventIndex, int conditionIndex) {
    return cond::CompareObjects(scene, selection, eventIndex, conditionIndex,
                                [](const Object& o) { return static_cast<double>(o.opacity); });
}

namespace {
const ConditionEntry kVisibiliteConditions[] = {
    {"Visible", &cond::Call<CondVisibleObjet>, 1},
    {"Invisible", &cond::Call<CondInvisibleObjet>, 1},
    {"Opacity", &cond::Call<CondOpacityObjet>, 3},
};
} // namespace

ConditionTable VisibiliteConditionTable() {
    return {kVisibiliteConditions, std::size(kVisibiliteConditions)};
}
