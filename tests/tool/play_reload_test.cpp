// ludovant-tool play under the X server: a saved change of the game restarts its scene in the same window (seen
// in the window's pixels); a saved change with checker errors keeps the running game and prints the findings.
#include <gtest/gtest.h>

#include <X11/Xlib.h>
#include <X11/Xutil.h>

#include <chrono>
#include <cstdlib>
#include <iostream>
#include <string>
#include <thread>

#include "support/Process.h"

namespace {

using Clock = std::chrono::steady_clock;

// A window size no other test uses, so that the window found is this game's.
std::string GameXml(int red, const std::string& events) {
    // The scene's green and blue stay at 20 and 30, so the red value alone tells which saved
    // version is on screen. The 328 by 248 size is repeated in FindGameWindow and WaitFor and must
    // change in all three together.
    return "<Game><LVVersion Major=\"1\" Minor=\"0\" Build=\"822\" Revision=\"4066\"/><Info><Nom value=\"x\"/>"
           "<Auteur value=\"t\"/><WindowW value=\"328\"/><WindowH value=\"248\"/></Info><Images/><Scenes>"
           "<Scene nom=\"Un\" r=\"" +
           std::to_string(red) + "\" v=\"20\" b=\"30\" titre=\"\"><Objets/><Positions/><Events>" + events +
           "</Events></Scene></Scenes></Game>";
}

// Lowercase "right" is what the checker refuses. The test expects the finding at event 0,
// condition 0, parameter 0, so this event has to stay the first in its scene.
const char kBadEvent[] = "<Event><Type value=\"AND\"/><Conditions><Condition><Type value=\"KeyPressed\" loc=\"false\" "
                         "Contraire=\"false\"/><Parametre value=\"right\"/></Condition></Conditions><Actions/></Event>";

// Drive fills this in and the test reads it once RunProcess has returned. The defaults describe a
// run where nothing was seen, so a Drive that gives up early fails the test.
struct Session {
    std::string dir;
    bool windowSeen = false;
    int firstRed = -1;
    bool reloadSeen = false;
    double reloadMs = 0;
    int framesOfRunningGame = 0;  // reads of the running game's colour after the save with errors
    int framesOfRejectedGame = 0; // reads of the rejected game's colour
    int gameWindowsCreated = 0;
    bool sameWindowAtEnd = false;
};

// Xlib's default handler ends the process on a protocol error. A window can vanish between being
// listed and being read; with this handler the failed call returns null or zero, which RedAt and
// FindGameWindow check.
int IgnoreXErrors(Display*, XErrorEvent*) {
    return 0;
}

// Reads one pixel near the middle of the window. Returns -1 when the window cannot be read, a
// value no colour has, so a failed read matches none of the reds waited for or counted.
int RedAt(Display* display, ::Window w) {
    XImage* image = XGetImage(display, w, 160, 120, 1, 1, AllPlanes, ZPixmap);
    if (!image)
        return -1;
    const unsigned long pixel = XGetPixel(image, 0, 0);
    XDestroyImage(image);
    // Takes red from bits 16 to 23, the layout of a 24-bit RGB visual: the first game's colour 10,
    // 20, 30 is pixel 0x0a141e, which gives 10.
    return static_cast<int>((pixel >> 16) & 0xff);
}

::Window FindGameWindow(Display* display) {
    ::Window root = DefaultRootWindow(display), parent, *children = nullptr, found = 0;
    unsigned count = 0;
    // Lists only the root's direct children, so the game's window must not be reparented into a
    // window manager's frame.
    if (XQueryTree(display, root, &root, &parent, &children, &count)) {
        for (unsigned i = 0; i < count && !found; ++i) {
            XWindowAttributes attrs;
            if (XGetWindowAttributes(display, children[i], &attrs) && attrs.map_state == IsViewable &&
                attrs.width == 328 && attrs.height == 248)
                found = children[i];
        }
        if (children)
            XFree(children);
    }
    return found;
}

// Waits until `done` holds, up to `seconds`; counts the game-sized windows created meanwhile.
template <typename F> bool WaitFor(Display* display, Session* s, double seconds, F done) {
    const auto deadline = Clock::now() + std::chrono::duration<double>(seconds);
    while (Clock::now() < deadline) {
        // Events are drained before the predicate is tried, so the count covers whatever had
        // arrived by then. Later ones stay queued for the next call.
        while (XPending(display)) {
            XEvent ev;
            XNextEvent(display, &ev);
            if (ev.type == CreateNotify && ev.xcreatewindow.width == 328 && ev.xcreatewindow.height == 248)
                ++s->gameWindowsCreated;
        }
        if (done())
            return true;
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
    return false;
}

// The steps depend on each other: find the window, see red 10, save a good change and see 200,
// save a faulty one and watch the colour, then close the window so that the game can end by
// itself.
void Drive(int, void* user) {
    auto* s = static_cast<Session*>(user);
    XSetErrorHandler(IgnoreXErrors);
    Display* display = XOpenDisplay(nullptr);
    if (!display)
        return;
    // Creation events are reported only after this selection, so it comes before the first wait;
    // without it gameWindowsCreated would stay 0 whatever the game did.
    XSelectInput(display, DefaultRootWindow(display), SubstructureNotifyMask);
    ::Window w = 0;
    s->windowSeen = WaitFor(display, s, 30, [&] { return (w = FindGameWindow(display)) != 0; });
    if (s->windowSeen) {
        // From here on, a window of the game's size made anew would be counted.
        XSync(display, False);
        // XSync has brought in all events up to now; the predicate that is true at once makes this
        // a single drain. The reset below then drops the creation of the game's first window from
        // the count.
        WaitFor(display, s, 0.1, [] { return true; });
        s->gameWindowsCreated = 0;
        // The result is not needed: firstRed keeps the last value read, so the test's comparison
        // with 10 shows what was there instead.
        WaitFor(display, s, 10, [&] { return (s->firstRed = RedAt(display, w)) == 10; });
        WriteWholeFile(s->dir + "/game.xml", GameXml(200, ""));
        const auto saved = Clock::now();
        s->reloadSeen = WaitFor(display, s, 10, [&] { return RedAt(display, w) == 200; });
        // Includes up to one polling pause of 20 ms. If the new colour never shows, this is about
        // the full 10 seconds waited.
        s->reloadMs = std::chrono::duration<double, std::milli>(Clock::now() - saved).count();
        WriteWholeFile(s->dir + "/game.xml", GameXml(90, kBadEvent));
        // A read may catch the window between two frames: what matters is that the rejected game never shows.
        WaitFor(display, s, 1.5, [&] {
            // Both counters judge the same single read. The predicate never holds, so sampling
            // goes on for the whole 1.5 seconds, at most about 75 reads.
            const int red = RedAt(display, w);
            s->framesOfRejectedGame += red == 90 ? 1 : 0;
            s->framesOfRunningGame += red == 200 ? 1 : 0;
            return false;
        });
        s->sameWindowAtEnd = FindGameWindow(display) == w;

        // This is the message a window manager sends when the user closes a window. It lets the
        // game leave by its normal path, and the test expects exit status 0.
        const Atom protocols = XInternAtom(display, "WM_PROTOCOLS", False);
        XEvent ev{};
        ev.xclient.type = ClientMessage;
        ev.xclient.window = w;
        ev.xclient.message_type = protocols;
        ev.xclient.format = 32;
        ev.xclient.data.l[0] = static_cast<long>(XInternAtom(display, "WM_DELETE_WINDOW", False));
        ev.xclient.data.l[1] = CurrentTime;
        XSendEvent(display, w, False, NoEventMask, &ev);
        XFlush(display);
    }
    XCloseDisplay(display);
}

TEST(PlayReload, SavedChangeRestartsTheSceneInTheSameWindowAndErrorsKeepTheRunningGame) {
    if (!std::getenv("DISPLAY"))
        GTEST_SKIP() << "needs an X display (the test command runs the suite under xvfb-run)";
    Session s;
    s.dir = MakeTempDir();
    WriteWholeFile(s.dir + "/game.xml", GameXml(10, ""));
    for (const char* image : {"Vide.png", "vide.png"})
        WriteWholeFile(s.dir + "/" + image, ReadWholeFile(std::string(LUDOVANT_FIXTURES) + "/scene/" + image));
    // Drive's waits add up to about 52 seconds at worst (30 + 0.1 + 10 + 10 + 1.5), which has to
    // stay below the 90 given here.
    const ProcessResult r =
        RunProcess({LUDOVANT_TOOL, "play", s.dir}, s.dir, {{"ALSOFT_DRIVERS", "null"}}, 90, Drive, &s);
    ASSERT_FALSE(r.timedOut) << r.err;
    ASSERT_TRUE(s.windowSeen) << r.err;
    EXPECT_EQ(s.firstRed, 10);
    EXPECT_TRUE(s.reloadSeen) << r.err;
    std::cout << "scene restarted on screen " << s.reloadMs << " ms after the save\n";
    EXPECT_EQ(s.framesOfRejectedGame, 0) << "a save with errors must keep the running game";
    // Without this, the zero above would also hold if every read had failed.
    EXPECT_GT(s.framesOfRunningGame, 0);
    EXPECT_TRUE(s.sameWindowAtEnd);
    EXPECT_EQ(s.gameWindowsCreated, 0) << "the game window was made anew";
    EXPECT_EQ(r.status, 0) << r.err;
    EXPECT_NE(r.err.find("ludovant-tool play: 'game.xml' changed: game reloaded, scene \"Un\" restarted"),
              std::string::npos)
        << r.err;
    EXPECT_NE(r.err.find("scene \"Un\", event 0, condition 0 \"KeyPressed\", parameter 0: error unknown-key: "
                         "\"right\" is no key name (the condition is never true); write \"Right\"\n"
                         "ludovant-tool play: 'game.xml' changed but the game has 1 error (above); the running "
                         "game goes on"),
              std::string::npos)
        << r.err;
}

} // namespace
