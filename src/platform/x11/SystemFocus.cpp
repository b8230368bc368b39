// Window focus on X11, asked of the X server directly: the window library only asks for it when another of
// its windows has the focus, and the window just replaced no longer exists.
#include "platform/sfml/SystemFocus.h"

#include <X11/Xlib.h>

#include <chrono>
#include <thread>

namespace {
// A window gone or unmapped meanwhile makes these requests fail; the default handler would end the process.
int IgnoreError(::Display*, XErrorEvent*) {
    return 0;
}
} // namespace

void FocusSystemWindow(sf::Window& window) {
    ::Display* display = XOpenDisplay(nullptr);
    if (!display)
        return;
    const ::Window handle = window.getSystemHandle();
    const auto previous = XSetErrorHandler(IgnoreError);
    // The focus goes only to a window the server shows; a new window is mapped a moment after its creation.
    for (int attempt = 0; attempt < 100; ++attempt) {
        XWindowAttributes attributes;
        if (XGetWindowAttributes(display, handle, &attributes) && attributes.map_state == IsViewable) {
            XRaiseWindow(display, handle);
            XSetInputFocus(display, handle, RevertToParent, CurrentTime);
            break;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    XSync(display, False);
    XSetErrorHandler(previous);
    XCloseDisplay(display);
}
