// Object actions: designation (local with repeats, or every object of the name), per-object evaluation,
// the float and int conversions, opacity operators, creation, deletion with index shifting, duplication.
#include <climits>
#include <cmath>

#include "actions/ActionTestSupport.h"
#include "events/EventTables.h"

namespace {

class ObjectActions : public acttest::ActionScene {
protected:
    // b, b, a (x 10), b, a (x 20)
    void MakeRow() {
        Add("b");
        Add("b");
        Add("a", 10);
        Add("b");
        Add("a", 20);
    }
};

// The expression reads the first "a" of its list, so each evaluation sees the previous object's new x.
TEST_F(ObjectActions, MettreXEvaluatesOncePerDesignatedObjectInOrder) {
    MakeRow();
    selection = {4, 2, 4};
    RunLoc("MettreX", {"a", "OBJ(a[x])+1"});
    // Local: list [4, 2, 4]; "a" in the list is object 4: 20+1 -> x4, then 21+1 -> x2, then 21+1 -> x4.
    EXPECT_FLOAT_EQ(Obj(4).x, 22);
    EXPECT_FLOAT_EQ(Obj(2).x, 22);
    EXPECT_EQ(selection, (std::vector<int>{4, 2, 4}));

    Obj(2).x = 10;
    Obj(4).x = 20;
    Run("MettreX", {"a", "OBJ(a[x])+1"});
    // Whole scene, index order; "a" without a list is object 2: 10+1 -> x2, then 11+1 -> x4.
    EXPECT_FLOAT_EQ(Obj(2).x, 11);
    EXPECT_FLOAT_EQ(Obj(4).x, 12);
    EXPECT_FLOAT_EQ(Obj(0).x, 0); // other names untouched
}

TEST_F(ObjectActions, LocalActionWithAnEmptySelectionDoesNothing) {
    MakeRow();
    RunLoc("MettreY", {"a", "5"});
    EXPECT_FLOAT_EQ(Obj(2).y, 0);
    EXPECT_FLOAT_EQ(Obj(4).y, 0);
}

TEST_F(ObjectActions, ValuesConvertToFieldsByTheSharedRules) {
    struct Case {
        const char* action;
        const char* value;
        double expected; // the field read back
    };
    const Case cases[] = {
        {"ChangePlan", "2.9", 2},
        {"ChangePlan", "-2.9", -2},
        {"ChangePlan", "(", INT_MIN},          // the error value in an int field
        {"ChangePlan", "3000000000", INT_MIN}, // beyond the int range
        {"MettreX", "2.5", 2.5},
        {"MettreX", "(", HUGE_VAL}, // the error value in a float field
        {"MettreY", "-0.25", -0.25},
    };
    for (const Case& c : cases) {
        scene.objects.clear();
        Add("a");
        Run(c.action, {"a", c.value});
        const std::string name = c.action;
        const double got = name == "ChangePlan" ? Obj(0).plan : name == "MettreX" ? Obj(0).x : Obj(0).y;
        EXPECT_EQ(got, c.expected) << c.action << " " << c.value;
    }
}

TEST_F(ObjectActions, OpacityOperatorsThenClamp) {
    struct Case {
        int start;
        const char* value;
        const char* op;
        int expected;
    };
    const Case cases[] = {
        {200, "100", "+", 255}, {200, "300", "-", 0}, {200, "(", "=", 0},   {100, "2", "*", 200},
        {100, "3", "/", 33},    {-100, "3", "/", 0},  {100, "-7", "/", 0},  {100, "0.5", "/", 100},
        {300, "0", "/", 255},   {100, "9", "%", 100}, {300, "9", "%", 255}, {-5, "9", "", 0},
        {100, "(", "-", 255},   {100, "(", "*", 0},   {100, "(", "/", 0},   {7, "2.9", "=", 2},
    };
    for (const Case& c : cases) {
        scene.objects.clear();
        Add("a");
        Obj(0).opacity = c.start;
        Run("Opacity", {"a", c.value, c.op});
        EXPECT_EQ(Obj(0).opacity, c.expected) << c.start << " " << c.op << " " << c.value;
    }
}

TEST_F(ObjectActions, CacheAndMontre) {
    MakeRow();
    selection = {4};
    RunLoc("Cache", {"a"});
    EXPECT_TRUE(Obj(4).invisible);
    EXPECT_FALSE(Obj(2).invisible);
    Run("Cache", {"a"});
    EXPECT_TRUE(Obj(2).invisible);
    Run("Montre", {"a"});
    EXPECT_FALSE(Obj(2).invisible);
    EXPECT_FALSE(Obj(4).invisible);
}

TEST_F(ObjectActions, CreateCopiesTheDefinitionAndJoinsTheSelection) {
    Object def = evtest::MakeObject("bullet", 0, 0);
    def.plan = 7;
    def.opacity = 99;
    def.variables.noms = {"v"};
    def.variables.valeurs = {3};
    scene.objectDefinitions = {evtest::MakeObject("other", 0), def};
    Add("x");

    Run("Create", {"bullet", "10", "20"});
    Run("Create", {"bullet", "30", "OBJ(bullet[x])+1"}); // y sees the first bullet (lowest index), x 10
    ASSERT_EQ(scene.objects.size(), 3u);
    EXPECT_EQ(selection, (std::vector<int>{1, 2})); // appended whatever the loc flag
    EXPECT_FLOAT_EQ(Obj(1).x, 10);
    EXPECT_FLOAT_EQ(Obj(1).y, 20);
    EXPECT_FLOAT_EQ(Obj(2).x, 30);
    EXPECT_FLOAT_EQ(Obj(2).y, 11);
    EXPECT_EQ(Obj(2).plan, 7);
    EXPECT_EQ(Obj(2).opacity, 99);
    EXPECT_EQ(Obj(2).variables.valeurs, (std::vector<float>{3}));

    // A later local action of the event reaches both new objects.
    RunLoc("MettreX", {"bullet", "5"});
    EXPECT_FLOAT_EQ(Obj(1).x, 5);
    EXPECT_FLOAT_EQ(Obj(2).x, 5);

    Run("Create", {"nothing", "1", "1"}); // no definition bears the name
    EXPECT_EQ(scene.objects.size(), 3u);
    EXPECT_EQ(selection.size(), 2u);
}

TEST_F(ObjectActions, DeleteShiftsTheSelectionDown) {
    // 0 b, 1 A, 2 b, 3 A, 4 b, 5 A, 6 c
    for (const char* n : {"b", "A", "b", "A", "b", "A", "c"})
        Add(n);
    selection = {1, 3, 5, 6};
    RunLoc("Delete", {"A"});
    ASSERT_EQ(scene.objects.size(), 4u);
    EXPECT_EQ(selection, (std::vector<int>{3}));
    EXPECT_EQ(Obj(3).nom, "c");
    EXPECT_TRUE(LogLines().empty());
}

TEST_F(ObjectActions, DeleteRemovesARepeatedIndexOnce) {
    for (const char* n : {"A", "A", "b"})
        Add(n, 0);
    Obj(1).x = 1;
    selection = {2, 0, 0, 2};
    RunLoc("Delete", {"A"});
    ASSERT_EQ(scene.objects.size(), 2u);
    EXPECT_FLOAT_EQ(Obj(0).x, 1); // the second A survived
    EXPECT_EQ(Obj(1).nom, "b");
    EXPECT_EQ(selection, (std::vector<int>{1, 1}));

    Run("Delete", {"A"});
    EXPECT_EQ(scene.objects.size(), 1u);
    EXPECT_EQ(selection, (std::vector<int>{0, 0}));
}

TEST_F(ObjectActions, DeleteKeepsTheOrderAndTheNameLookupsOfTheObjectsLeft) {
    // Objects of three names interleaved, each with its own x; deleting one name, then another, by name
    // lookups that must see the objects' new places.
    const char* names[] = {"A", "b", "A", "c", "b", "A", "c", "b"};
    for (int i = 0; i < 8; ++i)
        Add(names[i], static_cast<float>(i));
    selection = {7, 0, 3, 5, 4};
    RunLoc("Delete", {"b"});
    auto xs = [this] {
        std::vector<float> out;
        for (size_t i = 0; i < scene.objects.size(); ++i)
            out.push_back(Obj(static_cast<int>(i)).x);
        return out;
    };
    EXPECT_EQ(xs(), (std::vector<float>{0, 1, 2, 3, 5, 6})); // only the selected b went
    EXPECT_EQ(selection, (std::vector<int>{0, 3, 4}));
    Run("Delete", {"b"});
    EXPECT_EQ(xs(), (std::vector<float>{0, 2, 3, 5, 6}));
    Run("MettreY", {"c", "7"});
    Run("Delete", {"A"});
    EXPECT_EQ(xs(), (std::vector<float>{3, 6}));
    EXPECT_FLOAT_EQ(Obj(0).y, 7);
    EXPECT_FLOAT_EQ(Obj(1).y, 7);
    Run("Delete", {"c"});
    EXPECT_TRUE(scene.objects.empty());
    EXPECT_TRUE(LogLines().empty());
}

TEST_F(ObjectActions, DeleteCatchesABrokenSelectionAndLogs) {
    Add("A");
    Add("b");
    // An index outside the scene, after one of an object that would go (0) or of another name (1): the lookup of
    // the designated objects fails on it, so nothing is removed and the selection stays as it was.
    for (const std::vector<int>& broken : {std::vector<int>{1, 9}, std::vector<int>{0, 9}, std::vector<int>{0, -1}}) {
        log.str("");
        selection = broken;
        RunLoc("Delete", {"A"});
        EXPECT_EQ(scene.objects.size(), 2u);
        EXPECT_EQ(selection, broken);
        EXPECT_EQ(LogLines(), (std::vector<std::string>{"Suppression d'objet : Erreur de suppression d'objet !"}));
    }

    // Without an object name the call does not run, as in a frame: nothing is removed and nothing is logged.
    log.str("");
    selection = {0};
    Run("Delete", {});
    EXPECT_EQ(scene.objects.size(), 2u);
    EXPECT_EQ(LogLines(), std::vector<std::string>{});
}

TEST_F(ObjectActions, DuplicateCopiesEachDesignatedObjectOnce) {
    Add("b");
    Add("A", 3, 4);
    Obj(1).forces.push_back(Force{});
    Obj(1).forces.back().x = 5;
    Obj(1).plan = -2;
    Obj(1).variables.noms = {"hp"};
    Obj(1).variables.valeurs = {8};
    Run("Duplicate", {"A"});
    ASSERT_EQ(scene.objects.size(), 3u);
    EXPECT_EQ(selection, (std::vector<int>{2}));
    EXPECT_EQ(Obj(2).nom, "A");
    EXPECT_FLOAT_EQ(Obj(2).x, 3);
    EXPECT_FLOAT_EQ(Obj(2).y, 4);
    EXPECT_EQ(Obj(2).plan, -2);
    ASSERT_EQ(Obj(2).forces.size(), 1u);
    EXPECT_FLOAT_EQ(Obj(2).forces[0].x, 5);
    EXPECT_EQ(Obj(2).variables.valeurs, (std::vector<float>{8}));

    Run("Duplicate", {"A"}); // two A now: each copied once, four in all
    EXPECT_EQ(scene.objects.size(), 5u);
    EXPECT_EQ(selection, (std::vector<int>{2, 3, 4}));
}

TEST_F(ObjectActions, ChangeAnimationDirectionAndSpriteReachTheObject) {
    Image image;
    image.Create(4, 4, Color(1, 2, 3));
    Add("a");
    Object& o = Obj(0);
    o.animations = {Animation(1), Animation(1)};
    for (unsigned a = 0; a < 2; ++a)
        for (unsigned d = 0; d < 2; ++d)
            for (int s = 0; s < 3; ++s)
                o.AddSprite(Sprite(&image), static_cast<int>(a), static_cast<int>(d));
    Run("ChangeAnimation", {"a", "1.7"});
    Run("ChangeDirection", {"a", "1"});
    Run("ChangeSprite", {"a", "2"});
    EXPECT_EQ(o.anim, 1u);
    EXPECT_EQ(o.direc, 1u);
    EXPECT_EQ(o.sprite, 2u);
}

} // namespace
