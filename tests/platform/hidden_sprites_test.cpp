// Sprites wholly hidden by opaque sprites drawn after them are left out of the drawing: the picture must be
// exactly the one with every sprite drawn. Compared pixel for pixel (alpha included) on a dense pile of sprites:
// opaque images, images with transparent or half-transparent pixels, regions of a sheet, turned, scaled,
// mirrored, half-transparent tints, fractional places, through a view at the target's own scale and through a
// zoomed, shifted one. Needs an X display (the test command provides Xvfb).
#include <gtest/gtest.h>

#include <cstdlib>
#include <string>
#include <vector>

#include "platform/Image.h"
#include "platform/sfml/OffscreenWindow.h"
#include "platform/sfml/SfmlRender.h"
#include "support/Process.h"

namespace {

constexpr unsigned kW = 96, kH = 72;

// Colours that change from texel to texel, so that a texel taken for its neighbour shows; `alpha` gives each
// texel's opacity.
template <typename Alpha> Image Pattern(unsigned w, unsigned h, Alpha alpha) {
    Image image;
    image.Create(w, h, Color(0, 0, 0, 255));
    for (unsigned y = 0; y < h; ++y)
        for (unsigned x = 0; x < w; ++x)
            image.SetPixel(x, y,
                           Color(static_cast<uint8_t>(x * 37 + y * 5), static_cast<uint8_t>(y * 29 + 3),
                                 static_cast<uint8_t>(255 - x * 11), static_cast<uint8_t>(alpha(x, y))));
    return image;
}

struct Pile {
    Image opaque = Pattern(12, 10, [](unsigned, unsigned) { return 255; });
    // Transparent along a diagonal: opaque in two triangles only.
    Image diagonal = Pattern(16, 16, [](unsigned x, unsigned y) { return x == y ? 0 : 255; });
    // An opaque middle in a half-transparent frame.
    Image framed =
        Pattern(14, 12, [](unsigned x, unsigned y) { return x < 2 || y < 3 || x > 11 || y > 9 ? 120 : 255; });
    // A sheet: its left half opaque, its right half with holes.
    Image sheet = Pattern(20, 8, [](unsigned x, unsigned y) { return x < 10 || (x + y) % 2 ? 255 : 0; });
    std::vector<Sprite> sprites;

    Pile() {
        const Image* images[] = {&opaque, &diagonal, &framed, &sheet, &sheet};
        unsigned s = 2024;
        auto next = [&s](unsigned n) {
            s = s * 1103515245u + 12345u;
            return ((s >> 8) & 0xFFFF) % n;
        };
        for (int i = 0; i < 400; ++i) {
            const int kind = static_cast<int>(next(5));
            Sprite sprite(images[kind]);
            if (kind == 3)
                sprite.SetSubRect(IntRect{0, 0, 10, 8});
            if (kind == 4)
                sprite.SetSubRect(IntRect{10, 0, 10, 8});
            // Mostly whole and quarter pixels, some anywhere.
            const float x = static_cast<float>(next(100)) - 6 + (next(4) == 0 ? next(1000) / 1000.f : next(4) / 4.f);
            const float y = static_cast<float>(next(76)) - 6 + (next(4) == 0 ? next(1000) / 1000.f : next(4) / 4.f);
            sprite.SetPosition(x, y);
            switch (next(8)) {
            case 0:
                sprite.SetRotation(static_cast<float>(next(360)));
                break;
            case 1:
                sprite.SetScale(1.5f + next(3) * 0.25f, 0.75f + next(3) * 0.5f);
                break;
            case 2:
                sprite.SetScale(-1, 1); // mirrored
                break;
            case 3:
                sprite.SetScale(1, -2.5f); // upside down, stretched
                break;
            case 4:
                sprite.SetRotation(90);
                break;
            default:
                break;
            }
            const int tint = static_cast<int>(next(6));
            if (tint == 0)
                sprite.SetColor(Color(255, 255, 255, static_cast<uint8_t>(100 + next(155)))); // see-through
            else if (tint == 1)
                sprite.SetColor(Color(static_cast<uint8_t>(next(256)), 200, 90)); // opaque tint
            sprites.push_back(sprite);
        }
    }
};

sf::Image Drawn(const Pile& pile, const FloatRect& view, bool cullHidden) {
    sfml_render::CullHiddenSprites(cullHidden);
    OffscreenWindow window(true, 1.0 / 60, {});
    window.Create(kW, kH, "");
    window.SetBackgroundColor(Color(40, 60, 80, 200));
    window.SetView(View(view));
    for (const Sprite& s : pile.sprites)
        window.Draw(s);
    window.Display();
    sfml_render::CullHiddenSprites(true);
    const std::string path = MakeTempDir() + "/pile.png";
    sf::Image picture;
    if (window.SaveScreenshot(path))
        picture.loadFromFile(path);
    return picture;
}

TEST(HiddenSprites, LeavingThemOutKeepsThePictureExactly) {
    if (!std::getenv("DISPLAY"))
        GTEST_SKIP() << "needs an X display (the test command runs the suite under xvfb-run)";
    const Pile pile;
    const struct {
        const char* name;
        FloatRect view;
    } views[] = {
        {"the target's own scale", FloatRect{0, 0, float(kW), float(kH)}},
        {"zoomed and shifted", FloatRect{3.3f, -2.6f, 3.3f + 61.7f, -2.6f + 47.1f}},
    };
    for (const auto& v : views) {
        SCOPED_TRACE(v.name);
        const sf::Image every = Drawn(pile, v.view, false);
        const uint64_t before = sfml_render::HiddenSpritesLeftOut();
        const sf::Image culled = Drawn(pile, v.view, true);
        EXPECT_GT(sfml_render::HiddenSpritesLeftOut() - before, 50u); // the pile does hide sprites
        ASSERT_EQ(every.getSize(), culled.getSize());
        ASSERT_EQ(every.getSize().x, kW);
        int differing = 0;
        for (unsigned y = 0; y < kH; ++y)
            for (unsigned x = 0; x < kW; ++x)
                differing += every.getPixel(x, y) != culled.getPixel(x, y);
        EXPECT_EQ(differing, 0);
    }
}

} // namespace
