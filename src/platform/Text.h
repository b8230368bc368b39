// A text to draw: its bytes (ISO-8859-1, each byte its own character), position, size and colour, drawn in
// the default font.
#pragma once

#include <string>

#include "platform/Color.h"

struct Text {
    std::string str;
    float x = 0, y = 0;
    float size = 30;
    Color color;
};
