// The inspector's overlay lines fitted to the window they are drawn in.
#include "platform/Overlay.h"

#include <algorithm>

namespace {
constexpr float kMargin = 4; // from the window's edges
constexpr float kGap = 6;    // between two bands
constexpr float kPadX = 8, kPadY = 6;

// The band of `lines` with its top left corner at (left, top).
FloatRect Band(const std::vector<std::string>& lines, float left, float top, float lineHeight,
               const std::function<float(const std::string&)>& widthOf) {
    // No padding is added without lines, so the width is zero, which PlaceOverlay takes as nothing
    // to leave room for.
    if (lines.empty())
        return {left, top, left, top};
    float width = 0;
    for (const std::string& line : lines)
        width = std::max(width, widthOf(line));
    return {left, top, left + width + kPadX, top + lineHeight * static_cast<float>(lines.size()) + kPadY};
}

// The size is kept: all four values are computed from the old `r` before it is assigned.
void MoveTo(FloatRect& r, float left, float top) {
    r = {left, top, left + r.right - r.left, top + r.bottom - r.top};
}
} // namespace

std::vector<std::string> WrappedLines(const std::vector<std::string>& lines, float maxWidth,
                                      const std::function<float(const std::string&)>& widthOf) {
    const std::string gap = kOverlayGap;
    std::vector<std::string> out;
    for (const std::string& line : lines) {
        if (widthOf(line) <= maxWidth) {
            out.push_back(line);
            continue;
        }
        std::string current;
        // `<=` because a line ending in a gap has an empty last item; the step past the end then
        // stops the loop.
        for (size_t at = 0; at <= line.size();) {
            size_t end = line.find(gap, at);
            if (end == std::string::npos)
                end = line.size();
            const std::string item = line.substr(at, end - at);
            const std::string longer = current.empty() ? item : current + gap + item;
            // With one unit a character and a `maxWidth` of 8, "aaa  bbb  ccc" gives "aaa  bbb"
            // and "  ccc". The empty test keeps a first item that is too wide from pushing a blank
            // line before it.
            if (!current.empty() && widthOf(longer) > maxWidth) {
                out.push_back(current);
                current = gap + item; // a continued line is indented
            } else {
                current = longer;
            }
            at = end + gap.size();
        }
        if (!current.empty())
            out.push_back(current);
    }
    return out;
}

OverlayPlacement PlaceOverlay(const Overlay& overlay, float windowW, float windowH,
                              const std::function<float(const std::string&, unsigned textSize)>& widthOf) {
    OverlayPlacement p;
    const bool narrow = windowW < 640;
    // Set before any text is measured: `width` reads it at each call.
    p.textSize = narrow ? 10 : 13;
    p.lineHeight = narrow ? 12 : 16;
    const auto width = [&](const std::string& s) { return widthOf(s, p.textSize); };
    const float full = windowW - 2 * kMargin - kPadX; // the widest line a band may hold

    // In a wide window half the width is the limit: at 640, a line of 308 makes a band 316 wide,
    // from 320 to 636.
    p.hovered = WrappedLines(overlay.hovered, narrow ? full : windowW / 2 - kMargin - kPadX, width);
    // Placed here for its size only; its corner is set at the end, once `below` is known.
    p.hoveredBand = Band(p.hovered, 0, kMargin, p.lineHeight, width);
    const float hoveredW = p.hoveredBand.right - p.hoveredBand.left;
    // At 640, a band 316 wide takes 322 and leaves 302 for the other lines: their band ends at
    // 314, 6 short of it.
    const float besideHovered = !narrow && hoveredW > 0 ? hoveredW + kGap : 0;
    p.lines = WrappedLines(overlay.lines, full - besideHovered, width);
    p.linesBand = Band(p.lines, kMargin, kMargin, p.lineHeight, width);

    float below = p.lines.empty() ? kMargin : p.linesBand.bottom + kGap;
    if (!overlay.frameSeconds.empty()) {
        const float graphW = narrow ? std::min(160.f, windowW / 2) : 240.f, graphH = narrow ? 30.f : 50.f;
        p.graphBand = {kMargin, below, kMargin + graphW, below + graphH};
        below = p.graphBand.bottom + kGap;
    } else {
        p.graphBand = {kMargin, below, kMargin, below};
    }
    const float hoveredH = p.hoveredBand.bottom - p.hoveredBand.top;
    // When narrow it sits against the bottom edge, unless the bands above reach further down: then
    // it follows them, even past the window's edge.
    MoveTo(p.hoveredBand, windowW - kMargin - hoveredW,
           narrow ? std::max(below, windowH - kMargin - hoveredH) : kMargin);
    return p;
}
