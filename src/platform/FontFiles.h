// Where the default font of texts ("DejaVu Sans") is looked for on this system.
#pragma once

#include <string>
#include <vector>

// The font files to try, in order; the first that loads is the default font.
std::vector<std::string> DefaultFontFiles();
