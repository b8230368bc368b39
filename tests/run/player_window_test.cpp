// The real player in a real window (under Xvfb): it shows the loading window, re-creates it at the game's
// size, and a close request from the window system ends it with the live-object report and status 0.
#include <gtest/gtest.h>

#include <cstdlib>

#include "support/Process.h"
#include "support/XWindows.h"

namespace {

TEST(Player, OpensTheGameWindowAndEndsOnACloseRequest) {
    if (!std::getenv("DISPLAY"))
        GTEST_SKIP() << "needs an X display (the test command runs the suite under xvfb-run)";
    const std::string dir = MakeTempDir();
    WriteWholeFile(dir + "/game.xml",
                   "<Game><LVVersion Major=\"1\" Minor=\"0\" Build=\"822\" Revision=\"4066\"/>"
                   "<Info><Nom value=\"Fenêtre\"/><Auteur value=\"tests\"/><WindowW value=\"296\"/>"
                   "<WindowH value=\"220\"/></Info><Images/><Scenes><Scene nom=\"Un\" r=\"10\" v=\"20\" b=\"30\" "
                   "titre=\"\"><Objets/><Positions/><Events/></Scene></Scenes></Game>");
    WindowWatch watch;
    // A size of its own on the suite's shared X display, where windows are found by their size.
    watch.wantWidth = 296;
    watch.wantHeight = 220;
    const ProcessResult r = RunProcess({LUDOVANT_PLAYER}, dir, {{"LUDOVANT_DEV_GAME", dir + "/game.xml"}}, 60,
                                       WatchAndClose, &watch);
    ASSERT_FALSE(r.timedOut) << r.out;
    EXPECT_TRUE(watch.closeSent);
    EXPECT_EQ(watch.sizesSeen.count({170, 50}), 1u) << "the loading window was never seen";
    EXPECT_EQ(r.status, 0) << r.out << r.err;
    EXPECT_EQ(r.out.rfind("Ludovant - 1.0.822.4066 Alpha\nBuild du 23/07/2008\n\n", 0), 0u) << r.out;
    EXPECT_NE(r.out.find("\nRapport de mémoire\n------------------\nUn \"Game\" non libéré ( adresse : "),
              std::string::npos)
        << r.out;
    EXPECT_NE(r.out.find("\n------------------\n\n"), std::string::npos);
}

} // namespace
