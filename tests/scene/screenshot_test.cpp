// Objects drawn on the offscreen window, read back from a screenshot: plan order, opacity, invisibility and a
// rotating animation turned about its middle. Needs an X display (the test command provides Xvfb).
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

Object Showing(const Image& image, float x, float y, int plan) {
    Object o = ShowingImage(image, x, y);
    o.plan = plan;
    return o;
}

// The frame loop's drawing of a frame, without forces.
void DrawScene(SceneIG& scene, Window& window) {
    std::vector<PlanObjet> order;
    scene.OrdreAffichageObjets(order);
    for (const PlanObjet& entry : order) {
        Object& o = scene.objects[static_cast<size_t>(entry.objectIndex)];
        o.PreAffichage();
        o.Afficher(window);
    }
    window.Display();
}

TEST(Screenshot, ObjectsAreDrawnInPlanOrderWithTheirOpacityAndRotation) {
    if (!std::getenv("DISPLAY"))
        GTEST_SKIP() << "needs an X display (the test command runs the suite under xvfb-run)";
    Image red, green, white, bar;
    red.Create(8, 8, Color(255, 0, 0));
    green.Create(8, 8, Color(0, 255, 0));
    white.Create(8, 8, Color(255, 255, 255));
    bar.Create(20, 2, Color(0, 0, 255));

    SceneIG scene;
    scene.objects.push_back(Showing(red, 4, 4, 1));
    scene.objects.push_back(Showing(green, 8, 8, 0)); // drawn first, under red
    scene.objects.push_back(Showing(white, 30, 4, 0));
    scene.objects.back().opacity = 256; // taken modulo 256: fully transparent
    scene.objects.push_back(Showing(white, 40, 4, 0));
    scene.objects.back().opacity = 128;
    scene.objects.push_back(Showing(white, 50, 4, 0));
    scene.objects.back().invisible = true;
    scene.objects.push_back(Showing(bar, 20, 29, 0)); // middle at (30, 30)
    scene.objects.back().animations.Edit()[0].typeNormal = false;
    scene.objects.back().direc = 1; // about 57.3 degrees

    OffscreenWindow window(true, 1.0 / 60, {});
    window.Create(64, 48, "");
    window.SetBackgroundColor(Color(0, 0, 0, 255));
    window.SetView(View(FloatRect{0, 0, 64, 48}));
    DrawScene(scene, window);
    const std::string path = MakeTempDir() + "/frame.png";
    ASSERT_TRUE(window.SaveScreenshot(path));
    Image shot;
    ASSERT_TRUE(shot.LoadFromFile(path));
    ASSERT_EQ(shot.GetWidth(), 64u);

    EXPECT_EQ(shot.GetPixel(5, 5), Color(255, 0, 0));
    EXPECT_EQ(shot.GetPixel(10, 10), Color(255, 0, 0)); // red over green
    EXPECT_EQ(shot.GetPixel(14, 14), Color(0, 255, 0));
    EXPECT_EQ(shot.GetPixel(3, 3), Color(0, 0, 0));
    EXPECT_EQ(shot.GetPixel(33, 7), Color(0, 0, 0));
    const Color half = shot.GetPixel(43, 7);
    EXPECT_NEAR(half.r, 128, 2);
    EXPECT_EQ(shot.GetPixel(53, 7), Color(0, 0, 0));

    // Turned by 1 radian counter-clockwise on screen about its middle: its right end goes up. The pixels
    // looked at hold the points 6 pixels from the middle along the turned bar and along its mirror image.
    const unsigned px = static_cast<unsigned>(std::floor(30 + 6 * std::cos(1.0)));
    const unsigned up = static_cast<unsigned>(std::floor(30 - 6 * std::sin(1.0)));
    const unsigned down = static_cast<unsigned>(std::floor(30 + 6 * std::sin(1.0)));
    EXPECT_EQ(shot.GetPixel(px, up), Color(0, 0, 255));
    EXPECT_EQ(shot.GetPixel(px, down), Color(0, 0, 0));
    EXPECT_EQ(shot.GetPixel(37, 30), Color(0, 0, 0)); // not where the unturned bar lay
}

} // namespace
