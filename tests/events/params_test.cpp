// What conditions and actions share: the flags of their compiled calls, designated objects, and computed values
// stored in float and int fields.
#include <gtest/gtest.h>

#include <climits>
#include <cmath>
#include <stdexcept>

#include "events/EventProgram.h"
#include "events/EventTestSupport.h"
#include "events/Params.h"
#include "expr/expression.h"
#include "support/CompiledCalls.h"

namespace {

// The compiled calls carry their flags (a missing flag reads false), and a call short of parameters does not run.
TEST(Params, CompiledCallsCarryTheirFlags) {
    // Conditions are given as name, parameters, local flag, negated flag. The second condition and
    // the second action name the same calls as the first ones but pass only "a", so each pair
    // differs by parameter count alone.
    SceneIG scene;
    scene.events = {evtest::MakeEvent("AND", {evtest::C{"PosX", {"a", "1", "="}, true, true}, evtest::C{"PosX", {"a"}}},
                                      {evtest::A{"MettreX", {"a", "2"}, true}, evtest::A{"MettreX", {"a"}}})};
    // These lists run parallel to the calls. Dropping the last entry leaves call 1 without a flag
    // of its own, so compiling has to supply false instead of reading past the end.
    scene.events[0].conditionsContraire.pop_back();
    scene.events[0].actionsLoc.pop_back();
    const CompiledEvent& e = testsupport::Compile(scene).events[0];
    EXPECT_TRUE(e.conditions[0].runs);
    EXPECT_TRUE(e.conditions[0].loc);
    EXPECT_TRUE(e.conditions[0].negated);
    EXPECT_EQ(e.conditions[0].Text(1), "1");
    EXPECT_FALSE(e.conditions[1].runs);
    EXPECT_FALSE(e.conditions[1].negated);
    EXPECT_EQ(e.actions[0].kind, ActionKind::Table);
    EXPECT_TRUE(e.actions[0].loc);
    EXPECT_EQ(e.actions[1].kind, ActionKind::Skipped);
    EXPECT_FALSE(e.actions[1].loc);
}

// Objects 0, 2 and 3 are named "a". A local action keeps the selection's members of that name, in
// selection order and with repeats: {3, 1, 0, 3} gives {3, 0, 3}. Otherwise the selection is
// ignored and the scene's objects are taken in scene order: {0, 2, 3}. A name nobody bears gives
// an empty list either way.
TEST(Params, DesignatedObjects) {
    SceneIG scene;
    for (const char* n : {"a", "b", "a", "a"})
        scene.objects.push_back(evtest::MakeObject(n, 0));
    scene.events = {evtest::MakeEvent("AND", {},
                                      {evtest::A{"MettreX", {"a", "1"}, true}, evtest::A{"MettreX", {"a", "1"}},
                                       evtest::A{"MettreX", {"z", "1"}, true}, evtest::A{"MettreX", {"z", "1"}}})};
    const std::vector<CompiledAction>& actions = testsupport::Compile(scene).events[0].actions;
    const std::vector<int> selection{3, 1, 0, 3};
    const std::vector<std::vector<int>> expected{{3, 0, 3}, {0, 2, 3}, {}, {}};
    // The leftover 7, and then each round's result, must be gone after the next call: the output
    // is replaced, not appended to.
    std::vector<int> out{7};
    for (size_t i = 0; i < expected.size(); ++i) {
        DesignatedObjects(&scene, &selection, actions[i], out);
        EXPECT_EQ(out, expected[i]) << i;
    }
    // The scene has four objects, so index 9 names none. Only a local action walks the selection,
    // hence actions[0].
    const std::vector<int> outside{0, 9};
    EXPECT_THROW(DesignatedObjects(&scene, &outside, actions[0], out), std::out_of_range);
}

TEST(Params, FieldConversions) {
    // The fraction is cut towards zero before the range matters: 2147483647.9 still fits as
    // INT_MAX, while 2147483648.0 does not. Whatever does not fit, NaN and both signs of overflow
    // included, becomes INT_MIN.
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
    // As a double this literal lies slightly above the largest float but rounds to it, so a plain
    // comparison with that maximum would wrongly turn it into infinity.
    EXPECT_EQ(ToFloatField(3.4028235e38), 3.4028235e38f); // the largest float stays finite
    EXPECT_TRUE(std::isnan(ToFloatField(NAN)));
}

} // namespace
