// Closing the player's window from tests.
#include "support/XWindows.h"

#include <X11/Xlib.h>
#include <X11/Xutil.h>

#include <chrono>
#include <signal.h>
#include <thread>

namespace {
// Windows come and go while they are looked at (the loading window is destroyed when the game window is
// made): a query about a window that is gone is expected, not a reason to end the test process.
int IgnoreXErrors(Display*, XErrorEvent*) { return 0; }
} // namespace

void WatchAndClose(int pid, void* user) {
    auto* watch = static_cast<WindowWatch*>(user);
    XSetErrorHandler(IgnoreXErrors);
    Display* display = XOpenDisplay(nullptr);
    if (!display)
        return;
    const Atom protocols = XInternAtom(display, "WM_PROTOCOLS", False);
    const Atom deleteWindow = XInternAtom(display, "WM_DELETE_WINDOW", False);
    // Window creations are reported as events, so even a window that lives for a moment is seen.
    XSelectInput(display, DefaultRootWindow(display), SubstructureNotifyMask);
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(30);
    while (!watch->closeSent && std::chrono::steady_clock::now() < deadline) {
        while (XPending(display)) {
            XEvent ev;
            XNextEvent(display, &ev);
            if (ev.type == CreateNotify)
                watch->sizesSeen.insert({ev.xcreatewindow.width, ev.xcreatewindow.height});
        }
        ::Window root = DefaultRootWindow(display), parent, *children = nullptr;
        unsigned count = 0;
        if (XQueryTree(display, root, &root, &parent, &children, &count)) {
            for (unsigned i = 0; i < count; ++i) {
                XWindowAttributes attrs;
                if (!XGetWindowAttributes(display, children[i], &attrs) || attrs.map_state != IsViewable)
                    continue;
                watch->sizesSeen.insert({attrs.width, attrs.height});
                if (attrs.width == watch->wantWidth && attrs.height == watch->wantHeight) {
                    std::this_thread::sleep_for(std::chrono::duration<double>(watch->settleSeconds));
                    if (watch->signal) {
                        kill(pid, watch->signal);
                        watch->closeSent = true;
                        break;
                    }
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
