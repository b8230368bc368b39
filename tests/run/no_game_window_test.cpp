// A player with no game to play says why to the person in front of it: in plain words (what is wrong, what to
// do, where it looked), in a window of its own that a click, Escape or Enter closes, on a private X screen; and
// never in a window where nobody waits for one (--no-error-window, LUDOVANT_ERROR_WINDOW=0, ludovant-tool run).
#include <gtest/gtest.h>

#include <signal.h>

#include <cerrno>
#include <functional>

#include "run/Desktop.h"
#include "run/Startup.h"
#include "support/Process.h"
#include "support/TestDisplay.h"

namespace {

// The message window's size while its text fits.
constexpr int kMessageW = 600, kMessageH = 360;

// The first paragraph: what is wrong, in one sentence.
std::string Gist(const std::string& text) {
    // The paragraphs are parted by a blank line. With none in the text, find gives npos and the
    // whole text comes back.
    return text.substr(0, text.find("\n\n"));
}

// Calls NoGameMessage directly, with no process or display. Each case compares the first paragraph
// whole and looks for the other phrases anywhere in the text.
TEST(NoGameMessage, SaysWhatIsWrongWhatToDoAndWhereItLooked) {
    const std::string program = "Démo Ludovant.exe";
    NoGame missing;
    missing.folders = {"C:\\Jeux\\Démo"};
    NoGame missingTwice = missing;
    // The number of folders changes the sentence: with one the package is missing "beside" the
    // program, with two it is "neither in the current folder nor beside" it.
    missingTwice.folders.push_back("C:\\Users\\moi");
    NoGame unreadable;
    unreadable.reason = NoGame::PackageUnreadable;
    // The error number must come out in words: EACCES is expected as "permission denied" in the
    // gist.
    unreadable.readError = EACCES;
    NoGame damaged;
    damaged.reason = NoGame::PackageDamaged;
    NoGame empty;
    empty.reason = NoGame::PackageEmpty;
    // Copied from the missing package, so its gist must stay the same; the development game's own
    // error only adds a paragraph further down.
    NoGame devGame = missing;
    devGame.xmlGame = "/jeu/game.xml";
    devGame.xmlGameError = "Error reading Element value.";
    // These three reasons concern a package that was found, so they need its path, which the
    // unreadable, damaged and empty cases all expect to see in the text.
    for (NoGame* why : {&unreadable, &damaged, &empty}) {
        why->package = "C:\\Jeux\\Démo\\gam.elv";
        why->folders = missing.folders;
    }
    const struct {
        const char* name;
        // A reference to one of the locals above, which must outlive the table.
        const NoGame& why;
        std::string gist;
        std::vector<std::string> said; // besides the gist
    } cases[] = {
        {"missing",
         missing,
         "gam.elv is missing beside Démo Ludovant.exe.",
         {"Looked in:\n    C:\\Jeux\\Démo\n", "download the game again"}},
        {"missing in both folders",
         missingTwice,
         "gam.elv is missing: it is neither in the current folder nor beside Démo Ludovant.exe.",
         {"Looked in:\n    C:\\Jeux\\Démo\n    C:\\Users\\moi\n"}},
        {"unreadable",
         unreadable,
         "gam.elv cannot be read: permission denied.",
         {"C:\\Jeux\\Démo\\gam.elv", "permissions"}},
        {"damaged",
         damaged,
         "gam.elv is damaged: download the game again.",
         {"C:\\Jeux\\Démo\\gam.elv", "another pass phrase", "start Démo Ludovant.exe from there"}},
        {"empty", empty, "gam.elv holds no game: download the game again.", {"C:\\Jeux\\Démo\\gam.elv"}},
        {"a development game",
         devGame,
         "gam.elv is missing beside Démo Ludovant.exe.",
         {"The development game /jeu/game.xml was read in its place and cannot be read either: Error reading "
          "Element value (ludovant-tool check says where)."}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const PersonMessage m = NoGameMessage(c.why, program);
        EXPECT_EQ(m.title, "Démo Ludovant cannot start");
        EXPECT_EQ(Gist(m.text), c.gist);
        for (const std::string& words : c.said)
            EXPECT_NE(m.text.find(words), std::string::npos) << words << "\nin:\n" << m.text;
    }
    EXPECT_EQ(ProgramFileName("C:/Jeux/Démo/Démo Ludovant.exe"), "Démo Ludovant.exe");
}

// Carries a capturing lambda through the plain function pointer and void* that RunProcess takes.
struct Scenario {
    std::function<void(int pid)> run;
};

void RunScenario(int pid, void* user) {
    static_cast<Scenario*>(user)->run(pid);
    // A failed ASSERT leaves only the scenario's lambda, so control still comes back here with the
    // player perhaps waiting for a person. Ending it spares the wait for the time limit. A failure
    // from an earlier way of the same test counts too.
    if (::testing::Test::HasFailure())
        kill(pid, SIGTERM);
}

// Pixels of the heading's dark red and of the body's near-black ink: the message is drawn, not just a blank window.
void ExpectTextDrawn(const sf::Image& shot) {
    int heading = 0, ink = 0;
    for (unsigned y = 0; y < shot.getSize().y; ++y)
        for (unsigned x = 0; x < shot.getSize().x; ++x) {
            const sf::Color p = shot.getPixel(x, y);
            // Each comparison adds 0 or 1. The two colours cannot overlap, as red is above 110 for
            // the heading and below 70 for the ink.
            heading += p.r > 110 && p.g < 70 && p.b < 70;
            ink += p.r < 70 && p.g < 70 && p.b < 70;
        }
    EXPECT_GT(heading, 200);
    EXPECT_GT(ink, 500);
}

TEST(NoGameWindow, ThePlayerShowsWhyUntilThePersonClosesIt) {
    TestDisplay x(1024, 768);
    ASSERT_TRUE(x.Ok()) << "Xvfb did not start";
    const struct {
        const char* name;
        std::function<void(TestDisplay&)> close;
    } ways[] = {
        {"Escape", [](TestDisplay& d) { d.TapKey("Escape"); }},
        {"Enter", [](TestDisplay& d) { d.TapKey("Return"); }},
        {"a click", [](TestDisplay& d) { d.Click(512, 384); }},
    };
    for (const auto& way : ways) {
        SCOPED_TRACE(way.name);
        const std::string dir = MakeTempDir();
        // Stays false when the lambda's first ASSERT returns early, and is checked again once the
        // process has ended.
        bool seen = false;
        Scenario s{[&](int) {
            const unsigned long window = x.WaitForWindow(kMessageW, kMessageH, 30);
            ASSERT_NE(window, 0u) << "no message window";
            seen = true;
            x.Focus(window);
            // Waits for a light pixel near the corner before counting: a window still black would
            // pass for ink all over.
            ExpectTextDrawn(
                x.CaptureUntil([](const sf::Image& shot) { return shot.getPixel(5, 5).r > 200; }, 10, window));
            way.close(x);
            EXPECT_TRUE(x.WaitUntilGone(kMessageW, kMessageH));
        }};
        // The leading "-" unsets a variable, so a LUDOVANT_ERROR_WINDOW inherited from the suite's
        // environment cannot keep the window away.
        const ProcessResult r = RunProcess({LUDOVANT_PLAYER}, dir,
                                           {{"DISPLAY", x.Name()},
                                            {"ALSOFT_DRIVERS", "null"},
                                            {"LUDOVANT_DEV_GAME", "game.xml"},
                                            {"-LUDOVANT_ERROR_WINDOW", ""}},
                                           60, RunScenario, &s);
        EXPECT_TRUE(seen);
        EXPECT_FALSE(r.timedOut);
        EXPECT_EQ(r.status, 1) << r.err;
        const std::string lastLine = "Chargement : Aucun jeu à jouer : le fichier du jeu \"gam.elv\" est introuvable";
        EXPECT_NE(r.out.rfind(lastLine), std::string::npos) << r.out;
        EXPECT_EQ(r.out.back(), '\n');
        // The first newline after the message must be the last character of the output, so nothing
        // may be logged after it.
        EXPECT_EQ(r.out.find('\n', r.out.rfind(lastLine)), r.out.size() - 1) << "not the last line:\n" << r.out;
    }
}

// Runs where nobody waits for a window end at once, saying why in the log alone.
TEST(NoGameWindow, NoWindowWhereNobodyWaitsForOne) {
    // A working display is given to all three runs, so that a missing window comes from the
    // option, the variable or the tool and not from having no screen.
    TestDisplay x(640, 480);
    ASSERT_TRUE(x.Ok()) << "Xvfb did not start";
    const std::string dir = MakeTempDir();
    const struct {
        std::vector<std::string> argv;
        std::map<std::string, std::string> env;
    } runs[] = {
        {{LUDOVANT_PLAYER, "--no-error-window"}, {}},
        {{LUDOVANT_PLAYER}, {{"LUDOVANT_ERROR_WINDOW", "0"}}},
        {{LUDOVANT_TOOL, "run", dir, "--frames", "3"}, {{"-LUDOVANT_ERROR_WINDOW", ""}}},
    };
    for (const auto& run : runs) {
        SCOPED_TRACE(run.argv.back());
        std::map<std::string, std::string> env = run.env;
        env["DISPLAY"] = x.Name();
        env["ALSOFT_DRIVERS"] = "null";
        env["LUDOVANT_DEV_GAME"] = "game.xml";
        const ProcessResult r = RunProcess(run.argv, dir, env, 30);
        // A message window would stay open with no one to close it, and the run would reach its 30
        // second limit.
        EXPECT_FALSE(r.timedOut) << "a window waited for a person";
        EXPECT_EQ(r.status, 1) << r.err;
        EXPECT_NE(r.out.find("Chargement : Aucun jeu à jouer : "), std::string::npos) << r.out;
    }
}

} // namespace
