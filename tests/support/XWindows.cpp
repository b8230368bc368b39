// Closing the player's window from tests.
#include "support/XWindows.h"

#include <X11/Xlib.h>
#include <X11/Xutil.h>

#include <chrono>
#include <thread>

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
                if (attrs.width == watch->wantWidth && attrs.height == watch->wantHeight) {
                    std::this_thread::sleep_for(std::chrono::duration<double>(watch->settleSeconds));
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
