// The pixel-exact collision test: touching by one column, sub-pixel gaps, transparent overlaps, the opacity
// applied at drawing, rotating animations and positions that are not finite.
#include <gtest/gtest.h>

#include <limits>
#include <memory>

#include "model/Object.h"
#include "motion/Collisions.h"
#include "support/Objects.h"

namespace {

class Collisions : public ::testing::Test {
protected:
    void SetUp() override {
        opaque_.Create(32, 32, Color(255, 0, 0, 255));
        small_.Create(16, 24, Color(0, 255, 0, 255));
        // Opaque but for a transparent band of columns 8 to 23.
        holes_.Create(32, 32, Color(0, 0, 255, 255));
        for (unsigned x = 8; x < 24; ++x)
            for (unsigned y = 0; y < 32; ++y)
                holes_.SetPixel(x, y, Color(0, 0, 255, 0));
        faint_.Create(4, 4, Color(9, 9, 9, 128));
    }

    // An object showing one image, prepared for drawing as the frame loop does before events see it.
    static Object At(const Image& image, float x, float y, int opacity = 255) {
        Object o = ShowingImage(image, x, y);
        o.opacity = opacity;
        o.PreAffichage();
        return o;
    }

    Image opaque_, small_, holes_, faint_;
};

TEST_F(Collisions, BoxesAndPixels) {
    struct Case {
        const char* what;
        const Image* a;
        float ax, ay;
        const Image* b;
        float bx, by;
        bool collide;
    };
    const float nan = std::numeric_limits<float>::quiet_NaN();
    const float inf = std::numeric_limits<float>::infinity();
    const Case cases[] = {
        {"one column in common", &opaque_, 0, 0, &opaque_, 31, 0, true},
        {"side by side", &opaque_, 0, 0, &opaque_, 32, 0, false},
        {"half a pixel in common", &opaque_, 0, 0, &opaque_, 31.5f, 0, false},
        {"half a pixel in common, vertically", &opaque_, 0, 0, &opaque_, 0, 31.5f, false},
        {"fractional positions overlapping", &opaque_, 0.25f, 0.75f, &opaque_, 30.5f, -30, true},
        {"one corner pixel", &opaque_, 0, 0, &opaque_, -31, -31, true},
        {"only over the transparent band", &holes_, 0, 0, &small_, 8, 4, false},
        {"only over the transparent band, reversed", &small_, 8, 4, &holes_, 0, 0, false},
        {"reaching an opaque column", &holes_, 0, 0, &small_, 9, 4, true},
        {"far apart", &opaque_, 0, 0, &opaque_, 500, -900, false},
        {"not a number", &opaque_, nan, 0, &opaque_, 0, 0, false},
        {"infinitely far", &opaque_, 0, 0, &opaque_, -inf, 0, false},
        {"both infinite", &opaque_, inf, inf, &opaque_, inf, inf, false},
        {"large coordinates", &opaque_, 3e9f, 3e9f, &opaque_, 3e9f, 3e9f, false}, // swallowed widths
        {"millions", &opaque_, 4e6f, -4e6f, &opaque_, 4e6f + 16, -4e6f + 16, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const Object a = At(*c.a, c.ax, c.ay);
        const Object b = At(*c.b, c.bx, c.by);
        EXPECT_EQ(CheckCollision(&a, &b), c.collide);
        EXPECT_EQ(CheckCollision(&b, &a), c.collide);
    }
}

TEST_F(Collisions, OpacityAppliedAtDrawingCounts) {
    struct Case {
        const Image* image;
        int opacity;
        bool collide;
    };
    const Case cases[] = {
        {&opaque_, 255, true},  {&opaque_, 1, true}, {&opaque_, 0, false},
        {&opaque_, 256, false}, {&faint_, 1, false}, {&faint_, 2, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.opacity);
        const Object a = At(*c.image, 0, 0, c.opacity);
        const Object b = At(opaque_, 2, 2);
        EXPECT_EQ(CheckCollision(&a, &b), c.collide);
    }
    // Before an object is first prepared its sprite is untinted; the opacity counts once applied.
    Object late = At(opaque_, 0, 0);
    late.opacity = 0;
    const Object other = At(opaque_, 5, 5);
    EXPECT_TRUE(CheckCollision(&late, &other));
    late.PreAffichage();
    EXPECT_FALSE(CheckCollision(&late, &other));
}

TEST_F(Collisions, RotatingAnimationCollidesWithTheSpriteItDraws) {
    Object spinner = At(opaque_, 0, 0);
    spinner.animations.Edit()[0].typeNormal = false;
    spinner.direc = 45; // an angle: no sprite list of that number exists
    spinner.PreAffichage();
    const Object other = At(opaque_, 20, 20);
    EXPECT_TRUE(CheckCollision(&spinner, &other));

    // An object with nothing to show has no size and touches nothing.
    Object empty;
    EXPECT_FALSE(CheckCollision(&empty, &other));
}

} // namespace
