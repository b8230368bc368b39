// Animation, direction and sprite conditions: an object's current animation state compared with an expression.
// The three numbers are unsigned and compare as non-negative integers.
#include "events/ConditionSupport.h"
#include "events/Conditions.h"

// Each condition hands cond::CompareObjects a small function that reads one field of an object as
// a double, and returns that call's result unchanged. The field read is the sole difference
// between the three. The table ties the game's names to them through cond::Call, which gives them
// the signature that ConditionEntry expects.
bool CondAnim(SceneIG* scene, std::vector<int>* selection, const CompiledCondition& call) {
    return cond::CompareObjects(scene, selection, call, [](const Object& o) { return static_cast<double>(o.anim); });
}

bool CondSprite(SceneIG* scene, std::vector<int>* selection, const CompiledCondition& call) {
    return cond::CompareObjects(scene, selection, call, [](const Object& o) { return static_cast<double>(o.sprite); });
}

bool CondDirection(SceneIG* scene, std::vector<int>* selection, const CompiledCondition& call) {
    return cond::CompareObjects(scene, selection, call, [](const Object& o) { return static_cast<double>(o.direc); });
}

namespace {
const ConditionEntry kADSConditions[] = {
    {"NumeroAnimation",
     &cond::Call<CondAnim>,
     {pk::Object, pk::Expression, pk::Compare},
     "the object's animation number compares"},
    {"Sprite",
     &cond::Call<CondSprite>,
     {pk::Object, pk::Expression, pk::Compare},
     "the object's image index in its direction compares"},
    {"Direction",
     &cond::Call<CondDirection>,
     {pk::Object, pk::Expression, pk::Compare},
     "the object's direction compares"},
};
} // namespace

// The table has static storage, so the returned pointer stays valid, and the count follows the
// array when a row is added.
ConditionTable ADSConditionTable() {
    return {kADSConditions, std::size(kADSConditions)};
}
