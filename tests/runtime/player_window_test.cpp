// The real player in a real window (under Xvfb): it shows the loading window, re-creates it at the game's
// size, and a close request from the window system ends it with the live-object report and status 0.
#include <gtest/gtest.h>

#include <X11/Xlib.h>
#include <X11/Xutil.h>

#include <chrono>
#include <cstdlib>
#include <set>
#include <thread>
#include <utility>

#include "support/Process.h"

namespace {

struct WindowWatch {
    std::set<std::pair<int, int>> sizesSeen; // every top-level window size seen while the player ran
    bool closeSent = false;
};

// Watches the player's top-level windows; once one of the game's size (320 × 240) is mapped, asks it to close
// as a window manager would (WM_DELETE_WINDOW).
void WatchAndClose(int /*pid*/, void* user) {
    auto* watch = static_cast<WindowWatch*>(user);
    Display* display = XOpenDisplay(nullptr);
    if (!display)
        return;
    const Atom protocols = XInternAtom(display, "WM_PROTOCOLS", False);
    const Atom deleteWindow = XInternAtom(display, "WM_DELETE_WINDOW", False);
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(30);
    while (!watch->closeSent && std::chrono::steady_clock::now() < deadline) {
        ::Window root = DefaultRootWindow(display), parent, *children = nullptr;
        unsigned count = 0;
        if (XQueryTree(display, root, &root, &parent, &children, &count)) {
            for (unsigned i = 0; i < count; ++i) {
                XWindowAttributes attrs;
                if (!XGetWindowAttributes(display, children[i], &attrs) || attrs.map_state != IsViewable)
                    continue;
                watch->sizesSeen.insert({attrs.width, attrs.height});
                if (attrs.width == 320 && attrs.height == 240) {
                    // Let a few frames run first.
                    std::this_thread::sleep_for(std::chrono::milliseconds(300));
                    XEvent ev{};
                    ev.xclient.type = ClientMessage;
                    ev.xclient.window = children[i];
                    ev.xclient.message_type = protocols;
                    ev.xclient.format = 32;
                    ev.xclient.data.l[0] = static_cast<long>(deleteWindow);
                    ev.xclient.data.l[1] = CurrentTime;
                    XSendEvent(display, children[i], False, NoEventMask, &ev);
                    XFlush(display);
                    watch->closeSent = true;
                    break;
                }
            }
            if (children)
                XFree(children);
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
    XCloseDisplay(display);
}

TEST(Player, OpensTheGameWindowAndEndsOnACloseRequest) {
    if (!std::getenv("DISPLAY"))
        GTEST_SKIP() << "needs an X display (the test command runs the suite under xvfb-run)";
    const std::string dir = MakeTempDir();
    WriteWholeFile(dir + "/game.xml",
                   "<Game><LVVersion Major=\"1\" Minor=\"0\" Build=\"822\" Revision=\"4066\"/>"
                   "<Info><Nom value=\"Fenêtre\"/><Auteur value=\"tests\"/><WindowW value=\"320\"/>"
                   "<WindowH value=\"240\"/></Info><Images/><Scenes><Scene nom=\"Un\" r=\"10\" v=\"20\" b=\"30\" "
                   "titre=\"\"><Objets/><Positions/><Events/></Scene></Scenes></Game>");
    WindowWatch watch;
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
