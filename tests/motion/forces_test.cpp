// Force arithmetic (polar and component forms, the fast length), the sums of an object's forces, their fading,
// the movement step, and faded forces leaving the list.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "model/Object.h"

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

} // namespace
