// Parameter access shared by conditions and actions: missing parameters, designated objects, and computed
// values stored in float and int fields.
#include <gtest/gtest.h>

#include <climits>
#include <cmath>

#include "events/EventTestSupport.h"
#include "events/Params.h"
#include "expr/expression.h"

namespace {

TEST(Params, MissingParametersAndFlagsAreNull) {
    SceneIG scene;
    // One parameter where PosX needs three: access by index still gives the one that is there.
    // Both flags are set, so a false further down comes from a missing call.
    scene.events = {evtest::MakeEvent("AND", {evtest::C{"PosX", {"a"}, true, true}}, {evtest::A{"MettreX", {"a"}}})};
    EXPECT_EQ(*ConditionParam(&scene, 0, 0, 0), "a");
    // The indices are event, call, parameter. These four lines put one of them out of range at a
    // time, and a negative event counts as missing too.
    EXPECT_EQ(ConditionParam(&scene, 0, 0, 1), nullptr);
    EXPECT_EQ(ConditionParam(&scene, 0, 1, 0), nullptr);
    EXPECT_EQ(ConditionParam(&scene, 1, 0, 0), nullptr);
    EXPECT_EQ(ConditionParam(&scene, -1, 0, 0), nullptr);
    EXPECT_TRUE(ConditionLoc(&scene, 0, 0));
    EXPECT_TRUE(ConditionContraire(&scene, 0, 0));
    EXPECT_FALSE(ConditionLoc(&scene, 0, 1));
    EXPECT_EQ(*ActionParam(&scene, 0, 0, 0), "a");
    EXPECT_EQ(ActionParam(&scene, 0, 0, 1), nullptr);
    EXPECT_FALSE(ActionLoc(&scene, 0, 0));
    EXPECT_FALSE(ActionLoc(&scene, 0, 3));
}

TEST(Params, DesignatedObjects) {
    SceneIG scene;
    for (const char* n : {"a", "b", "a", "a"})
        scene.objects.push_back(evtest::MakeObject(n, 0));
    scene.events = {evtest::MakeEvent(
        "AND", {}, {evtest::A{"MettreX", {"a", "1"}, true}, evtest::A{"MettreX", {"a"}}, evtest::A{"MettreX", {}}})};
    // The local action filters this selection by name, keeping its order and repeats: 1 is "b" and
    // drops out, leaving 3, 0, 3. The next action is not local and scans the object list instead;
    // the last one has no name and designates nothing.
    const std::vector<int> selection{3, 1, 0, 3};
    EXPECT_EQ(DesignatedObjects(&scene, &selection, 0, 0), (std::vector<int>{3, 0, 3}));
    EXPECT_EQ(DesignatedObjects(&scene, &selection, 0, 1), (std::vector<int>{0, 2, 3}));
    EXPECT_EQ(DesignatedObjects(&scene, &selection, 0, 2), std::vector<int>{});
}

TEST(Params, FieldConversions) {
    // The fraction is cut off before the range is judged, so 2147483647.9 still fits. What does
    // not fit gives INT_MIN, even when positive; a plain cast would be undefined there.
    const struct {
        double value;
        int asInt;
    } ints[] = {{2.9, 2},
                {-2.9, -2},
                {0.0, 0},
                {2147483647.9, INT_MAX},
                {-2147483648.9, INT_MIN},
                {2147483648.0, INT_MIN},
                {-1e300, INT_MIN},
                {kErrorValue, INT_MIN},
                {NAN, INT_MIN},
                {INFINITY, INT_MIN}};
    for (const auto& c : ints)
        EXPECT_EQ(ToIntField(c.value), c.asInt) << c.value;
    EXPECT_EQ(ToFloatField(kErrorValue), INFINITY);
    EXPECT_EQ(ToFloatField(-kErrorValue), -INFINITY);
    EXPECT_EQ(ToFloatField(1.5), 1.5f);
    // As a double this literal lies slightly above the largest float and rounds down to it, so
    // comparing it with that limit before converting would wrongly give infinity.
    EXPECT_EQ(ToFloatField(3.4028235e38), 3.4028235e38f); // the largest float stays finite
    EXPECT_TRUE(std::isnan(ToFloatField(NAN)));
}

} // namespace
