// A frame drawn exactly like the one before is not drawn again. Whatever the change from one frame to the next
// (a sprite moved by a quarter pixel, another image at the same place, the background, the view, a text), the
// picture after each display equals the same frame drawn on a fresh window; and frames that repeat the last
// one are indeed not drawn. Needs an X display (the test command provides Xvfb).
#include <gtest/gtest.h>

#include <cstdlib>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "platform/Image.h"
#include "platform/sfml/OffscreenWindow.h"
#include "support/Process.h"

namespace {

constexpr unsigned kW = 48, kH = 36;

struct Placed {
    const Image* image;
    float x, y;
    Color tint;
};

struct FrameSpec {
    Color background{10, 20, 30, 255};
    FloatRect view{0, 0, static_cast<float>(kW), static_cast<float>(kH)};
    std::vector<Placed> sprites;
    std::vector<Text> texts;
};

void DrawFrame(OffscreenWindow& window, const FrameSpec& f) {
    window.SetBackgroundColor(f.background);
    window.SetView(View(f.view));
    for (const Placed& p : f.sprites) {
        Sprite s(p.image);
        s.SetPosition(p.x, p.y);
        s.SetColor(p.tint);
        window.Draw(s);
    }
    for (const Text& t : f.texts)
        window.Draw(t);
    window.Display();
}

Image Picture(const OffscreenWindow& window) {
    const std::string path = MakeTempDir() + "/frame.png";
    Image image;
    if (window.SaveScreenshot(path))
        image.LoadFromFile(path);
    return image;
}

// The frame drawn alone on a window of its own: what the live window must show.
Image Reference(const FrameSpec& f) {
    OffscreenWindow fresh(true, 1.0 / 60, {});
    fresh.Create(kW, kH, "");
    DrawFrame(fresh, f);
    return Picture(fresh);
}

int DifferingPixels(const Image& a, const Image& b) {
    if (a.GetWidth() != b.GetWidth() || a.GetHeight() != b.GetHeight() || a.GetWidth() == 0)
        return -1;
    int n = 0;
    for (unsigned y = 0; y < a.GetHeight(); ++y)
        for (unsigned x = 0; x < a.GetWidth(); ++x)
            n += !(a.GetPixel(x, y) == b.GetPixel(x, y));
    return n;
}

Image Filled(unsigned w, unsigned h, Color c) {
    Image image;
    image.Create(w, h, c);
    image.SetPixel(0, 0, Color(0, 0, 0, 0));
    return image;
}

TEST(FrameReuse, EachPictureIsTheFramesOwnAndRepeatedFramesAreNotDrawn) {
    if (!std::getenv("DISPLAY"))
        GTEST_SKIP() << "needs an X display (the test command runs the suite under xvfb-run)";
    const Image red = Filled(8, 8, Color(220, 40, 40)), green = Filled(8, 8, Color(40, 220, 40));
    Text score;
    score.str = "12";
    score.x = 20;
    score.y = 10;
    score.size = 14;
    score.color = Color(255, 255, 0, 255);
    FrameSpec f;
    f.sprites = {{&red, 3, 4, Color()}, {&green, 10, 4, Color()}, {&red, 30, 20, Color()}};
    f.texts = {score};

    struct Step {
        const char* what;
        std::function<void(FrameSpec&)> change;
        bool drawn;
    };
    const Step steps[] = {
        {"the first frame", [](FrameSpec&) {}, true},
        {"the same frame again", [](FrameSpec&) {}, false},
        {"a sprite moved by a quarter pixel", [](FrameSpec& s) { s.sprites[2].x += 0.25f; }, true},
        {"unchanged after the move", [](FrameSpec&) {}, false},
        {"another image at the same place", [&green](FrameSpec& s) { s.sprites[0].image = &green; }, true},
        {"a sprite tinted", [](FrameSpec& s) { s.sprites[1].tint = Color(255, 255, 255, 100); }, true},
        {"two sprites swapped in the drawing order",
         [](FrameSpec& s) { std::swap(s.sprites[0], s.sprites[1]); }, true},
        {"the background", [](FrameSpec& s) { s.background = Color(90, 20, 30, 255); }, true},
        {"the view moved by one pixel", [](FrameSpec& s) { s.view = {1, 0, kW + 1.f, kH}; }, true},
        {"the text's words", [](FrameSpec& s) { s.texts[0].str = "13"; }, true},
        {"the text's colour", [](FrameSpec& s) { s.texts[0].color = Color(0, 255, 255, 255); }, true},
        {"the text's place", [](FrameSpec& s) { s.texts[0].y += 1; }, true},
        {"a sprite removed", [](FrameSpec& s) { s.sprites.pop_back(); }, true},
        {"the text removed", [](FrameSpec& s) { s.texts.clear(); }, true},
        {"nothing at all drawn", [](FrameSpec& s) { s.sprites.clear(); }, true},
        {"nothing again", [](FrameSpec&) {}, false},
    };
    OffscreenWindow window(true, 1.0 / 60, {});
    window.Create(kW, kH, "");
    for (const Step& step : steps) {
        SCOPED_TRACE(step.what);
        step.change(f);
        const long before = window.DrawnFrames();
        DrawFrame(window, f);
        EXPECT_EQ(window.DrawnFrames() - before, step.drawn ? 1 : 0);
        EXPECT_EQ(DifferingPixels(Picture(window), Reference(f)), 0);
    }

    // A window made anew (as on a change of game) draws its first frame, even one like the last.
    window.Create(kW, kH, "");
    const long before = window.DrawnFrames();
    DrawFrame(window, f);
    EXPECT_EQ(window.DrawnFrames() - before, 1);
}

// An image replaced in place (a game reloaded): the new texture may be made at the very address of the freed
// one, with the sprites unchanged. The new picture must still be drawn with the new image.
TEST(FrameReuse, AnImageReplacedInPlaceIsDrawnAnew) {
    if (!std::getenv("DISPLAY"))
        GTEST_SKIP() << "needs an X display (the test command runs the suite under xvfb-run)";
    OffscreenWindow window(true, 1.0 / 60, {});
    window.Create(kW, kH, "");
    Image current;
    FrameSpec f;
    f.sprites = {{&current, 5, 5, Color()}};
    for (int round = 0; round < 6; ++round) {
        SCOPED_TRACE("round " + std::to_string(round));
        Image next = Filled(8, 8, round % 2 ? Color(40, 40, 220) : Color(220, 220, 40));
        current = std::move(next); // the old texture goes just before the new one is made
        DrawFrame(window, f);
        EXPECT_EQ(DifferingPixels(Picture(window), Reference(f)), 0);
    }
}

} // namespace
