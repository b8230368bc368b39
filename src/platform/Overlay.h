// What the inspector draws over the game's picture in a real window: boxes in the game's pixels, lines of text
// and a graph of the last frame times. A window draws it over the picture it shows, never into the picture
// itself: screenshots and the game's own view of its pixels stay the game's.
#pragma once

#include <functional>
#include <string>
#include <vector>

#include "platform/Color.h"
#include "platform/View.h"

struct OverlayBox {
    FloatRect rect; // in the game's picture pixels (the view's corner already taken off)
    Color color;
    std::string label; // UTF-8, drawn above the box
};

struct Overlay {
    std::vector<OverlayBox> boxes;
    std::vector<std::string> lines;   // UTF-8, top left, one a line
    std::vector<std::string> hovered; // UTF-8, the object under the mouse, top right
    std::vector<float> frameSeconds;  // oldest first: the graph of frame times
};

// What separates the items of an overlay line (the variables of a list): a line too long for the window is
// wrapped there.
inline constexpr const char* kOverlayGap = "  ";

// `lines` as the window shows them: each line longer than `maxWidth` (as `widthOf` measures a text) is cut at
// the gaps into lines that fit, the following ones indented; an item wider than the window keeps a line of its
// own.
std::vector<std::string> WrappedLines(const std::vector<std::string>& lines, float maxWidth,
                                      const std::function<float(const std::string&)>& widthOf);

// Where the overlay's panels go in a window of `windowW` x `windowH` pixels, and their lines as drawn there (wrapped).
// Each band is a dark rectangle its lines are written on, one every `lineHeight` pixels from 2 below its top and 4
// right of its left edge; an empty band (no lines, no graph) has no size. The bands never overlap: in a window
// narrower than 640 pixels the texts are smaller and the object under the mouse goes below the others, at the
// bottom when there is room; in a wider one it goes at the top right, the other lines wrapped short of it.
struct OverlayPlacement {
    unsigned textSize = 13;
    float lineHeight = 16;
    std::vector<std::string> lines, hovered;
    FloatRect linesBand, graphBand, hoveredBand;
};
OverlayPlacement PlaceOverlay(const Overlay& overlay, float windowW, float windowH,
                              const std::function<float(const std::string&, unsigned textSize)>& widthOf);
