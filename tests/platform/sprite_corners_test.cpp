// The corners a sprite computes for culling and for the vertex buffer are the ones SFML's own transform gives,
// bit for bit, whatever the origin, scale and rotation.
#include <gtest/gtest.h>

#include <SFML/Graphics/Transformable.hpp>

#include "platform/Sprite.h"

namespace {

// Sets the same origin, position, scale and rotation on a Sprite and an sf::Transformable for each
// mix of angle, scale and place, then compares the four corners exactly, with no tolerance.
TEST(SpriteCorners, SameAsTheRenderTransform) {
    Image image;
    image.Create(13, 7, Color(255, 255, 255));
    // SFML wraps rotation into 0 to 360, so the large and negative angles test that too: 725.5,
    // negated below, becomes -5.5 and then 354.5.
    const float angles[] = {0.f, -0.f, 90.f, -90.f, 57.29578f, 360.f, 725.5f, -1e-3f, 1e7f, 180.f};
    // Negative factors mirror the image; the zero one collapses its width, so left and right
    // corners coincide.
    const float scales[][2] = {{1, 1}, {2.5f, 0.5f}, {-1, 1}, {1, -3}, {0, 1}, {1e-3f, 7}};
    const float places[][4] = {{0, 0, 0, 0}, {10.5f, -3.25f, 6.5f, 3.5f}, {1e6f, -1e6f, 0.1f, 0.3f}};
    for (float angle : angles)
        for (const auto& scale : scales)
            for (const auto& place : places) {
                Sprite s(&image);
                s.SetPosition(place[0], place[1]);
                s.SetCenter(place[2], place[3]);
                s.SetScale(scale[0], scale[1]);
                s.SetRotation(angle);
                sf::Transformable t;
                t.setOrigin(place[2], place[3]);
                t.setPosition(place[0], place[1]);
                t.setScale(scale[0], scale[1]);
                // The two classes turn in opposite directions for the same sign, hence the
                // negation.
                t.setRotation(-angle);
                const sf::Transform& m = t.getTransform();
                float xs[4], ys[4];
                s.GetCorners(xs, ys);
                // Order matters: top left, top right, bottom right, bottom left of the
                // untransformed 13 by 7 image.
                const sf::Vector2f expected[4] = {m.transformPoint(0, 0), m.transformPoint(13, 0),
                                                  m.transformPoint(13, 7), m.transformPoint(0, 7)};
                for (int i = 0; i < 4; ++i) {
                    EXPECT_EQ(xs[i], expected[i].x) << "angle " << angle << " corner " << i;
                    EXPECT_EQ(ys[i], expected[i].y) << "angle " << angle << " corner " << i;
                }
            }
}

} // namespace
