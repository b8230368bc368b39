// Sprites out of view are not sent to the window, and the picture does not change: screenshots of scenes drawn
// with and without the view test compared pixel for pixel, across the view's edges, with turned and scaled
// sprites and views that zoom in and out. Needs an X display (the test command provides Xvfb).
#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <string>
#include <vector>

#include "platform/sfml/OffscreenWindow.h"
#include "scene/SceneIG.h"
#include "support/Objects.h"
#include "support/Process.h"

namespace {

// Forwards everything to an offscreen window and counts the sprites it is given.
class CountingWindow : public Window {
public:
    explicit CountingWindow(OffscreenWindow& inner) : inner_(inner) {}
    void Create(unsigned w, unsigned h, const std::string& title) override { inner_.Create(w, h, title); }
    unsigned GetWidth() const override { return inner_.GetWidth(); }
    unsigned GetHeight() const override { return inner_.GetHeight(); }
    void SetFramerateLimit(unsigned fps) override { inner_.SetFramerateLimit(fps); }
    bool DrainEvents() override { return inner_.DrainEvents(); }
    const InputState& GetInput() const override { return inner_.GetInput(); }
    void SetBackgroundColor(Color c) override { inner_.SetBackgroundColor(c); }
    void SetView(const View& view) override { inner_.SetView(view); }
    void Draw(const Sprite& sprite) override {
        ++sprites;
        inner_.Draw(sprite);
    }
    void Draw(const Text& text) override { inner_.Draw(text); }
    void Display() override { inner_.Display(); }
    float GetFrameTime() const override { return inner_.GetFrameTime(); }
    void ShowMouseCursor(bool show) override { inner_.ShowMouseCursor(show); }
    void SetCursorPosition(int x, int y) override { inner_.SetCursorPosition(x, y); }

    int sprites = 0;

private:
    OffscreenWindow& inner_;
};

// Objects on a grid that runs well past every view below: plain squares, bars turned by several angles
// (rotating animations), and squares scaled up, down and mirrored.
SceneIG CrowdAroundTheViews(const Image& square, const Image& bar) {
    SceneIG scene;
    const float scales[][2] = {{2.5f, 2.5f}, {0.5f, 1.75f}, {-1.f, 1.f}, {1.3f, -0.6f}};
    int k = 0;
    for (float y = -47.5f; y < 100; y += 6.5f) {
        for (float x = -53.25f; x < 120; x += 7.75f, ++k) {
            switch (k % 3) {
            case 0:
                scene.objects.push_back(ShowingImage(square, x, y));
                break;
            case 1:
                scene.objects.push_back(ShowingImage(bar, x, y));
                scene.objects.back().animations.Edit()[0].typeNormal = false;
                scene.objects.back().direc = static_cast<unsigned>(k % 7); // 0 to 6 radians
                break;
            default:
                scene.objects.push_back(ShowingImage(square, x, y));
                scene.objects.back().animations.Edit()[0].sprites[0][0].SetScale(scales[k % 4][0], scales[k % 4][1]);
                break;
            }
            scene.objects.back().plan = k % 5;
        }
    }
    return scene;
}

// One frame as the frame loop draws it, with or without leaving out what the view cannot show.
std::string Screenshot(SceneIG& scene, const FloatRect& rect, bool cull, int* sent) {
    OffscreenWindow offscreen(true, 1.0 / 60, {});
    CountingWindow window(offscreen);
    window.Create(64, 48, "");
    window.SetBackgroundColor(Color(10, 20, 30, 255));
    const View view(rect);
    window.SetView(view);
    std::vector<PlanObjet> order;
    scene.OrdreAffichageObjets(order);
    for (const PlanObjet& entry : order) {
        Object& o = scene.objects[static_cast<size_t>(entry.objectIndex)];
        o.PreAffichage();
        if (cull)
            o.Afficher(window, VisibleRect(view.GetRect()));
        else
            o.Afficher(window);
    }
    window.Display();
    *sent = window.sprites;
    const std::string path = MakeTempDir() + (cull ? "/culled.png" : "/all.png");
    if (!offscreen.SaveScreenshot(path))
        return {};
    return path;
}

TEST(Culling, PictureIsTheSameWithAndWithoutTheViewTest) {
    if (!std::getenv("DISPLAY"))
        GTEST_SKIP() << "needs an X display (the test command runs the suite under xvfb-run)";
    Image square, bar;
    square.Create(6, 6, Color(250, 40, 40));
    for (unsigned i = 0; i < 6; ++i)
        square.SetPixel(i, 5 - i, Color(40, 250, 40));
    bar.Create(17, 3, Color(60, 60, 250));
    bar.SetPixel(16, 1, Color(255, 255, 0));

    const FloatRect views[] = {
        {0, 0, 64, 48},                  // the window's own view
        {-13.5f, -7.25f, 50.5f, 40.75f}, // fractional edges
        {31, 22, 95, 70},                // towards the bottom right of the grid
        {-20, -10, 108, 86},             // zoomed out: two world units a pixel
        {10.3f, 9.7f, 42.3f, 33.7f},     // zoomed in: half a unit a pixel
    };
    for (const FloatRect& rect : views) {
        SCOPED_TRACE("view " + std::to_string(rect.left) + " " + std::to_string(rect.top) + " " +
                     std::to_string(rect.right) + " " + std::to_string(rect.bottom));
        SceneIG scene = CrowdAroundTheViews(square, bar);
        int all = 0, culled = 0;
        const std::string full = Screenshot(scene, rect, false, &all);
        const std::string part = Screenshot(scene, rect, true, &culled);
        ASSERT_FALSE(full.empty());
        ASSERT_FALSE(part.empty());
        Image a, b;
        ASSERT_TRUE(a.LoadFromFile(full));
        ASSERT_TRUE(b.LoadFromFile(part));
        ASSERT_EQ(a.GetWidth(), b.GetWidth());
        ASSERT_EQ(a.GetHeight(), b.GetHeight());
        int differing = 0, drawn = 0;
        for (unsigned y = 0; y < a.GetHeight(); ++y)
            for (unsigned x = 0; x < a.GetWidth(); ++x) {
                differing += !(a.GetPixel(x, y) == b.GetPixel(x, y));
                drawn += !(a.GetPixel(x, y) == Color(10, 20, 30, 255));
            }
        EXPECT_EQ(differing, 0);
        EXPECT_GT(drawn, 200); // the picture shows sprites, so the comparison means something
        EXPECT_EQ(all, static_cast<int>(scene.objects.size()));
        EXPECT_LT(culled, all); // part of the grid lies outside every view
        EXPECT_GT(culled, 0);
    }
}

// Where the line falls: sprites are left out only when their box, after turning and scaling, misses the view.
TEST(Culling, OnlySpritesCertainlyOutOfViewAreLeftOut) {
    Image square;
    square.Create(10, 10, Color(255, 255, 255));
    const VisibleRect view(FloatRect{0, 0, 100, 80});
    struct Case {
        const char* what;
        float x, y, scaleX, scaleY, degrees, centre;
        bool shown;
    };
    const Case cases[] = {
        {"inside", 40, 40, 1, 1, 0, 0, true},
        {"touching the left edge from outside", -10, 40, 1, 1, 0, 0, true},
        {"one unit left of the left edge", -11, 40, 1, 1, 0, 0, true},
        {"far to the left", -30, 40, 1, 1, 0, 0, false},
        {"far to the right", 130, 40, 1, 1, 0, 0, false},
        {"far above", 40, -30, 1, 1, 0, 0, false},
        {"far below", 40, 110, 1, 1, 0, 0, false},
        {"left, but scaled back into view", -30, 40, 3, 1, 0, 0, true},
        {"left, mirrored away from the view", -5, 40, -2, 1, 0, 0, false},
        {"right, mirrored back into view", 105, 40, -2, 1, 0, 0, true},
        {"above, turned down into view about its corner", 40, -5, 1, 1, -90, 0, true},
        {"above, turned away from the view", 40, -5, 1, 1, 90, 0, false},
        {"corner diagonal, turned 45 degrees about its middle", -8, -8, 1, 1, 45, 5, true},
        {"corner diagonal, too far even turned", -14, -14, 1, 1, 45, 5, false},
        {"not a number", std::nanf(""), 40, 1, 1, 0, 0, true},
    };
    for (const Case& c : cases) {
        Sprite s(&square);
        s.SetCenter(c.centre, c.centre);
        s.SetPosition(c.x + c.centre, c.y + c.centre);
        s.SetScale(c.scaleX, c.scaleY);
        s.SetRotation(c.degrees);
        EXPECT_EQ(s.MayShowIn(view), c.shown) << c.what;
    }
}

} // namespace
