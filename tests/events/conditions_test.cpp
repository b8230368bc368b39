// Conditions reached through the name table: their values and the selection list each leaves behind (pass
// list, fail list, negation, local candidates), object counts, collisions, timers and the mouse over objects.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "base/RunContext.h"
#include "events/Conditions.h"
#include "events/EventProgram.h"
#include "events/EventTables.h"
#include "events/EventTestSupport.h"
#include "model/Scene.h"
#include "platform/Clock.h"
#include "platform/Input.h"
#include "platform/Keys.h"
#include "platform/View.h"
#include "scene/SceneIG.h"
#include "support/CompiledCalls.h"

using evtest::C;

namespace {

struct ConditionCase {
    C condition;
    std::vector<int> before;
    std::vector<int> after;
    bool value;
};

std::ostream& operator<<(std::ostream& out, const ConditionCase& c) {
    out << c.condition.name << (c.condition.loc ? " loc" : "") << (c.condition.negated ? " negated" : "");
    for (const std::string& p : c.condition.params)
        out << " '" << p << "'";
    return out;
}

// The scene every case runs on:
//   0 "a" x 50, variables v = 1 and v = 5     1 "b" x 0     2 "a" x 150, hidden, no variables
//   3 "c" x 0                                 4 "n" x NaN
class Conditions : public ::testing::TestWithParam<ConditionCase> {
protected:
    void SetUp() override {
        auto& o = scene.objects;
        o.push_back(evtest::MakeObject("a", 50));
        o.push_back(evtest::MakeObject("b", 0));
        o.push_back(evtest::MakeObject("a", 150));
        o.push_back(evtest::MakeObject("c", 0));
        o.push_back(evtest::MakeObject("n", std::numeric_limits<float>::quiet_NaN()));
        o[0].variables.noms = {"v", "v"};
        o[0].variables.valeurs = {1, 5};
        o[2].invisible = true;
        scene.data.sourisX = 5;
        scene.data.vueX = 100;
        input.SetKey(KeyFromName("a"), true);
        input.SetMouseButton(MouseButtonFromName("Left"), true);
        view.SetFromRect(FloatRect{40, -10, 840, 590});
        ctx.scene = &scene;
        ctx.input = &input;
        ctx.view = &view;
    }

    // Evaluates one condition through the name table with a given selection.
    bool Evaluate(const C& c, std::vector<int>* selection) {
        scene.events = {evtest::MakeEvent("AND", {c}, {})};
        EXPECT_NE(FindCondition(c.name), nullptr) << c.name;
        return testsupport::RunCondition(ctx, selection);
    }

    SceneIG scene;
    InputState input;
    View view;
    EventContext ctx;
};

TEST_P(Conditions, ValueAndSelection) {
    const ConditionCase& c = GetParam();
    std::vector<int> selection = c.before;
    EXPECT_EQ(Evaluate(c.condition, &selection), c.value);
    EXPECT_EQ(selection, c.after);
}

using V = std::vector<int>;

INSTANTIATE_TEST_SUITE_P(
    ObjectConvention, Conditions,
    ::testing::Values(
        // Not local: the earlier selection, then the passing candidates.
        ConditionCase{C{"PosX", {"a", "100", "<"}}, V{3}, V{3, 0}, true},
        // Negated: every object of another name, then the failing candidates.
        ConditionCase{C{"PosX", {"a", "100", "<"}, false, true}, V{3}, V{1, 3, 4, 2}, true},
        // Local: the selection's members of other names, then the candidates among its members.
        ConditionCase{C{"PosX", {"a", "100", "<"}, true}, V{2, 1, 0, 0}, V{1, 0, 0}, true},
        ConditionCase{C{"PosX", {"a", "100", "<"}, true, true}, V{2, 1, 0, 0}, V{1, 2}, true},
        ConditionCase{C{"PosX", {"a", "100", "<"}, true}, V{}, V{}, false},
        // Local, members and others mixed: the others in order, then the members filed, repetitions kept.
        ConditionCase{C{"PosX", {"a", "100", "<"}, true}, V{1, 2, 3, 0, 2, 0}, V{1, 3, 0, 0}, true},
        ConditionCase{C{"PosX", {"a", "100", "<"}, true}, V{2, 1}, V{1}, false},
        ConditionCase{C{"Visible", {"a"}, true}, V{0, 1, 2, 0}, V{1, 0, 0}, true},
        ConditionCase{C{"Invisible", {"a"}, true, true}, V{2, 3, 0}, V{3, 0}, true},
        ConditionCase{C{"Visible", {"a"}, true}, V{1, 3}, V{1, 3}, false},
        // Each variable of the name compared, none read as 0.
        ConditionCase{C{"VarObjet", {"a", "v", "0", "="}, true}, V{2, 1, 0}, V{1, 2}, true},
        ConditionCase{C{"VarObjet", {"a", "v", "1", "="}, true, true}, V{0, 2}, V{0, 2}, true},
        ConditionCase{C{"PosX", {"a", "100", "<"}, true, true}, V{}, V{}, false},
        // No candidates: false either way.
        ConditionCase{C{"PosX", {"z", "100", "<"}}, V{1}, V{1}, false},
        ConditionCase{C{"PosX", {"z", "100", "<"}, false, true}, V{1}, V{0, 1, 2, 3, 4}, false},
        // Unknown operators fail every test.
        ConditionCase{C{"PosX", {"a", "50", "=="}}, V{3}, V{3}, false},
        ConditionCase{C{"PosX", {"a", "50", "<>"}, false, true}, V{}, V{1, 3, 4, 0, 2}, true},
        ConditionCase{C{"PosX", {"a", "50", ""}}, V{}, V{}, false},
        // Every operator, the value on the left.
        ConditionCase{C{"PosX", {"a", "50", "="}}, V{}, V{0}, true},
        ConditionCase{C{"PosX", {"a", "50", ">"}}, V{}, V{2}, true},
        ConditionCase{C{"PosX", {"a", "50", "<="}}, V{}, V{0}, true},
        ConditionCase{C{"PosX", {"a", "50", ">="}}, V{}, V{0, 2}, true},
        ConditionCase{C{"PosX", {"a", "50", "!="}}, V{}, V{2}, true},
        // Not a number fails everything but "!=".
        ConditionCase{C{"PosX", {"n", "0", "!="}}, V{}, V{4}, true},
        ConditionCase{C{"PosX", {"n", "0", "="}}, V{}, V{}, false},
        ConditionCase{C{"PosX", {"n", "0", ">="}, false, true}, V{}, V{0, 1, 2, 3, 4}, true},
        // References: in the whole scene when not local, in the selection when local.
        ConditionCase{C{"PosX", {"a", "OBJ(b[x])+60", "<"}}, V{}, V{0}, true},
        ConditionCase{C{"PosX", {"a", "OBJ(a[x])", ">="}}, V{}, V{0, 2}, true},
        ConditionCase{C{"PosX", {"a", "OBJ(a[x])", ">="}, true}, V{2, 0}, V{2}, true},
        ConditionCase{C{"PosY", {"a", "0", "="}}, V{}, V{0, 2}, true},
        // Unsigned state numbers compare as non-negative integers.
        ConditionCase{C{"Sprite", {"a", "-1", "<"}}, V{}, V{}, false},
        ConditionCase{C{"NumeroAnimation", {"a", "1", "<"}}, V{}, V{0, 2}, true},
        ConditionCase{C{"Direction", {"a", "0", ">"}}, V{}, V{}, false},
        ConditionCase{C{"Plan", {"a", "-1", ">"}}, V{}, V{0, 2}, true},
        ConditionCase{C{"Opacity", {"a", "255", "="}}, V{}, V{0, 2}, true},
        // Each variable of the name is compared and files the candidate once; no variable compares 0.
        ConditionCase{C{"VarObjet", {"a", "v", "<", "3"}}, V{}, V{}, false}, // operator and expression swapped
        ConditionCase{C{"VarObjet", {"a", "v", "3", "<"}}, V{}, V{0, 2}, true},
        ConditionCase{C{"VarObjet", {"a", "v", "0", ">"}}, V{}, V{0, 0}, true},
        ConditionCase{C{"VarObjet", {"a", "v", "3", "<"}, false, true}, V{}, V{1, 3, 4, 0}, true},
        ConditionCase{C{"VarObjetDef", {"a", "v"}}, V{}, V{0}, true},
        ConditionCase{C{"VarObjetDef", {"a", "v"}, false, true}, V{}, V{1, 3, 4, 2}, true},
        ConditionCase{C{"Visible", {"a"}}, V{3}, V{3, 0}, true},
        ConditionCase{C{"Invisible", {"a"}}, V{3}, V{3, 2}, true},
        ConditionCase{C{"Invisible", {"b"}, false, true}, V{}, V{0, 2, 3, 4, 1}, true}));

INSTANTIATE_TEST_SUITE_P(Counts, Conditions,
                         ::testing::Values(
                             // A count that passes adds every candidate; a failed one leaves the selection alone.
                             ConditionCase{C{"NbObjet", {"z", "0", "="}}, V{3}, V{3}, true},
                             ConditionCase{C{"NbObjet", {"a", "3", "="}}, V{3}, V{3}, false},
                             ConditionCase{C{"NbObjet", {"a", "2", "="}}, V{3}, V{3, 0, 2}, true},
                             ConditionCase{C{"NbObjet", {"a", "5", ">"}, false, true}, V{3}, V{1, 3, 4, 0, 2}, true},
                             ConditionCase{C{"NbObjet", {"a", "1", ">"}, false, true}, V{3}, V{1, 3, 4, 0, 2}, false},
                             ConditionCase{C{"NbObjet", {"a", "2", "="}, true}, V{0, 1, 0}, V{1, 0, 0},
                                           true}, // repeats counted
                             ConditionCase{C{"NbObjet", {"a", "2", "=="}}, V{3}, V{3}, false}));

INSTANTIATE_TEST_SUITE_P(SceneValues, Conditions,
                         ::testing::Values(
                             // These leave the selection as it is and negate their value with the flag.
                             ConditionCase{C{"VarScene", {"zz", "0", "="}}, V{3}, V{3}, true},
                             ConditionCase{C{"VarScene", {"zz", "0", "="}, false, true}, V{3}, V{3}, false},
                             ConditionCase{C{"VarSceneDef", {"", "zz"}, false, true}, V{3}, V{3}, true},
                             ConditionCase{C{"VarSceneDef", {"", "zz"}}, V{}, V{}, false},
                             ConditionCase{C{"SourisX", {"105", "="}}, V{3}, V{3}, true},
                             ConditionCase{C{"SourisX", {"105", "="}, false, true}, V{}, V{}, false},
                             ConditionCase{C{"SourisY", {"0", ">"}}, V{}, V{}, false},
                             ConditionCase{C{"CameraX", {"40", "="}}, V{3}, V{3}, true},
                             ConditionCase{C{"CameraY", {"-10", "<"}, false, true}, V{}, V{}, true},
                             ConditionCase{C{"KeyPressed", {"a"}}, V{3}, V{3}, true},
                             ConditionCase{C{"KeyPressed", {"A"}}, V{}, V{}, false},
                             ConditionCase{C{"KeyPressed", {"Count"}}, V{}, V{}, false},
                             ConditionCase{C{"KeyPressed", {"a"}, false, true}, V{}, V{}, false},
                             ConditionCase{C{"KeyPressed", {"b"}, false, true}, V{}, V{}, true},
                             ConditionCase{C{"SourisBouton", {"Left"}}, V{}, V{}, true},
                             ConditionCase{C{"SourisBouton", {"Right"}}, V{}, V{}, false},
                             ConditionCase{C{"SourisBouton", {"left"}, false, true}, V{}, V{}, true},
                             ConditionCase{C{"Egal", {"2+3", "5"}, false, true}, V{3}, V{3}, true},
                             ConditionCase{C{"Egal", {"OBJ(a[x])", "150"}, true}, V{2}, V{2}, true},
                             ConditionCase{C{"Egal", {"1/0", "1/0"}}, V{}, V{}, true}, // the error value equals itself
                             ConditionCase{C{"Toujours", {}, false, true}, V{3}, V{3}, true}));

TEST(ConditionTable, EveryNameIsReachableExactly) {
    const struct {
        const char* name;
        int parameters;
    } names[] = {{"Collision", 2},    {"NumeroAnimation", 3}, {"Sprite", 3},   {"Direction", 3},   {"Egal", 2},
                 {"Toujours", 0},     {"KeyPressed", 1},      {"Timer", 2},    {"VarObjet", 4},    {"VarObjetDef", 2},
                 {"Plan", 3},         {"CameraX", 2},         {"CameraY", 2},  {"SourisX", 2},     {"SourisY", 2},
                 {"SourisBouton", 1}, {"SourisSurObjet", 1},  {"Opacity", 3},  {"Invisible", 1},   {"Visible", 1},
                 {"NbObjet", 3},      {"DepartScene", 0},     {"VarScene", 3}, {"VarSceneDef", 2}, {"PosX", 3},
                 {"PosY", 3}};
    size_t total = 0;
    for (const ConditionTable& t : AllConditionTables())
        total += t.count;
    EXPECT_EQ(total, std::size(names));
    for (const auto& n : names) {
        const ConditionEntry* e = FindCondition(n.name);
        ASSERT_NE(e, nullptr) << n.name;
        EXPECT_EQ(e->name, n.name);
        EXPECT_EQ(e->parameters, n.parameters) << n.name;
    }
    for (const char* other : {"posx", "PosX ", "Pos", "", "Quit"})
        EXPECT_EQ(FindCondition(other), nullptr) << other;
}

// The keys a page played by touch offers controls for: every key a KeyPressed condition names, negated ones
// included, once each, in their first order; no control for names that are no key or for other conditions.
TEST(KeysTested, EveryKeyNameOfTheScenesKeyConditionsOnce) {
    Scene scene;
    scene.events = {evtest::MakeEvent("AND", {C{"KeyPressed", {"Right"}}, C{"SourisBouton", {"Left"}}}, {}),
                    evtest::MakeEvent("OR",
                                      {C{"KeyPressed", {"Space"}, false, true}, C{"KeyPressed", {"A"}},
                                       C{"KeyPressed", {"Count"}}, C{"KeyPressed", {}}},
                                      {}),
                    evtest::MakeEvent("AND", {C{"Egal", {"Left", "1"}}, C{"KeyPressed", {"Right"}}},
                                      {evtest::A{"Quit", {"Escape"}}}),
                    evtest::MakeEvent("AND", {C{"KeyPressed", {"z"}}}, {})};
    EXPECT_EQ(KeysTested(scene), (std::vector<std::string>{"Right", "Space", "z"}));
    EXPECT_TRUE(KeysTested(Scene()).empty());
}

class TimerCondition : public ::testing::Test {
protected:
    void SetUp() override {
        scene.objects.push_back(evtest::MakeObject("a", 50));
        scene.objects.push_back(evtest::MakeObject("a", 150));
        scene.timerNames = {"t"};
        scene.timers = {Clock()};
        time.Advance(100);
        ctx.scene = &scene;
    }
    bool Evaluate(const C& c, std::vector<int>* selection) {
        scene.events = {evtest::MakeEvent("AND", {c}, {})};
        return testsupport::RunCondition(ctx, selection);
    }
    RunContext run; // its time in force for the whole test, from before SetUp
    const RunScope inForce{run};
    GameTime& time = run.time;
    SceneIG scene;
    EventContext ctx;
};

TEST_F(TimerCondition, ElapsedNegatedAndMissing) {
    std::vector<int> none;
    EXPECT_TRUE(Evaluate(C{"Timer", {"100", "t"}}, &none));
    EXPECT_FALSE(Evaluate(C{"Timer", {"100.5", "t"}}, &none));
    EXPECT_TRUE(Evaluate(C{"Timer", {"100.5", "t"}, false, true}, &none));
    EXPECT_FALSE(Evaluate(C{"Timer", {"abc", "t"}}, &none)); // the error value is never reached
    // A timer no reset has created holds, negated or not.
    EXPECT_TRUE(Evaluate(C{"Timer", {"5", "u"}}, &none));
    EXPECT_TRUE(Evaluate(C{"Timer", {"5", "u"}, true, true}, &none));
    EXPECT_TRUE(none.empty());
}

TEST_F(TimerCondition, ReadsReferencesInTheSelectionWhenNotLocal) {
    std::vector<int> second{1}; // x = 150: not reached after 100 s; the first "a" (x = 50) is
    EXPECT_FALSE(Evaluate(C{"Timer", {"OBJ(a[x])", "t"}, false}, &second));
    EXPECT_TRUE(Evaluate(C{"Timer", {"OBJ(a[x])", "t"}, true}, &second));
    EXPECT_EQ(second, std::vector<int>{1});
}

} // namespace
