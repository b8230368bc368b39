// Animation, direction and sprite conditions: an object's current animation state compared with an expression.
// The three numbers are unsigned and compare as non-negative integers.
#include "events/ConditionSupport.h"
#include "events/Conditions.h"

bool CondAnim(SceneIG* scene, std::vector<int>* selection, int eventIndex, int conditionIndex) {
    return cond::CompareObjects(scene, selection, eventIndex, conditionIndex,
                                [](const Object& o) { return static_cast<double>(o.anim); });
}

bool CondSprite(SceneIG* scene, std::vector<int>* selection, int eventIndex, int conditionIndex) {
    return cond::CompareObjects(scene, selection, eventIndex, conditionIndex,
                                [](const Object& o) { return static_cast<double>(o.sprite); });
}

bool CondDirection(SceneIG* scene, std::vector<int>* selection, int eventIndex, int conditionIndex) {
    return cond::CompareObjects(scene, selection, eventIndex, conditionIndex,
                                [](const Object& o) { return static_cast<double>(o.direc); });
}

namespace {
const ConditionEntry kADSConditions[] = {
    {"NumeroAnimation", &cond::Call<CondAnim>, 3},
    {"Sprite", &cond::Call<CondSprite>, 3},
    {"Direction", &cond::Call<CondDirection>, 3},
};
} // namespace

ConditionTable ADSConditionTable() {
    return {kADSConditions, std::size(kADSConditions)};
}
