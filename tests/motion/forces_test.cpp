// Force arithmetic (polar and component forms, the fast length), the sums of an object's forces, their fading,
// the movement step, faded forces leaving the list, and the frame's motion of many objects.
#include <gtest/gtest.h>

#include <climits>
#include <cmath>
#include <cstdio>
#include <functional>
#include <limits>
#include <string>
#include <vector>

#include "model/Object.h"
#include "motion/ObjectForces.h"

namespace {

Force FromComponents(float x, float y, float persistence) {
    Force f;
    f.x = x;
    f.y = y;
    f.persistence = persistence;
    f.CalculAL();
    return f;
}

// One object's share of a drawn frame, as the frame loop does it (the drawing left out).
void MoveStep(Object& o, float dt) {
    o.x += o.TotalForceX() * dt;
    o.y += o.TotalForceY() * dt;
    o.UpdateForce(dt);
}

TEST(Force, AngleAndLengthFromComponents) {
    struct Case {
        float x, y;
        float angle, length;
    };
    // Lengths as the bit-pattern inverse square root with two Newton steps gives them, a few millionths short.
    const Case cases[] = {
        {100, 0, 0, 99.99959564208984f},
        {0, 10, 90, 9.999959f},
        {-10, 0, 180, 9.999959f},
        {0, -10, -90, 9.999959f},
        {3, 4, 53.130102f, 4.999981880187988f},
        {1, 1, 45, 1.4142132997512817f},
        {0, 0, 0, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.x << ", " << c.y);
        Force f;
        f.x = c.x;
        f.y = c.y;
        f.CalculAL();
        EXPECT_NEAR(f.angle, c.angle, 1e-4);
        EXPECT_NEAR(f.longueur, c.length, 2e-6 * c.length);
        EXPECT_NE(std::isnan(f.longueur), true);
    }
    Force exact;
    exact.x = 3;
    exact.y = 4;
    exact.CalculAL();
    EXPECT_EQ(exact.longueur, 4.999981880187988f);
}

TEST(Force, ComponentsFromAngleAndLengthUseTheShortPi) {
    Force f;
    f.angle = 90;
    f.longueur = 10;
    f.CalculXY();
    // cos(90 x 3.14159265 / 180) is not 0: 1.7949e-9.
    EXPECT_FLOAT_EQ(f.x, 1.794896675733071e-08f);
    EXPECT_EQ(f.y, 10.f);
    f.angle = 180;
    f.CalculXY();
    EXPECT_EQ(f.x, -10.f);
    EXPECT_NEAR(f.y, 3.5897931e-08f, 1e-14);
}

TEST(Force, SumsAddEveryForceAndTheObjectsOwn) {
    Object o;
    EXPECT_EQ(o.TotalForceX(), 0.f);
    EXPECT_EQ(o.TotalForceY(), 0.f);
    EXPECT_EQ(o.TotalForceLongueur(), 0.f);
    EXPECT_EQ(o.TotalForceAngle(), 0.f);

    o.forces.push_back(FromComponents(1.5f, 2, 1));
    o.forces.push_back(FromComponents(-0.5f, 1, 1));
    o.force = FromComponents(2, 0, 1);
    EXPECT_EQ(o.TotalForceX(), 3.f);
    EXPECT_EQ(o.TotalForceY(), 3.f);
    EXPECT_NEAR(o.TotalForceLongueur(), 4.2426407f, 2e-5);
    EXPECT_NEAR(o.TotalForceAngle(), 45.f, 1e-4);

    // The sum is formed in double precision: 1e8 + 1 - 1e8 keeps its 1 (in floats it would be lost).
    Object big;
    big.forces.push_back(FromComponents(1e8f, 0, 1));
    big.forces.push_back(FromComponents(1, 0, 1));
    big.force = FromComponents(-1e8f, 0, 1);
    EXPECT_EQ(big.TotalForceX(), 1.f);
}

TEST(Force, FadingFollowsPersistenceUnclamped) {
    struct Case {
        const char* what;
        float persistence;
        float frame;
        int frames;
        float expectedLength;
    };
    const Case cases[] = {
        {"never fades", 1, 0.1f, 10, 100},
        {"x 0.95 a frame", 0.5f, 0.1f, 3, 100 * 0.95f * 0.95f * 0.95f},
        {"a long frame reverses it", 0.5f, 3, 1, -50},
        {"below 0 reverses it faster", -1, 1, 1, -100},
        {"above 1 grows", 2, 0.5f, 1, 150},
        {"0 is gone at once", 0, 0.001f, 1, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Object o;
        o.force.angle = 0;
        o.force.longueur = 100;
        o.force.persistence = c.persistence;
        o.force.CalculXY();
        for (int i = 0; i < c.frames; ++i)
            o.UpdateForce(c.frame);
        EXPECT_NEAR(o.force.longueur, c.expectedLength, 1e-3);
        EXPECT_NEAR(o.force.x, c.expectedLength, 1e-3);
        EXPECT_EQ(o.force.angle, 0.f);
    }
}

TEST(Force, MovementStepMovesBeforeFading) {
    Object o;
    o.forces.push_back(FromComponents(100, 0, 1));
    o.forces.push_back(FromComponents(0, 50, 0)); // for one frame only
    MoveStep(o, 0.1f);
    EXPECT_NEAR(o.x, 10, 1e-5);
    EXPECT_NEAR(o.y, 5, 1e-5);
    MoveStep(o, 0.1f);
    EXPECT_NEAR(o.x, 20, 1e-4);
    EXPECT_NEAR(o.y, 5, 1e-5);
    // Rebuilt from its polar form, the lasting force is 100 to within a few millionths.
    EXPECT_NEAR(o.TotalForceX(), 100, 1e-3);
}

TEST(Force, FadedForcesLeaveTheListButUnsettledOnesStay) {
    // An action adding a one-frame force every frame: the list does not grow.
    Object o;
    for (int frame = 0; frame < 1000; ++frame) {
        o.forces.push_back(FromComponents(60, 0, 0));
        MoveStep(o, 1.f / 60);
    }
    EXPECT_LE(o.forces.size(), 1u);
    EXPECT_NEAR(o.x, 1000, 0.1);

    // A zero force whose persistence is not finite turns into NaN at its next fading; it must stay for that.
    Object odd;
    odd.forces.push_back(FromComponents(0, 0, std::numeric_limits<float>::infinity()));
    odd.UpdateForce(0.1f);
    ASSERT_EQ(odd.forces.size(), 1u);
    EXPECT_TRUE(std::isnan(odd.TotalForceX()));
    // Nor does a one-frame force whose angle is not finite fade to zero components: it stays, not a number.
    Object unaimed;
    Force aimless;
    aimless.angle = std::numeric_limits<float>::infinity();
    aimless.longueur = 5;
    aimless.CalculXY();
    unaimed.forces.push_back(aimless);
    unaimed.UpdateForce(0.1f);
    ASSERT_EQ(unaimed.forces.size(), 1u);
    EXPECT_TRUE(std::isnan(unaimed.TotalForceX()));

    // ClearForce leaves nothing that moves the object.
    Object cleared;
    cleared.force = FromComponents(5, 5, 1);
    cleared.forces.push_back(FromComponents(7, 0, 1));
    EXPECT_TRUE(cleared.ClearForce());
    EXPECT_EQ(cleared.TotalForceX(), 0.f);
    EXPECT_EQ(cleared.TotalForceY(), 0.f);
    EXPECT_EQ(cleared.force.persistence, 0.f);
}

// An object's position and forces, floats as their exact values (NaNs of any sign alike).
std::string Motion(const Object& o) {
    const auto force = [](const Force& f) {
        char text[160];
        std::snprintf(text, sizeof text, "(%a %a %a %a %a)", f.x, f.y, f.persistence, f.angle, f.longueur);
        return std::string(text);
    };
    char text[64];
    std::snprintf(text, sizeof text, "%a %a ", o.x, o.y);
    std::string out = text + force(o.force);
    for (const Force& f : o.forces)
        out += " " + force(f);
    return out;
}

TEST(Force, TheFramesMotionOfManyObjectsIsEachOnesStepBitForBit) {
    const float inf = std::numeric_limits<float>::infinity();
    Force turned; // persistence 0 with an angle: fades to zero components of the angle's signs
    turned.angle = 135;
    turned.longueur = 3;
    turned.CalculXY();
    Force aimless; // an angle that is not a number of degrees
    aimless.angle = inf;
    aimless.longueur = 5;
    aimless.CalculXY();
    Force negativeZero; // persistence -0: gone like 0
    negativeZero.persistence = -0.f;
    negativeZero.x = 4;
    const std::vector<std::function<void(Object&)>> setups = {
        [](Object&) {},
        [](Object& o) { o.forces = {FromComponents(60, -30, 0)}; },
        [](Object& o) {
            o.forces = {FromComponents(60, -30, 0), FromComponents(1, 2, 0)};
        },
        [](Object& o) {
            o.forces = {FromComponents(1e30f, 0, 1), FromComponents(1, 1, 0), FromComponents(-1e30f, 0, 0)};
        },
        [](Object& o) {
            o.forces = {FromComponents(5, 5, 0), FromComponents(7, -1, 0.5f), FromComponents(2, 0, 0)};
        },
        [&](Object& o) {
            o.forces = {turned, FromComponents(3, 3, 1)};
        },
        [&](Object& o) {
            o.forces = {aimless, FromComponents(1, 0, 0)};
        },
        [&](Object& o) { o.forces = {FromComponents(0, 0, inf)}; },
        [&](Object& o) { o.forces = {negativeZero}; },
        [&](Object& o) { o.force = turned; },
        [](Object& o) { o.force = FromComponents(10, 0, 0.5f); },
        [](Object& o) {
            o.force = FromComponents(-2, 8, 1);
            o.forces = {FromComponents(1, 1, 0)};
        },
        [](Object& o) { // the own force comes last: first, it would be lost in the list's large terms
            o.force = FromComponents(1, 1, 1);
            o.forces = {FromComponents(1e18f, -1e18f, 1), FromComponents(-1e18f, 1e18f, 0)};
        },
        [&](Object& o) {
            o.force = negativeZero;
            o.x = -0.f;
        },
    };
    std::vector<Object> objects;
    for (const auto& setup : setups) {
        Object o;
        o.x = 3.25f;
        o.y = -7.5f;
        setup(o);
        objects.push_back(o);
    }
    std::vector<Object> alone = objects;
    for (int frame = 0; frame < 4; ++frame) {
        const float dt = frame == 2 ? 0.25f : 1.f / 60;
        MoveAndFadeObjects(objects, dt);
        for (Object& o : alone)
            MoveStep(o, dt);
        for (size_t i = 0; i < objects.size(); ++i)
            EXPECT_EQ(Motion(objects[i]), Motion(alone[i])) << "object " << i << ", frame " << frame;
        // What the events add between two frames.
        for (size_t i = 0; i < objects.size(); ++i) {
            const Force pushed = FromComponents(static_cast<float>(i) - 4, 2, i % 3 == 0 ? 1.f : 0.f);
            objects[i].forces.push_back(pushed);
            alone[i].forces.push_back(pushed);
        }
    }
}

TEST(MoveAndFadeObjects, TellsWhetherTheObjectsStandInPlanOrder) {
    const struct {
        std::vector<int> plans;
        bool inOrder;
    } cases[] = {
        {{}, true},
        {{3}, true},
        {{1, 1, 2}, true},
        {{-4, 0, 7, 7}, true},
        {{2, 1}, false},
        {{0, 5, 5, -1}, false},
        {{5, 0, 5}, false},
        {{INT_MIN, INT_MAX}, true},
        {{INT_MAX, INT_MIN}, false},
    };
    for (const auto& c : cases) {
        std::vector<Object> objects(c.plans.size());
        for (size_t i = 0; i < c.plans.size(); ++i)
            objects[i].plan = c.plans[i];
        EXPECT_EQ(MoveAndFadeObjects(objects, 1.f / 60), c.inOrder) << testing::PrintToString(c.plans);
    }
}

} // namespace
