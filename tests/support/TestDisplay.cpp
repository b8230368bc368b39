// The private X server (Xvfb started with -displayfd, so its number is known once it is ready) and the X
// requests of the window tests.
#include "support/TestDisplay.h"

#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <X11/extensions/XTest.h>

#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <thread>

namespace {
// Windows come and go while they are looked at (the loading window is destroyed when the game window is
// made): a request about a window that is gone is expected, not a reason to end the test process.
int IgnoreXErrors(Display*, XErrorEvent*) {
    return 0;
}

// Extracts one colour channel and scales it to 0..255. With mask 0xFF00, pixel 0x123456 is shifted
// by 8 and gives 0x34; with the five-bit mask 0xF800, a field of 31 gives 255 and one of 16 gives
// 16 * 255 / 31 = 131. A zero mask has to return early, since the loop would never find a set bit.
unsigned char Channel(unsigned long pixel, unsigned long mask) {
    if (!mask)
        return 0;
    int shift = 0;
    while (!(mask & 1)) {
        mask >>= 1;
        ++shift;
    }
    return static_cast<unsigned char>(((pixel >> shift) & mask) * 255 / mask);
}
} // namespace

TestDisplay::TestDisplay(int width, int height, bool connect) {
    int fds[2];
    if (pipe(fds) != 0)
        return;
    const std::string screen = std::to_string(width) + "x" + std::to_string(height) + "x24";
    const pid_t pid = fork();
    if (pid == 0) {
        close(fds[0]);
        const std::string fd = std::to_string(fds[1]);
        // The write end of the pipe stays open across the exec, and its number is passed as text
        // so that Xvfb knows where to report its display.
        execlp("Xvfb", "Xvfb", "-displayfd", fd.c_str(), "-screen", "0", screen.c_str(), "-nolisten", "tcp",
               static_cast<char*>(nullptr));
        _exit(127);
    }
    // The parent must drop its copy of the write end: the read below sees end of file only when no
    // writer is left, and would otherwise hang if Xvfb failed to start.
    close(fds[1]);
    if (pid < 0) {
        close(fds[0]);
        return;
    }
    // Stored before the display number is read, so the destructor stops and reaps the child even
    // when startup fails below.
    pid_ = pid;
    std::string number;
    char c;
    // Blocks until Xvfb reports a number and a newline: "99\n" makes the name ":99". End of file
    // without a digit leaves the name empty and the display unconnected.
    while (read(fds[0], &c, 1) == 1 && c != '\n')
        number += c;
    close(fds[0]);
    if (number.empty())
        return;
    name_ = ":" + number;
    // The handler applies to the whole process, and replaces Xlib's default one, which prints the
    // error and exits.
    XSetErrorHandler(IgnoreXErrors);
    if (connect)
        display_ = XOpenDisplay(name_.c_str());
}

TestDisplay::TestDisplay(const std::string& name) : name_(name) {
    XSetErrorHandler(IgnoreXErrors);
    display_ = XOpenDisplay(name_.c_str());
}

TestDisplay::~TestDisplay() {
    // The connection is closed while the server still runs, because Xlib ends the process when it
    // loses its server. pid_ stays -1 for a display joined by name, so that server is left
    // running.
    if (display_)
        XCloseDisplay(display_);
    if (pid_ > 0) {
        kill(pid_, SIGTERM);
        waitpid(pid_, nullptr, 0);
    }
}

void TestDisplay::Sleep(double seconds) {
    std::this_thread::sleep_for(std::chrono::duration<double>(seconds));
}

unsigned long TestDisplay::WaitForWindow(int width, int height, double seconds) {
    // Only the sleeps are counted, so the real wait is somewhat longer than `seconds`. Without a
    // connection the loop is skipped and the result is 0 at once.
    for (double waited = 0; display_ && waited < seconds; waited += 0.02) {
        ::Window root = DefaultRootWindow(display_), parent, *children = nullptr;
        unsigned count = 0;
        ::Window found = 0;
        if (XQueryTree(display_, root, &root, &parent, &children, &count)) {
            for (unsigned i = 0; i < count && !found; ++i) {
                XWindowAttributes a;
                // A window can vanish between the tree query and this call; the request then fails
                // and the window is passed over.
                if (XGetWindowAttributes(display_, children[i], &a) && a.map_state == IsViewable && a.width == width &&
                    a.height == height)
                    found = children[i];
            }
            if (children)
                XFree(children);
        }
        if (found)
            return found;
        Sleep(0.02);
    }
    return 0;
}

bool TestDisplay::WaitUntilGone(int width, int height, double seconds) {
    for (double waited = 0; waited < seconds; waited += 0.05) {
        // 0.01 is shorter than one 0.02 step of WaitForWindow, so this looks at the window list
        // exactly once.
        if (!WaitForWindow(width, height, 0.01))
            return true;
        Sleep(0.05);
    }
    return false;
}

sf::Image TestDisplay::Capture(unsigned long window) {
    sf::Image out;
    if (!display_)
        return out;
    const ::Window w = window ? window : DefaultRootWindow(display_);
    XWindowAttributes a;
    if (!XGetWindowAttributes(display_, w, &a))
        return out;
    // The request fails for a window that is unmapped or reaches past the screen edge, and the
    // caller then gets an empty image, as for the other failures here.
    XImage* image = XGetImage(display_, w, 0, 0, static_cast<unsigned>(a.width), static_cast<unsigned>(a.height),
                              AllPlanes, ZPixmap);
    if (!image)
        return out;
    out.create(static_cast<unsigned>(a.width), static_cast<unsigned>(a.height));
    for (int y = 0; y < a.height; ++y)
        for (int x = 0; x < a.width; ++x) {
            const unsigned long p = XGetPixel(image, x, y);
            out.setPixel(
                static_cast<unsigned>(x), static_cast<unsigned>(y),
                sf::Color(Channel(p, image->red_mask), Channel(p, image->green_mask), Channel(p, image->blue_mask)));
        }
    XDestroyImage(image);
    return out;
}

void TestDisplay::MoveResize(unsigned long window, int x, int y, int width, int height) {
    // The player places a new window itself just after creating it (centred on the screen): a move made in
    // between would be undone. Move again until the window has stayed where it was put for a few checks.
    int steady = 0;
    // At most 40 rounds of 0.05 seconds, about two seconds in all. Four matching checks in a row
    // end it early, and a single mismatch restarts the count and sends the move again.
    for (int i = 0; i < 40 && steady < 4; ++i) {
        XWindowAttributes a;
        Window child;
        int rootX = 0, rootY = 0;
        const bool there = XGetWindowAttributes(display_, window, &a) &&
                           XTranslateCoordinates(display_, window, DefaultRootWindow(display_), 0, 0, &rootX, &rootY,
                                                 &child) &&
                           rootX == x && rootY == y && a.width == width && a.height == height;
        if (there) {
            ++steady;
        } else {
            steady = 0;
            XMoveResizeWindow(display_, window, x, y, static_cast<unsigned>(width), static_cast<unsigned>(height));
        }
        // Waits until the server has processed the move, so the next check does not measure a
        // request still sitting in the queue.
        XSync(display_, False);
        Sleep(0.05);
    }
}

void TestDisplay::Focus(unsigned long window) {
    XSetInputFocus(display_, window, RevertToPointerRoot, CurrentTime);
    XSync(display_, False);
}

void TestDisplay::PressKey(const std::string& keysym, bool down) {
    // The name becomes a keysym and then the keycode this server maps it to. Only that physical
    // key is sent, with no modifier such as Shift.
    const KeyCode code = XKeysymToKeycode(display_, XStringToKeysym(keysym.c_str()));
    XTestFakeKeyEvent(display_, code, down ? True : False, CurrentTime);
    XSync(display_, False);
}

void TestDisplay::TapKey(const std::string& keysym, double holdSeconds) {
    PressKey(keysym, true);
    Sleep(holdSeconds);
    PressKey(keysym, false);
}

void TestDisplay::MoveMouse(int x, int y) {
    XTestFakeMotionEvent(display_, DefaultScreen(display_), x, y, CurrentTime);
    XSync(display_, False);
}

void TestDisplay::Click(int x, int y, double holdSeconds) {
    // A synthetic button event happens wherever the pointer is, so the move comes first, with a
    // pause for the program to take it in before the press.
    MoveMouse(x, y);
    Sleep(0.1);
    XTestFakeButtonEvent(display_, 1, True, CurrentTime);
    XSync(display_, False);
    Sleep(holdSeconds);
    XTestFakeButtonEvent(display_, 1, False, CurrentTime);
    XSync(display_, False);
}

void TestDisplay::PointerPosition(int& x, int& y) {
    ::Window root, child;
    int wx, wy;
    unsigned mask;
    // x and y are relative to the root window, that is, to the screen. The other outputs are
    // required by the call and dropped.
    XQueryPointer(display_, DefaultRootWindow(display_), &root, &child, &x, &y, &wx, &wy, &mask);
}
