// Images with no transparent pixel, drawn untinted or with an opaque tint, are drawn without blending: the
// picture must be exactly the one blending gives. Compared pixel for pixel (alpha included) with every sprite
// drawn blended by plain SFML, over a background and over each other, turned, scaled, mirrored, tinted, and
// mixed with images that have transparent pixels. Needs an X display (the test command provides Xvfb).
#include <gtest/gtest.h>

#include <SFML/Graphics/RenderTexture.hpp>
#include <SFML/Graphics/Texture.hpp>
#include <SFML/Graphics/VertexArray.hpp>

#include <cstdlib>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "platform/Image.h"
#include "platform/sfml/OffscreenWindow.h"
#include "support/Process.h"

namespace {

constexpr unsigned kW = 96, kH = 72;

Image Gradient(unsigned w, unsigned h, bool withHoles) {
    Image image;
    image.Create(w, h, Color(0, 0, 0, 255));
    for (unsigned y = 0; y < h; ++y)
        for (unsigned x = 0; x < w; ++x)
            image.SetPixel(x, y,
                           Color(static_cast<uint8_t>(x * 17), static_cast<uint8_t>(y * 23),
                                 static_cast<uint8_t>(255 - x * 9), withHoles && (x + y) % 3 == 0 ? 90 : 255));
    return image;
}

// Every sprite drawn on its own with SFML's default blending.
sf::Image Blended(const std::vector<Sprite>& sprites, Color background) {
    sf::RenderTexture target;
    if (!target.create(kW, kH))
        return {};
    target.clear(sf::Color(background.r, background.g, background.b, background.a));
    std::map<const Image*, std::unique_ptr<sf::Texture>> textures;
    for (const Sprite& s : sprites) {
        std::unique_ptr<sf::Texture>& t = textures[s.GetImage()];
        if (!t) {
            t = std::make_unique<sf::Texture>();
            t->create(s.GetImage()->GetWidth(), s.GetImage()->GetHeight());
            t->update(s.GetImage()->GetPixelsPtr());
        }
        float xs[4], ys[4];
        s.GetCorners(xs, ys);
        const IntRect& r = s.GetSubRect();
        const float u[4] = {float(r.left), float(r.left + r.width), float(r.left + r.width), float(r.left)};
        const float v[4] = {float(r.top), float(r.top), float(r.top + r.height), float(r.top + r.height)};
        const Color c = s.GetColor();
        sf::VertexArray quad(sf::Triangles);
        for (int i : {0, 1, 2, 0, 2, 3})
            quad.append(sf::Vertex({xs[i], ys[i]}, sf::Color(c.r, c.g, c.b, c.a), {u[i], v[i]}));
        target.draw(quad, sf::RenderStates(t.get()));
    }
    target.display();
    return target.getTexture().copyToImage();
}

TEST(SpriteBlending, OpaqueImagesDrawnWithoutBlendingGiveTheBlendedPicture) {
    if (!std::getenv("DISPLAY"))
        GTEST_SKIP() << "needs an X display (the test command runs the suite under xvfb-run)";
    const Image opaque = Gradient(14, 10, false), holes = Gradient(12, 12, true);
    struct Place {
        const Image* image;
        float x, y, sx, sy, degrees;
        Color tint;
    };
    const Place places[] = {
        {&opaque, 2, 3, 1, 1, 0, Color()},                      // plain
        {&opaque, 8.5f, 6.25f, 2.5f, 1.5f, 0, Color()},         // scaled, fractional, over the first
        {&holes, 10, 10, 2, 2, 0, Color()},                     // transparent pixels over opaque ones
        {&opaque, 30, 25, 1.7f, 2.3f, 30, Color()},             // turned
        {&opaque, 60, 10, -1.5f, 1, 0, Color(200, 100, 50)},    // mirrored, opaque tint
        {&opaque, 40, 30, 2, 2, 0, Color(255, 255, 255, 128)},  // half-transparent tint: blended
        {&opaque, 45, 35, 1, 1, -72, Color(30, 240, 90)},       // turned, tinted, over the half-transparent one
        {&holes, 70, 40, 1.3f, 0.7f, 15, Color(255, 0, 0, 255)}, // holes, tinted
        {&opaque, 75, 45, 1, 1, 0, Color()},                    // over the holes
    };
    std::vector<Sprite> sprites;
    for (const Place& p : places) {
        Sprite s(p.image);
        s.SetPosition(p.x, p.y);
        s.SetScale(p.sx, p.sy);
        s.SetRotation(p.degrees);
        s.SetColor(p.tint);
        sprites.push_back(s);
    }
    const Color background(40, 60, 80, 200);

    OffscreenWindow window(true, 1.0 / 60, {});
    window.Create(kW, kH, "");
    window.SetBackgroundColor(background);
    window.SetView(View(FloatRect{0, 0, float(kW), float(kH)}));
    for (const Sprite& s : sprites)
        window.Draw(s);
    window.Display();
    const std::string path = MakeTempDir() + "/ours.png";
    ASSERT_TRUE(window.SaveScreenshot(path));
    sf::Image ours;
    ASSERT_TRUE(ours.loadFromFile(path));
    const sf::Image blended = Blended(sprites, background);
    ASSERT_EQ(ours.getSize(), blended.getSize());
    int differing = 0, covered = 0;
    for (unsigned y = 0; y < kH; ++y)
        for (unsigned x = 0; x < kW; ++x) {
            differing += ours.getPixel(x, y) != blended.getPixel(x, y);
            covered += blended.getPixel(x, y) != sf::Color(40, 60, 80, 200);
        }
    EXPECT_EQ(differing, 0);
    EXPECT_GT(covered, 1000); // the sprites are there to compare
}

} // namespace
