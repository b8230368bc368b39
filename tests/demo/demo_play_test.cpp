// The demo game played end to end: headless with scripted input (state dumps and screenshots), and in the
// real player's window under Xvfb.
#include <gtest/gtest.h>

#include <SFML/Graphics/Image.hpp>

#include <cstdlib>
#include <string>

#include "support/Process.h"
#include "support/XWindows.h"

namespace {

// Plays the demo game through separate programs and judges it only by what they leave behind: exit
// status, output, a state dump and a screenshot. PlayDemo starts a fresh run from the title each
// time and replays the same input script, so a test picks a moment of the game by choosing the
// number of frames. The checks search the dump as plain text and therefore depend on its exact
// spacing and key order. The last test runs the real player until its window is closed.
const std::string kDemo = LUDOVANT_SOURCE_DIR "/examples/demo";

// Start, hold Right into the three enemies on the hero's path (game over after the third), then Escape.
const char* kScript = "5 mouse move 320 290\n"
                      "10 mouse down Left\n"
                      "14 mouse up Left\n"
                      "30 key down Right\n"
                      "90 key up Right\n"
                      "130 key down Escape\n";

// The screenshot member is a path, filled in even when no picture was requested; the file exists
// only for runs made with screenshot set.
struct DemoRun {
    ProcessResult process;
    std::string dump;
    std::string screenshot;
};

DemoRun PlayDemo(long frames, bool screenshot) {
    const std::string tmp = MakeTempDir();
    WriteWholeFile(tmp + "/input.txt", kScript);
    std::vector<std::string> argv = {LUDOVANT_TOOL, "run", kDemo, "--input", tmp + "/input.txt",
                                     "--dump-state", tmp + "/state.json"};
    // With 0 no limit is passed, and the run lasts until the script's Escape ends the game.
    if (frames > 0) {
        argv.push_back("--frames");
        argv.push_back(std::to_string(frames));
    }
    if (screenshot) {
        argv.push_back("--screenshot");
        argv.push_back(tmp + "/shot.png");
    } else {
        argv.push_back("--no-render");
    }
    DemoRun run;
    // Without rendering no display is needed: prove it by taking the display away.
    std::map<std::string, std::string> env = {{"ALSOFT_DRIVERS", "null"}};
    if (!screenshot)
        env["DISPLAY"] = "";
    run.process = RunProcess(argv, tmp, env, 120);
    run.dump = ReadWholeFile(tmp + "/state.json");
    run.screenshot = tmp + "/shot.png";
    return run;
}

// Counts occurrences that do not overlap. The searched text must not be empty, since the search
// moves on by its length.
size_t Count(const std::string& text, const std::string& what) {
    size_t n = 0;
    for (size_t at = text.find(what); at != std::string::npos; at = text.find(what, at + what.size()))
        ++n;
    return n;
}

// Gives -1 when the dump has no hero. strtod stops at the first character after the number, so the
// rest of the dump does no harm.
double HeroX(const std::string& dump) {
    const std::string key = "{\"nom\": \"Heros\", \"x\": ";
    const size_t at = dump.find(key);
    return at == std::string::npos ? -1 : std::strtod(dump.c_str() + at + key.size(), nullptr);
}

bool NeedsDisplay() { return std::getenv("DISPLAY") == nullptr; }

TEST(Demo, ScriptedPlayFromTitleToGameOverAndQuit) {
    // Frame 12 falls between the press at 10 and the release at 14, so the title is still shown
    // with its button held down.
    const DemoRun title = PlayDemo(12, false);
    ASSERT_EQ(title.process.status, 0) << title.process.out << title.process.err;
    EXPECT_NE(title.dump.find("\"scene\": 0"), std::string::npos) << title.dump;
    EXPECT_NE(title.dump.find("{\"text\": \"Ludovant\""), std::string::npos) << title.dump;
    EXPECT_NE(title.dump.find("{\"nom\": \"Bouton\""), std::string::npos);
    EXPECT_NE(title.dump.find("\"opacity\": 160"), std::string::npos) << "the pressed button dims";

    // Frame 20 is after the release that starts the game and before Right goes down at 30, so the
    // hero is still at his starting position.
    const DemoRun started = PlayDemo(20, false);
    EXPECT_NE(started.dump.find("\"scene\": 1"), std::string::npos) << started.dump;
    EXPECT_EQ(HeroX(started.dump), 200);
    EXPECT_EQ(Count(started.dump, "\"nom\": \"Ennemi\""), 3u);
    EXPECT_NE(started.dump.find("[\"score\", 0], [\"vies\", 3]"), std::string::npos) << started.dump;
    EXPECT_NE(started.dump.find("{\"text\": \"Score : 0\""), std::string::npos);

    // Frame 60 is halfway through the hold of Right: one enemy has been met, which costs a life,
    // adds 10 points and leaves two enemies.
    const DemoRun hit = PlayDemo(60, false);
    EXPECT_NE(hit.dump.find("\"scene\": 1"), std::string::npos) << hit.dump;
    EXPECT_GT(HeroX(hit.dump), 260);
    EXPECT_EQ(Count(hit.dump, "\"nom\": \"Ennemi\""), 2u) << "the first enemy met is deleted";
    EXPECT_NE(hit.dump.find("[\"score\", 10], [\"vies\", 2]"), std::string::npos) << hit.dump;
    EXPECT_NE(hit.dump.find("{\"text\": \"Score : 10\""), std::string::npos) << hit.dump;

    const DemoRun over = PlayDemo(0, false);
    ASSERT_EQ(over.process.status, 0) << over.process.out << over.process.err;
    // The run ends on the very frame at which the script presses Escape.
    EXPECT_NE(over.dump.find("\"frame\": 130,"), std::string::npos) << over.dump;
    EXPECT_NE(over.dump.find("\"quit\": true"), std::string::npos);
    EXPECT_NE(over.dump.find("\"scene\": 2"), std::string::npos);
    // The dump writes the accented letter as an escape sequence, so the backslash is doubled here
    // to match it literally.
    EXPECT_NE(over.dump.find("Partie termin\\u00E9e"), std::string::npos);
    EXPECT_NE(over.process.out.find("\nRapport de mémoire\n"), std::string::npos);
}

TEST(Demo, ScreenshotsShowTitleAndGameScene) {
    if (NeedsDisplay())
        GTEST_SKIP() << "needs an X display (the test command runs the suite under xvfb-run)";
    // By frame 8 the pointer has moved to 320,290 but the press at 10 has not happened, so the
    // button shows its undimmed colour.
    const DemoRun title = PlayDemo(8, true);
    ASSERT_EQ(title.process.status, 0) << title.process.err;
    sf::Image shot;
    ASSERT_TRUE(shot.loadFromFile(title.screenshot));
    ASSERT_EQ(shot.getSize(), sf::Vector2u(640, 480));
    EXPECT_EQ(shot.getPixel(5, 5), sf::Color(30, 30, 60)) << "the title scene's background";
    EXPECT_EQ(shot.getPixel(240, 300), sf::Color(40, 170, 80)) << "the start button";
    EXPECT_EQ(shot.getPixel(320, 290), sf::Color(255, 255, 255)) << "the arrow on the button";

    // Frame 45 is during the walk to the right, early enough for the camera to be still at the
    // left edge, where screen x equals scene x.
    const DemoRun game = PlayDemo(45, true);
    ASSERT_EQ(game.process.status, 0) << game.process.err;
    ASSERT_TRUE(shot.loadFromFile(game.screenshot));
    EXPECT_EQ(shot.getPixel(5, 300), sf::Color(110, 80, 50)) << "the left wall, with the camera at the left edge";
    EXPECT_EQ(shot.getPixel(100, 100), sf::Color(70, 120, 60)) << "the ground";
    const int heroX = static_cast<int>(HeroX(game.dump));
    // Guards the pixel lookup: a missing hero would give -1, and the check also shows that he has
    // left his start at 200.
    ASSERT_GT(heroX, 200);
    // The hero's body is blue at its middle; the camera follows it vertically (top edge 464 - 240).
    const sf::Color body = shot.getPixel(static_cast<unsigned>(heroX + 8), 464 - 224 + 20);
    EXPECT_EQ(body, sf::Color(60, 110, 230));
}

TEST(Demo, ThePlayerPlaysThePackedDemoUntilItsWindowIsClosed) {
    if (NeedsDisplay())
        GTEST_SKIP() << "needs an X display (the test command runs the suite under xvfb-run)";
    // Describes the window to wait for and receives the outcome; it is handed over by address, so
    // it has to live until RunProcess returns.
    WindowWatch watch;
    watch.wantWidth = 640;
    watch.wantHeight = 480;
    watch.settleSeconds = 1.0;
    // The player gets no arguments and finds the game through its working directory, the demo
    // folder.
    const ProcessResult r = RunProcess({LUDOVANT_PLAYER}, kDemo, {{"ALSOFT_DRIVERS", "null"}}, 90, WatchAndClose,
                                       &watch);
    ASSERT_FALSE(r.timedOut) << r.out;
    EXPECT_TRUE(watch.closeSent);
    EXPECT_EQ(r.status, 0) << r.out << r.err;
    // rfind from position 0 can only match at the very start, so the banner must be the first
    // output.
    EXPECT_EQ(r.out.rfind("Ludovant - 1.0.822.4066 Alpha\n", 0), 0u);
    EXPECT_NE(r.out.find("Chargement : Chargement de la scène terminé"), std::string::npos) << r.out;
    EXPECT_NE(r.out.find("\nRapport de mémoire\n------------------\nUn \"Game\" non libéré"), std::string::npos)
        << r.out;
}

} // namespace
