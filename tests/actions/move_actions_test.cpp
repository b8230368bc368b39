// Movement actions: forces added by components, by angle and length and towards a target (values and
// fading), and the contact responses "Rebondir" and "Ecarter".
#include <cmath>
#include <list>

#include "actions/ActionTestSupport.h"

namespace {

class MoveActions : public acttest::ActionScene {
protected:
    // An object showing one image of the given size.
    int AddSized(const std::string& nom, float x, float y, unsigned w, unsigned h) {
        images_.emplace_back();
        images_.back().Create(w, h, Color(255, 255, 255));
        const int i = Add(nom, x, y);
        Obj(i).animations = {Animation(0)};
        Obj(i).AddSprite(Sprite(&images_.back()), 0, 0);
        return i;
    }

private:
    std::list<Image> images_; // stable addresses for the sprites
};

TEST_F(MoveActions, AddForceXYGivesEveryDesignatedObjectTheSameForce) {
    Add("a");
    Add("b");
    Add("a");
    // Evaluated once per execution: both objects draw the same random component.
    Run("AddForceXY", {"a", "VAL(random[1000000])", "4", "1"});
    ASSERT_EQ(Obj(0).forces.size(), 1u);
    ASSERT_EQ(Obj(2).forces.size(), 1u);
    EXPECT_TRUE(Obj(1).forces.empty());
    EXPECT_EQ(Obj(0).forces[0].x, Obj(2).forces[0].x);

    scene.objects.clear();
    Add("a");
    Run("AddForceXY", {"a", "3", "4", "1"});
    const Force& f = Obj(0).forces.at(0);
    EXPECT_NEAR(f.longueur, 5, 5e-5);
    EXPECT_FLOAT_EQ(f.persistence, 1);
    for (int frame = 0; frame < 10; ++frame)
        Obj(0).UpdateForce(0.1f);
    EXPECT_NEAR(Obj(0).TotalForceLongueur(), 5, 5e-5); // persistence 1 never fades
}

TEST_F(MoveActions, AddForceALBuildsComponentsFromTheAngle) {
    Add("a");
    Run("AddForceAL", {"a", "90", "50", "0.5"});
    const Force& f = Obj(0).forces.at(0);
    EXPECT_NEAR(f.x, 0, 1e-4);
    EXPECT_NEAR(f.y, 50, 1e-4);
    Obj(0).UpdateForce(0.1f);
    EXPECT_NEAR(Obj(0).forces[0].longueur, 50 * 0.95, 1e-4);
}

TEST_F(MoveActions, AddForceVersAimsAtTheTargetWithPiAs314) {
    struct Case {
        float tx, ty;
        double angle;
    };
    const Case cases[] = {
        {200, 100, 0},                      // straight to the right
        {100, 300, 90 * 3.14159265 / 3.14}, // straight below: 90.0456
        {100, 100, 0},                      // on the object itself
        {0, 100, 180 * 3.14159265 / 3.14},  // to the left
        {100, 0, -90 * 3.14159265 / 3.14},  // above
    };
    for (const Case& c : cases) {
        scene.objects.clear();
        Add("a", 100, 100);
        Add("t", c.tx, c.ty);
        Run("AddForceVers", {"a", "t", "10", "0"});
        ASSERT_EQ(Obj(0).forces.size(), 1u);
        EXPECT_NEAR(Obj(0).forces[0].angle, c.angle, 1e-4) << c.tx << "," << c.ty;
        EXPECT_FLOAT_EQ(Obj(0).forces[0].longueur, 10);
    }
    Run("AddForceVers", {"a", "nobody", "10", "0"});
    EXPECT_EQ(Obj(0).forces.size(), 1u);

    // Local: the target is the selection's first object of that name.
    scene.objects.clear();
    Add("a", 0, 0);
    Add("t", 0, 50);
    Add("t", 50, 0);
    selection = {0, 2, 1};
    RunLoc("AddForceVers", {"a", "t", "10", "0"});
    EXPECT_NEAR(Obj(0).forces.at(0).angle, 0, 1e-6);
}

TEST_F(MoveActions, RebondirTurnsTheResultantAwayForOneFrame) {
    Add("A", 100, 100);
    Add("B", 150, 50);
    Run("Rebondir", {"A", "B"});
    EXPECT_FLOAT_EQ(Obj(0).force.x, -10);
    EXPECT_FLOAT_EQ(Obj(0).force.y, 10);
    EXPECT_NEAR(Obj(0).force.longueur, std::sqrt(200.0), 1e-4);
    Obj(0).UpdateForce(1.f / 60);
    EXPECT_EQ(Obj(0).TotalForceX(), 0);
    EXPECT_EQ(Obj(0).TotalForceY(), 0);
    EXPECT_FLOAT_EQ(Obj(1).force.x, 0); // B never changes
}

TEST_F(MoveActions, RebondirCancelsOtherForcesAndLeavesASetAxis) {
    Add("A", 100, 100);
    Add("B", 100, 150); // B.x == A.x: +10 on x
    Obj(0).forces.push_back(Force{});
    Obj(0).forces[0].x = 30;
    Obj(0).forces[0].y = 5;
    Obj(0).force.x = 2; // already moving on x: left alone
    Run("Rebondir", {"A", "B"});
    EXPECT_FLOAT_EQ(Obj(0).force.x, 2);
    EXPECT_FLOAT_EQ(Obj(0).force.y, -10 - 5);
    EXPECT_FLOAT_EQ(Obj(0).TotalForceY(), -10);

    // A second other object finds both axes set and changes nothing.
    Add("B", 0, 0);
    Run("Rebondir", {"A", "B"});
    EXPECT_FLOAT_EQ(Obj(0).force.x, 2);
    EXPECT_FLOAT_EQ(Obj(0).force.y, -15);
}

TEST_F(MoveActions, EcarterMovesOnlyTheDesignatedObject) {
    struct Case {
        const char* what;
        float ax, ay;
        float bx, by;
        float wantX, wantY;
    };
    // A is 32 x 32, B is 60 x 40.
    const Case cases[] = {
        {"left of B, truncated edges", 10.7f, 0, 40.2f, 0, 8, 0},
        {"inside B horizontally", 60, 0, 40, 0, 60, 0},
        {"past B's right edge", 90, 0, 40, 0, 100, 0},
        {"above B", 0, 5, 0, 20, 0, -12},
        {"below B's bottom", 0, 50, 0, 20, 0, 60},
        {"far away is brought next to B", -500, 900, 0, 20, -32, 60},
    };
    for (const Case& c : cases) {
        scene.objects.clear();
        AddSized("A", c.ax, c.ay, 32, 32);
        AddSized("B", c.bx, c.by, 60, 40);
        Run("Ecarter", {"A", "B"});
        EXPECT_FLOAT_EQ(Obj(0).x, c.wantX) << c.what;
        EXPECT_FLOAT_EQ(Obj(0).y, c.wantY) << c.what;
        EXPECT_FLOAT_EQ(Obj(1).x, c.bx) << c.what;
        EXPECT_FLOAT_EQ(Obj(1).y, c.by) << c.what;
    }
}

TEST_F(MoveActions, EcarterSkipsItselfAndTakesOthersInTurn) {
    AddSized("A", 10, 0, 32, 32);
    AddSized("A", 100, 0, 32, 32);
    // Each A against the other A: the first moves left of the second (x 68), then the second is compared
    // with the first's new place (68..100) and moves to its right edge.
    Run("Ecarter", {"A", "A"});
    EXPECT_FLOAT_EQ(Obj(0).x, 68);
    EXPECT_FLOAT_EQ(Obj(1).x, 100);
}

} // namespace
