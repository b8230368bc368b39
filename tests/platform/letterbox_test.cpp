// The letterbox arithmetic: where the picture goes, and window points to game points and back.
#include <gtest/gtest.h>

#include <array>

#include "platform/Letterbox.h"

namespace {

struct FitCase {
    unsigned gameW, gameH, windowW, windowH;
    bool integer;
    PictureRect want;
};

TEST(Letterbox, PictureFitsWithTheGamesAspectCentred) {
    const FitCase cases[] = {
        {640, 480, 640, 480, false, {0, 0, 640, 480}},    // the game's own size: the whole window
        {640, 480, 1280, 720, false, {160, 0, 960, 720}}, // full screen 16:9: bars left and right
        {640, 480, 800, 300, false, {200, 0, 400, 300}},  // a wide resize
        {640, 480, 640, 1000, false, {0, 260, 640, 480}}, // a tall one: bars above and below
        {320, 240, 1920, 1080, false, {240, 0, 1440, 1080}},
        {801, 600, 1280, 720, false, {159, 0, 961, 720}},  // odd sizes round to the nearest pixel
        {640, 480, 320, 240, false, {0, 0, 320, 240}},     // smaller than the game: scaled down
        {320, 240, 1280, 720, true, {160, 0, 960, 720}},   // whole factor 3
        {320, 200, 1280, 720, true, {160, 60, 960, 600}},  // whole factor 3, not the 3.6 that would fit
        {640, 480, 1280, 720, true, {320, 120, 640, 480}}, // factor 1.5 fits, so whole factor 1
        {640, 480, 320, 240, true, {0, 0, 320, 240}},      // not even 1 fits: fitted fraction
        {640, 480, 0, 480, false, {0, 0, 0, 0}},           // a minimised window shows nothing
    };
    for (const FitCase& c : cases) {
        const PictureRect r = FitPicture(c.gameW, c.gameH, c.windowW, c.windowH, c.integer);
        EXPECT_EQ((std::array<int, 4>{r.left, r.top, r.width, r.height}),
                  (std::array<int, 4>{c.want.left, c.want.top, c.want.width, c.want.height}))
            << c.gameW << "x" << c.gameH << " in " << c.windowW << "x" << c.windowH << (c.integer ? " integer" : "");
    }
}

TEST(Letterbox, AtTheGamesOwnSizeEveryPointIsUnchanged) {
    const PictureRect r = FitPicture(801, 601, 801, 601, false);
    for (int x = 0; x < 801; ++x)
        for (int y : {0, 1, 300, 600}) {
            const GamePoint g = WindowToGame(r, 801, 601, x, y);
            ASSERT_TRUE(g.inside);
            ASSERT_EQ(g.x, x);
            ASSERT_EQ(g.y, y);
            const WindowPoint w = GameToWindow(r, 801, 601, x, y);
            ASSERT_EQ(w.x, x);
            ASSERT_EQ(w.y, y);
        }
}

TEST(Letterbox, ScaledPointsLandOnTheGamePixelTheyShowAndComeBack) {
    // 640x480 full screen on 1280x720: 1.5 window pixels per game pixel, 160-pixel bars.
    const PictureRect r = FitPicture(640, 480, 1280, 720, false);
    const GamePoint button = WindowToGame(r, 640, 480, 640, 435);
    EXPECT_TRUE(button.inside);
    EXPECT_EQ(button.x, 320);
    EXPECT_EQ(button.y, 290);
    EXPECT_EQ(WindowToGame(r, 640, 480, 160, 0).x, 0);
    EXPECT_EQ(WindowToGame(r, 640, 480, 1119, 719).x, 639);
    EXPECT_EQ(WindowToGame(r, 640, 480, 1119, 719).y, 479);
    // Game to window and back gives the same game pixel, at every scale of at least 1.
    for (const auto& [ww, wh] : {std::pair{1280u, 720u}, {1920u, 1080u}, {1000u, 1000u}, {641u, 481u}}) {
        const PictureRect s = FitPicture(640, 480, ww, wh, false);
        for (int x = 0; x < 640; ++x) {
            const int y = (x * 7) % 480;
            const WindowPoint w = GameToWindow(s, 640, 480, x, y);
            const GamePoint back = WindowToGame(s, 640, 480, w.x, w.y);
            ASSERT_TRUE(back.inside) << ww << "x" << wh << " " << x;
            ASSERT_EQ(back.x, x) << ww << "x" << wh;
            ASSERT_EQ(back.y, y) << ww << "x" << wh;
        }
    }
    // The centre CentreSouris asks for, game (320, 240), is the screen's centre pixel.
    const WindowPoint centre = GameToWindow(r, 640, 480, 320, 240);
    EXPECT_EQ(centre.x, 640);
    EXPECT_EQ(centre.y, 360);
}

TEST(Letterbox, PointsInTheBarsClampToThePicturesEdge) {
    const PictureRect r = FitPicture(640, 480, 1280, 720, false);
    struct Case {
        int wx, wy, gx, gy;
    };
    const Case cases[] = {
        {0, 0, 0, 0},          {159, 360, 0, 240}, {1120, 360, 639, 240},
        {1279, 719, 639, 479}, {-50, -50, 0, 0},   {5000, 100, 639, 67},
    };
    for (const Case& c : cases) {
        const GamePoint g = WindowToGame(r, 640, 480, c.wx, c.wy);
        EXPECT_FALSE(g.inside) << c.wx << "," << c.wy;
        EXPECT_EQ(g.x, c.gx) << c.wx << "," << c.wy;
        EXPECT_EQ(g.y, c.gy) << c.wx << "," << c.wy;
    }
    // Bars above and below.
    const PictureRect tall = FitPicture(640, 480, 640, 1000, false);
    EXPECT_FALSE(WindowToGame(tall, 640, 480, 100, 259).inside);
    EXPECT_TRUE(WindowToGame(tall, 640, 480, 100, 260).inside);
    EXPECT_EQ(WindowToGame(tall, 640, 480, 100, 260).y, 0);
    EXPECT_FALSE(WindowToGame(tall, 640, 480, 100, 740).inside);
}

} // namespace
