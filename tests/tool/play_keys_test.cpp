// ludovant-tool play's own keys, on a private Xvfb screen: F3 draws the inspector over the picture but not into
// F12's screenshot; F5 pauses (the picture stands still), F6 plays exactly one frame, F5 resumes; a console
// signal ends the session and keeps F9's recording.
#include <gtest/gtest.h>

#include <signal.h>

#include <filesystem>
#include <regex>

#include "support/Process.h"
#include "support/TestDisplay.h"

namespace fs = std::filesystem;

namespace {

struct Keys {
    TestDisplay* x;
    std::string dir;
    sf::Image plain, inspected, paused[2], stepped;
};

bool Same(const sf::Image& a, const sf::Image& b) {
    return a.getSize() == b.getSize() &&
           std::equal(a.getPixelsPtr(), a.getPixelsPtr() + a.getSize().x * a.getSize().y * 4, b.getPixelsPtr());
}

// The demo's window once shown, placed at the screen's corner and focused; 0 when it never showed.
unsigned long FocusedDemoWindow(TestDisplay& x) {
    const unsigned long id = x.WaitForWindow(640, 480);
    if (id != 0) {
        x.MoveResize(id, 0, 0, 640, 480);
        x.Focus(id);
    }
    return id;
}

void PressKeys(int pid, void* user) {
    auto* k = static_cast<Keys*>(user);
    TestDisplay& x = *k->x;
    const unsigned long id = FocusedDemoWindow(x);
    ASSERT_NE(id, 0u);
    x.MoveMouse(300, 150); // over the title's star
    TestDisplay::Sleep(1.0);
    k->plain = x.Capture(id);
    x.TapKey("F3", 0.1);
    TestDisplay::Sleep(0.5);
    k->inspected = x.Capture(id);
    x.TapKey("F12", 0.1);
    TestDisplay::Sleep(0.5);
    x.TapKey("F5", 0.1);
    TestDisplay::Sleep(0.5);
    k->paused[0] = x.Capture(id);
    TestDisplay::Sleep(0.4);
    k->paused[1] = x.Capture(id);
    x.TapKey("F6", 0.1);
    TestDisplay::Sleep(0.4);
    k->stepped = x.Capture(id);
    x.TapKey("F6", 0.1);
    TestDisplay::Sleep(0.4);
    x.TapKey("F5", 0.1);
    TestDisplay::Sleep(0.4);
    kill(pid, SIGTERM);
}

TEST(PlayKeys, InspectorOverThePictureAndPauseStepsExactlyOneFrame) {
    TestDisplay x(640, 480);
    if (!x.Ok())
        GTEST_SKIP() << "Xvfb could not be started";
    const std::string dir = MakeTempDir();
    fs::copy(LUDOVANT_SOURCE_DIR "/examples/demo", dir, fs::copy_options::recursive);
    Keys k{&x, dir};
    const ProcessResult r =
        RunProcess({LUDOVANT_TOOL, "play", dir + "/game.xml"}, dir,
                   {{"DISPLAY", x.Name()}, {"ALSOFT_DRIVERS", "null"}, {"HOME", dir}, {"-XDG_PICTURES_DIR", ""}}, 60,
                   PressKeys, &k);
    // Kept for whoever wants to look at the inspector.
    const std::string shot = dir + "/inspector.png";
    k.inspected.saveToFile(shot);
    std::cout << "the inspector over the demo's title: " << shot << "\n";

    // The overlay's band at the top left darkens most of the title's background there; F12's file is the
    // picture alone.
    const sf::Color background = k.plain.getPixel(20, 10);
    auto darker = [](const sf::Image& image, sf::Color than) {
        int n = 0;
        for (unsigned y = 4; y < 80; ++y)
            for (unsigned x = 4; x < 200; ++x) {
                const sf::Color c = image.getPixel(x, y);
                n += c.r + c.g + c.b < than.r + than.g + than.b ? 1 : 0;
            }
        return n;
    };
    EXPECT_EQ(darker(k.plain, background), 0);
    EXPECT_GT(darker(k.inspected, background), 196 * 76 / 2) << r.err;
    std::string saved;
    for (const auto& entry : fs::recursive_directory_iterator(dir))
        if (entry.path().filename().string().rfind("ludovant-", 0) == 0 && entry.path().extension() == ".png")
            saved = entry.path().string();
    ASSERT_FALSE(saved.empty()) << r.out;
    sf::Image f12;
    ASSERT_TRUE(f12.loadFromFile(saved));
    EXPECT_EQ(f12.getPixel(20, 10), background);

    // Paused, the star stands still; one F6 later it has moved, by one frame.
    EXPECT_TRUE(Same(k.paused[0], k.paused[1]));
    EXPECT_FALSE(Same(k.paused[1], k.stepped));
    std::smatch m;
    ASSERT_TRUE(std::regex_search(r.err, m,
                                  std::regex("paused at frame (\\d+) \\(F6: one frame, F5: resume\\)\n"
                                             "ludovant-tool play: frame (\\d+)\n"
                                             "ludovant-tool play: frame (\\d+)\n"
                                             "ludovant-tool play: resumed\n")))
        << r.err;
    const long at = std::stol(m[1]);
    EXPECT_EQ(std::stol(m[2]), at + 1);
    EXPECT_EQ(std::stol(m[3]), at + 2);
}

struct Ending {
    TestDisplay* x;
    int signal;
    bool paused;
};

// F9 starts a recording; a second later (once paused by F5, or while playing) the signal comes.
void RecordThenSignal(int pid, void* user) {
    auto* e = static_cast<Ending*>(user);
    TestDisplay& x = *e->x;
    ASSERT_NE(FocusedDemoWindow(x), 0u);
    TestDisplay::Sleep(0.5);
    x.TapKey("F9", 0.1);
    TestDisplay::Sleep(1.0);
    if (e->paused) {
        x.TapKey("F5", 0.1);
        TestDisplay::Sleep(0.4);
    }
    kill(pid, e->signal);
}

// Ctrl+C or SIGTERM ends play as its window's close button would, paused or not: the recording under way is
// closed and named (and replays), the log's report is written, SIGINT's status is 130.
TEST(PlayKeys, AConsoleSignalEndsTheSessionAndKeepsItsRecording) {
    TestDisplay x(640, 480);
    if (!x.Ok())
        GTEST_SKIP() << "Xvfb could not be started";
    const std::string dir = MakeTempDir();
    fs::copy(LUDOVANT_SOURCE_DIR "/examples/demo", dir, fs::copy_options::recursive);
    for (const Ending& e : {Ending{&x, SIGTERM, false}, Ending{&x, SIGINT, true}}) {
        SCOPED_TRACE(e.signal == SIGTERM ? "SIGTERM while playing" : "SIGINT while paused");
        Ending ending = e;
        const ProcessResult r =
            RunProcess({LUDOVANT_TOOL, "play", dir + "/game.xml"}, dir,
                       {{"DISPLAY", x.Name()}, {"ALSOFT_DRIVERS", "null"}}, 60, RecordThenSignal, &ending);
        ASSERT_FALSE(r.timedOut);
        EXPECT_EQ(r.signal, 0);
        EXPECT_EQ(r.status, e.signal == SIGINT ? 130 : 0) << r.err;
        EXPECT_NE(r.out.find("\nRapport de mémoire\n"), std::string::npos) << r.out;
        std::smatch m;
        ASSERT_TRUE(std::regex_search(r.err, m, std::regex("ludovant-tool play: recorded (\\d+) frames to '([^']+)'")))
            << r.err;
        const ProcessResult replay =
            RunProcess({LUDOVANT_TOOL, "run", dir, "--xml", dir + "/game.xml", "--no-render", "--replay", m[2]}, dir,
                       {{"ALSOFT_DRIVERS", "null"}, {"-DISPLAY", ""}}, 120);
        EXPECT_EQ(replay.status, 0) << replay.out << replay.err;
        EXPECT_NE(replay.out.find("replay matches all " + m[1].str() + " frames\n"), std::string::npos) << replay.out;
    }
}

} // namespace
