// The display probe, on X11 (the window library's own display server on this platform).
#include "platform/Display.h"

#include <X11/Xlib.h>
#include <cstdlib>

DisplayProbe ProbeDisplay() {
    DisplayProbe probe;
    const char* name = std::getenv("DISPLAY");
    probe.variableSet = name && *name;
    if (probe.variableSet)
        probe.name = name;
    if (::Display* display = XOpenDisplay(nullptr)) {
        XCloseDisplay(display);
        probe.opens = true;
    }
    return probe;
}
