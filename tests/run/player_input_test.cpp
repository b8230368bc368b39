// Presses shorter than a frame reach the game, in the real player and in headless runs, and keys still reach
// the window after it was re-created for full screen. The game counts rising edges of Space and of the left
// button and moves a square 10 pixels right for each, and 10 pixels down while it sees the press (tests/fixtures/taps).
#include <gtest/gtest.h>

#include <signal.h>

#include <filesystem>
#include <functional>

#include "support/Process.h"
#include "support/TestDisplay.h"

namespace fs = std::filesystem;

namespace {

const sf::Color kKeySquare(255, 255, 255);
const sf::Color kClickSquare(255, 60, 60);

std::string CopyTapsGame() {
    const std::string dir = MakeTempDir();
    fs::copy(LUDOVANT_FIXTURES "/taps", dir, fs::copy_options::recursive);
    return dir;
}

struct Scenario {
    std::function<void()> run;
    int pid = 0;
};

void RunScenario(int pid, void* user) {
    auto* s = static_cast<Scenario*>(user);
    s->pid = pid;
    s->run();
    // A scenario that failed may leave the player running: end it rather than wait.
    if (::testing::Test::HasFailure())
        kill(pid, SIGTERM);
}

ProcessResult RunPlayer(const std::string& dir, const TestDisplay& x, std::function<void()> scenario) {
    Scenario s{std::move(scenario)};
    return RunProcess({LUDOVANT_PLAYER}, dir,
                      {{"DISPLAY", x.Name()}, {"ALSOFT_DRIVERS", "null"}, {"LUDOVANT_DEV_GAME", dir + "/game.xml"}}, 60,
                      RunScenario, &s);
}

// The left edge of the first run of `color` on row y; -1 when there is none.
int LeftEdge(const sf::Image& shot, unsigned y, sf::Color color) {
    for (unsigned x = 0; x < shot.getSize().x && y < shot.getSize().y; ++x) {
        const sf::Color p = shot.getPixel(x, y);
        if (p.r == color.r && p.g == color.g && p.b == color.b)
            return static_cast<int>(x);
    }
    return -1;
}

#define NEEDS_XVFB(x)                                                                                                  \
    if (!(x).Ok())                                                                                                     \
    GTEST_SKIP() << "Xvfb could not be started"

TEST(PlayerInput, TapsAndClicksWithNoHoldAllReachTheGame) {
    TestDisplay x(640, 480);
    NEEDS_XVFB(x);
    const std::string dir = CopyTapsGame();
    static constexpr int kTaps = 20;
    int keys = -1, clicks = -1;
    const ProcessResult r = RunPlayer(dir, x, [&] {
        const unsigned long id = x.WaitForWindow(240, 100);
        ASSERT_NE(id, 0u);
        x.MoveResize(id, 0, 0, 240, 100);
        x.Focus(id);
        // Pressed and released at once, as `xdotool key` and `xdotool click` do: shorter than any frame. Each tap
        // waits until the game has drawn the count of the one before and its release (its square back up): a
        // counter of rising edges needs a frame without the press between two presses.
        auto counted = [&](unsigned row, sf::Color color, int count) {
            const sf::Image shot =
                x.CaptureUntil([&](const sf::Image& s) { return LeftEdge(s, row, color) == 10 * count; }, 10, id);
            return LeftEdge(shot, row, color) / 10;
        };
        for (int i = 0; i < kTaps; ++i) {
            x.TapKey("space", 0);
            keys = counted(25, kKeySquare, i + 1);
        }
        for (int i = 0; i < kTaps; ++i) {
            x.Click(120, 50, 0);
            clicks = counted(65, kClickSquare, i + 1);
        }
        x.TapKey("Escape");
    });
    ASSERT_FALSE(r.timedOut) << r.out;
    EXPECT_EQ(keys, kTaps) << "Space taps the game counted";
    EXPECT_EQ(clicks, kTaps) << "clicks the game counted";
    EXPECT_EQ(r.status, 0) << r.out << r.err;
}

TEST(PlayerInput, KeysReachTheWindowAfterFullScreenOnAndOff) {
    TestDisplay x(640, 480);
    NEEDS_XVFB(x);
    const std::string dir = CopyTapsGame();
    bool green = false, red = false;
    const ProcessResult r = RunPlayer(dir, x, [&] {
        const unsigned long id = x.WaitForWindow(240, 100);
        ASSERT_NE(id, 0u);
        x.Focus(id);
        // Away from where the window comes back: no window manager, and keys do not follow the pointer there.
        x.MoveMouse(630, 470);
        x.TapKey("F11");
        ASSERT_NE(x.WaitForWindow(640, 480), 0u) << "no full-screen window";
        x.TapKey("g"); // the game goes to its green scene
        const sf::Color kGreen(0, 200, 0), kRed(200, 0, 0);
        green =
            x.CaptureUntil([&](const sf::Image& s) { return s.getPixel(320, 240) == kGreen; }, 5).getPixel(320, 240) ==
            kGreen;
        ASSERT_TRUE(green) << "a key pressed in full screen did not reach the game";
        x.TapKey("F11");
        const unsigned long back = x.WaitForWindow(240, 100);
        ASSERT_NE(back, 0u) << "F11 did not bring the window back";
        x.TapKey("r"); // and then to its red one
        red = x.CaptureUntil([&](const sf::Image& s) { return s.getPixel(120, 50) == kRed; }, 5, back)
                  .getPixel(120, 50) == kRed;
        ASSERT_TRUE(red) << "a key pressed after leaving full screen did not reach the game";
        x.TapKey("Escape");
    });
    EXPECT_TRUE(green && red);
    EXPECT_FALSE(r.timedOut) << r.out;
    EXPECT_EQ(r.status, 0) << r.out << r.err;
}

TEST(PlayerInput, AnInputScriptsPressAndReleaseInOneFrameCountOnce) {
    const std::string dir = CopyTapsGame();
    // Twenty taps of Space and twenty clicks, each down and up within one frame, two frames apart.
    std::string script = "1 mouse move 120 50\n";
    for (int i = 0; i < 20; ++i) {
        const std::string frame = std::to_string(2 + 2 * i);
        script += frame + " key down Space\n" + frame + " key up Space\n" + frame + " mouse down Left\n" + frame +
                  " mouse up Left\n";
    }
    WriteWholeFile(dir + "/taps.txt", script);
    const ProcessResult r = RunProcess({LUDOVANT_TOOL, "run", dir, "--xml", dir + "/game.xml", "--no-render",
                                        "--frames", "50", "--input", dir + "/taps.txt", "--dump-state", "-"},
                                       dir);
    EXPECT_EQ(r.status, 0) << r.err;
    EXPECT_NE(r.out.find("\"variables\": [[\"touches\", 20], [\"clics\", 20], [\"toucheBas\", 0], [\"clicBas\", 0]]"),
              std::string::npos)
        << r.out;
}

} // namespace
