// The display probe on Windows: a desktop is always there for a program the user started.
#include "platform/Display.h"

DisplayProbe ProbeDisplay() {
    DisplayProbe probe;
    probe.opens = true;
    return probe;
}

// The system's graphics driver is loaded with the system's own libraries.
void PreloadGraphicsDriver() {}
