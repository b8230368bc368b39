// The display probe, on X11 (the window library's own display server on this platform).
#include "platform/Display.h"

#include <X11/Xlib.h>
#include <cstdlib>
#include <dlfcn.h>

DisplayProbe ProbeDisplay() {
    DisplayProbe probe;
    const char* name = std::getenv("DISPLAY");
    probe.variableSet = name && *name;
    if (probe.variableSet)
        probe.name = name;
    // The connection stays open for the life of the process, never used again. Closed, it could be the server's
    // last client: an X server with no client left resets itself (Xvfb, as xvfb-run starts it, does), and the
    // window library's own connection, made a moment later, would then be refused mid-reset, which that library
    // answers with an abort.
    static ::Display* kept = nullptr;
    if (::Display* display = XOpenDisplay(nullptr)) {
        if (kept)
            XCloseDisplay(display);
        else
            kept = display;
        probe.opens = true;
    }
    return probe;
}

void PreloadGraphicsDriver() {
    // Mesa's drivers are one library under many names: loaded once, it is the one Mesa's loader finds later under
    // any of them. Loaded privately (its symbols kept out of the process's global scope until Mesa loads it its own
    // way), and never unloaded.
    if (std::getenv("LIBGL_DRIVERS_PATH"))
        return;
    dlopen("/usr/lib/x86_64-linux-gnu/dri/swrast_dri.so", RTLD_LAZY | RTLD_LOCAL);
}
