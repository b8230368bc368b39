// Whether a display opens, asked before the window library touches one: that library ends the process with an
// abort when it finds none.
#pragma once

#include <string>

struct DisplayProbe {
    bool opens = false;
    bool variableSet = false; // DISPLAY is set (and not empty)
    std::string name;         // its value
};

// Opens the display named by DISPLAY. The first connection that opens is kept open until the process ends, so
// that the server cannot reset itself between the probe and the window library's own connection.
DisplayProbe ProbeDisplay();

// Loads the graphics driver the window library will load when it makes its first context, ahead of it, from any
// thread (the loading of a software rasteriser's driver is a good part of a window's first opening). Does nothing
// where there is no such driver to load, or when the driver's folder is chosen by the environment.
void PreloadGraphicsDriver();
