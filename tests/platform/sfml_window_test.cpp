// The real window's picture at the game's own size: the same pixels as drawing straight into a render window
// (how the player drew before the picture was letterboxed), and F12's file holds that picture.
#include <gtest/gtest.h>

#include <SFML/Graphics/RenderWindow.hpp>

#include <sys/stat.h>
#include <unistd.h>

#include <cstdlib>
#include <sstream>

#include "base/Log.h"
#include "platform/Image.h"
#include "platform/sfml/SfmlRender.h"
#include "platform/sfml/SfmlWindow.h"
#include "platform/View.h"
#include "support/FullDisk.h"
#include "support/Process.h"
#include "support/TestDisplay.h"

namespace {

// A size no other test's window has on the suite's shared X display: windows are found by their size.
constexpr unsigned kW = 312, kH = 236;

// A frame with what can go wrong in a copy of the picture: rotation, scaling, fractional positions, a tint
// with transparency, a sub-rectangle, texts with accented letters, and a camera moved off the origin.
struct Frame {
    Image image;
    std::vector<Sprite> sprites;
    std::vector<Text> texts;
    View view{FloatRect{-20.f, -10.f, 300.f, 230.f}};
    Color background{30, 30, 60, 255};

    Frame() {
        image.Create(24, 16, Color(0, 0, 0, 0));
        for (unsigned y = 0; y < 16; ++y)
            for (unsigned x = 0; x < 24; ++x)
                image.SetPixel(x, y,
                               Color(static_cast<uint8_t>(x * 10), static_cast<uint8_t>(y * 15), 200,
                                     static_cast<uint8_t>(x < 12 ? 255 : 120)));
        Sprite plain(&image);
        plain.SetPosition(10, 10);
        Sprite turned(&image);
        turned.SetPosition(100.5f, 60.25f);
        turned.SetScale(1.7f, 2.3f);
        turned.SetRotation(30);
        Sprite tinted(&image);
        tinted.SetPosition(200, 150);
        tinted.SetColor(Color(255, 128, 64, 128));
        Sprite part(&image);
        part.SetSubRect(IntRect{4, 2, 10, 8});
        part.SetPosition(250, 30);
        sprites = {plain, turned, tinted, part};
        Text a;
        a.str = "Ludovant \xE9\xE0\xE7";
        a.x = 5;
        a.y = 190;
        a.size = 22;
        a.color = Color(255, 230, 120, 255);
        Text b = a;
        b.str = "Score : 10";
        b.x = 180.5f;
        b.y = 5;
        b.size = 13;
        texts = {a, b};
    }
};

void DrawDirect(sf::RenderWindow& target, const Frame& f) {
    // A record of its own each time: a window's back buffer keeps nothing from one display to the next.
    sfml_render::FrameRecord record;
    record.Reset(target, kW, kH);
    record.SetView(f.view);
    record.Begin(f.background);
    for (const Sprite& s : f.sprites)
        record.Draw(s);
    for (const Text& t : f.texts)
        record.Draw(t);
    record.End();
    target.display();
}

void DrawThroughWindow(Window& target, const Frame& f) {
    target.SetBackgroundColor(f.background);
    target.SetView(f.view);
    for (const Sprite& s : f.sprites)
        target.Draw(s);
    for (const Text& t : f.texts)
        target.Draw(t);
    target.Display();
}

size_t DifferentPixels(const sf::Image& a, const sf::Image& b) {
    if (a.getSize() != b.getSize())
        return static_cast<size_t>(-1);
    size_t n = 0;
    for (unsigned y = 0; y < a.getSize().y; ++y)
        for (unsigned x = 0; x < a.getSize().x; ++x) {
            const sf::Color p = a.getPixel(x, y), q = b.getPixel(x, y);
            n += (p.r != q.r || p.g != q.g || p.b != q.b);
        }
    return n;
}

TEST(SfmlWindowPicture, AtTheGamesOwnSizeItIsTheDirectlyDrawnPictureAndF12SavesIt) {
    const char* name = std::getenv("DISPLAY");
    if (!name || !*name)
        GTEST_SKIP() << "needs an X display (the test command runs the suite under xvfb-run)";
    TestDisplay x(name);
    ASSERT_TRUE(x.Ok());
    const Frame frame;

    sf::Image direct;
    {
        sf::RenderWindow reference(sf::VideoMode(kW, kH, 32), "", sf::Style::Resize | sf::Style::Close,
                                   sf::ContextSettings(24, 8, 0));
        const unsigned long id = x.WaitForWindow(kW, kH);
        ASSERT_NE(id, 0u);
        for (int i = 0; i < 3; ++i) {
            DrawDirect(reference, frame);
            TestDisplay::Sleep(0.05);
        }
        direct = x.Capture(id);
    }
    ASSERT_TRUE(x.WaitUntilGone(kW, kH));

    SfmlWindow window;
    window.Create(kW, kH, "");
    EXPECT_EQ(window.GetWidth(), kW);
    const unsigned long id = x.WaitForWindow(kW, kH);
    ASSERT_NE(id, 0u);
    for (int i = 0; i < 3; ++i) {
        DrawThroughWindow(window, frame);
        TestDisplay::Sleep(0.05);
    }
    const sf::Image shown = x.Capture(id);
    ASSERT_EQ(shown.getSize(), sf::Vector2u(kW, kH));
    EXPECT_EQ(shown.getPixel(0, 0), sf::Color(30, 30, 60)) << "the background colour";
    EXPECT_EQ(DifferentPixels(shown, direct), 0u);

    // F12's file: the game's picture at its size, the one shown. Written in the pictures folder's Ludovant folder.
    const std::string dir = MakeTempDir();
    const char* oldPictures = std::getenv("XDG_PICTURES_DIR");
    const std::string savedPictures = oldPictures ? oldPictures : "";
    setenv("XDG_PICTURES_DIR", dir.c_str(), 1);
    const std::string path = window.SaveScreenshot();
    const std::string second = window.SaveScreenshot();
    // Onto a full disk: the log says the picture was not saved, and no empty or cut file is left.
    FullDisk disk;
    std::ostringstream log;
    if (!disk.Dir().empty()) {
        ASSERT_EQ(mkdir((disk.Dir() + "/Ludovant").c_str(), 0755), 0);
        disk.Fill();
        setenv("XDG_PICTURES_DIR", disk.Dir().c_str(), 1);
        SetLogStream(&log);
        EXPECT_EQ(window.SaveScreenshot(), "");
        SetLogStream(nullptr);
    }
    oldPictures ? setenv("XDG_PICTURES_DIR", savedPictures.c_str(), 1) : unsetenv("XDG_PICTURES_DIR");
    ASSERT_EQ(path.rfind(dir + "/Ludovant/ludovant-", 0), 0u) << path;
    EXPECT_NE(second, path) << "a second shot in the same second overwrites nothing";
    sf::Image saved;
    ASSERT_TRUE(saved.loadFromFile(path));
    EXPECT_EQ(DifferentPixels(saved, shown), 0u);
    if (disk.Dir().empty())
        GTEST_SKIP() << disk.Why();
    const std::string line = log.str();
    EXPECT_EQ(line.rfind("Capture d'écran : impossible d'écrire " + disk.Dir() + "/Ludovant/ludovant-", 0), 0u) << line;
    EXPECT_NE(line.find(".png (No space left on device) : capture non enregistrée\n"), std::string::npos) << line;
    EXPECT_EQ(line.find("enregistrée dans"), std::string::npos) << line;
    struct stat folder;
    ASSERT_EQ(stat((disk.Dir() + "/Ludovant").c_str(), &folder), 0);
    EXPECT_EQ(folder.st_nlink, 2u) << "a file was left in the pictures folder";
}

} // namespace
