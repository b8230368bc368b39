// The player's kept game: stopping the player during a game keeps a snapshot of it in the user's data folder,
// the next start says one is there, and `ludovant --continue` goes on from it (its frames count on); a damaged
// one is refused with one line and the game starts anew.
#include <gtest/gtest.h>

#include <chrono>
#include <csignal>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <thread>

#include "support/Process.h"
#include "support/TestDisplay.h"

namespace {

const char* kGame = "<Game><LVVersion Major=\"1\" Minor=\"0\" Build=\"822\" Revision=\"4066\"/>"
                    "<Info><Nom value=\"Gardée\"/><Auteur value=\"tests\"/><WindowW value=\"120\"/>"
                    "<WindowH value=\"90\"/></Info><Images/><Scenes><Scene nom=\"Un\" r=\"10\" v=\"20\" b=\"30\" "
                    "titre=\"\"><Objets/><Positions/><Events/></Scene></Scenes></Game>";

// Lets the player play a little, then stops it from outside as a closed window would.
void StopSoon(int pid, void*) {
    std::this_thread::sleep_for(std::chrono::milliseconds(1500));
    kill(pid, SIGTERM);
}

// The iteration the kept game was taken after.
long KeptIteration(const std::string& path) {
    const std::string text = ReadWholeFile(path);
    const size_t at = text.find("\nrun ");
    return at == std::string::npos ? -1 : std::strtol(text.c_str() + text.find(' ', at + 5) + 1, nullptr, 10);
}

struct Session {
    ProcessResult process;
    std::string kept; // the kept game's file, empty when there is none
    long frames = -1; // the iteration it was taken after
};

Session Play(const std::string& dir, const std::vector<std::string>& options) {
    std::vector<std::string> argv = {LUDOVANT_PLAYER, "--no-error-window"};
    argv.insert(argv.end(), options.begin(), options.end());
    Session s;
    s.process = RunProcess(
        argv, dir,
        {{"LUDOVANT_DEV_GAME", dir + "/game.xml"}, {"XDG_DATA_HOME", dir + "/data"}, {"ALSOFT_DRIVERS", "null"}}, 60,
        StopSoon);
    if (std::filesystem::exists(dir + "/data/ludovant"))
        for (const auto& entry : std::filesystem::directory_iterator(dir + "/data/ludovant"))
            s.kept = entry.path().string();
    if (!s.kept.empty())
        s.frames = KeptIteration(s.kept);
    return s;
}

TEST(KeptGame, StoppedDuringAGameItIsKeptAndContinueGoesOnFromIt) {
    if (!std::getenv("DISPLAY"))
        GTEST_SKIP() << "needs an X display (the test command runs the suite under xvfb-run)";
    const std::string dir = MakeTempDir();
    WriteWholeFile(dir + "/game.xml", kGame);

    const Session first = Play(dir, {});
    ASSERT_EQ(first.process.status, 0) << first.process.out << first.process.err;
    ASSERT_FALSE(first.kept.empty()) << first.process.out;
    EXPECT_NE(
        first.process.out.find("Reprise : partie gardée dans " + first.kept + " ; ludovant --continue la reprend\n"),
        std::string::npos)
        << first.process.out;
    EXPECT_GT(first.frames, 0);

    const Session resumed = Play(dir, {"--continue"});
    ASSERT_EQ(resumed.process.status, 0) << resumed.process.out << resumed.process.err;
    EXPECT_NE(resumed.process.out.find("Reprise : la partie gardée reprend où elle en était (" + first.kept + ")\n"),
              std::string::npos)
        << resumed.process.out;
    EXPECT_GT(resumed.frames, first.frames) << "the frames count on from the kept game";

    const Session told = Play(dir, {});
    EXPECT_NE(told.process.out.find("Reprise : une partie gardée est là (" + first.kept +
                                    ") ; ludovant --continue la reprend\n"),
              std::string::npos)
        << told.process.out;
    EXPECT_LT(told.frames, resumed.frames) << "without --continue the game starts anew";

    WriteWholeFile(told.kept, ReadWholeFile(told.kept).substr(0, 100));
    const Session refused = Play(dir, {"--continue"});
    EXPECT_NE(refused.process.out.find("Reprise : la partie gardée (" + first.kept +
                                       ") est refusée : it is damaged (cut short or changed) ; le jeu commence au "
                                       "début\n"),
              std::string::npos)
        << refused.process.out;
}

// F7 keeps the game there and then, F8 goes back to it: the game kept when the player is stopped soon after F8 is
// a few frames past F7's, not the second of play between them.
TEST(KeptGame, F7KeepsTheGameAndF8GoesBackToIt) {
    TestDisplay x(640, 480);
    if (!x.Ok())
        GTEST_SKIP() << "Xvfb could not be started";
    const std::string dir = MakeTempDir();
    WriteWholeFile(dir + "/game.xml", kGame);
    struct Keys {
        TestDisplay* x;
        std::string dir;
        long atF7 = -1;
    } k{&x, dir};
    const ProcessResult r = RunProcess(
        {LUDOVANT_PLAYER, "--no-error-window"}, dir,
        {{"DISPLAY", x.Name()},
         {"LUDOVANT_DEV_GAME", dir + "/game.xml"},
         {"XDG_DATA_HOME", dir + "/data"},
         {"ALSOFT_DRIVERS", "null"}},
        60,
        [](int pid, void* user) {
            auto* k = static_cast<Keys*>(user);
            const unsigned long window = k->x->WaitForWindow(120, 90);
            if (window) {
                k->x->Focus(window);
                TestDisplay::Sleep(0.5);
                k->x->TapKey("F7", 0.1);
                TestDisplay::Sleep(0.4);
                for (const auto& entry : std::filesystem::directory_iterator(k->dir + "/data/ludovant"))
                    k->atF7 = KeptIteration(entry.path().string());
                TestDisplay::Sleep(1.5);
                k->x->TapKey("F8", 0.1);
                TestDisplay::Sleep(0.3);
            }
            kill(pid, SIGTERM);
        },
        &k);
    ASSERT_EQ(r.status, 0) << r.out << r.err;
    EXPECT_NE(r.out.find(" (F7) ; F8 ou ludovant --continue la reprend\n"), std::string::npos) << r.out;
    EXPECT_NE(r.out.find(", F8)\n"), std::string::npos) << r.out;
    ASSERT_GT(k.atF7, 0) << r.out;
    const Session after = [&] {
        Session s;
        for (const auto& entry : std::filesystem::directory_iterator(dir + "/data/ludovant"))
            s.frames = KeptIteration(entry.path().string());
        return s;
    }();
    EXPECT_GE(after.frames, k.atF7);
    EXPECT_LT(after.frames, k.atF7 + 60) << "F8 went back to F7's game (1.5 s of play, 90 frames, between them)";
}

} // namespace
