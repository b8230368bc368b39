// Visibility conditions: objects shown or hidden, and an object's opacity compared with an expression.
#include "events/ConditionSupport.h"
#include "events/Conditions.h"

// Only the flag is read, so an object with opacity 0 still passes as shown while invisible is
// false.
bool CondVisibleObjet(SceneIG* scene, std::vector<int>* selection, const CompiledCondition& call) {
    return cond::TestObjects(scene, selection, call, [](const Object& o) { return !o.invisible; });
}

// The same flag without the reversal: for a given object, exactly one of this test and the one
// above is true.
bool CondInvisibleObjet(SceneIG* scene, std::vector<int>* selection, const CompiledCondition& call) {
    return cond::TestObjects(scene, selection, call, [](const Object& o) { return o.invisible; });
}

// The flag plays no part in the value, so a hidden object is compared by the opacity it holds.
bool CondOpacityObjet(SceneIG* scene, std::vector<int>* selection, const CompiledCondition& call) {
    return cond::CompareObjects(scene, selection, call, [](const Object& o) { return static_cast<double>(o.opacity); });
}

namespace {
// Only Opacity takes an expression and a comparison; the other two rows need just the object.
const ConditionEntry kVisibiliteConditions[] = {
    {"Visible", &cond::Call<CondVisibleObjet>, {pk::Object}, "the object is shown"},
    {"Invisible", &cond::Call<CondInvisibleObjet>, {pk::Object}, "the object is hidden"},
    {"Opacity",
     &cond::Call<CondOpacityObjet>,
     {pk::Object, pk::Expression, pk::Compare},
     "the object's opacity compares"},
};
} // namespace

ConditionTable VisibiliteConditionTable() {
    return {kVisibiliteConditions, std::size(kVisibiliteConditions)};
}
