// Letterbox arithmetic in whole numbers (64-bit, exact): no rounding drift between the picture's size, the
// mapping of a window point to the game and the way back.
#include "platform/Letterbox.h"

#include <algorithm>
#include <cstdint>

namespace {
using i64 = std::int64_t;

// Division rounding towards minus infinity (points left of or above the picture have negative offsets).
i64 FloorDiv(i64 a, i64 b) {
    const i64 q = a / b;
    return (a % b != 0 && ((a < 0) != (b < 0))) ? q - 1 : q;
}

// One axis of a window point: the game pixel whose area holds the window pixel's centre.
int ToGame(int windowCoord, int start, int extent, unsigned gameSide) {
    const i64 offset = static_cast<i64>(windowCoord) - start;
    const i64 g = FloorDiv((2 * offset + 1) * static_cast<i64>(gameSide), 2 * static_cast<i64>(extent));
    return static_cast<int>(std::clamp<i64>(g, 0, static_cast<i64>(gameSide) - 1));
}

int ToWindow(int gameCoord, int start, int extent, unsigned gameSide) {
    const i64 w = FloorDiv((2 * static_cast<i64>(gameCoord) + 1) * extent, 2 * static_cast<i64>(gameSide));
    return static_cast<int>(std::clamp<i64>(start + w, INT32_MIN, INT32_MAX));
}
} // namespace

PictureRect FitPicture(unsigned gameW, unsigned gameH, unsigned windowW, unsigned windowH, bool integerScale) {
    PictureRect r;
    if (gameW == 0 || gameH == 0 || windowW == 0 || windowH == 0)
        return r;
    const i64 gw = gameW, gh = gameH, ww = windowW, wh = windowH;
    i64 width, height;
    const i64 factor = std::min(ww / gw, wh / gh);
    if (integerScale && factor >= 1) {
        width = gw * factor;
        height = gh * factor;
    } else if (ww * gh <= wh * gw) {
        // The window is narrower than the game: the picture takes the full width, bars above and below.
        width = ww;
        height = std::clamp<i64>((2 * gh * ww + gw) / (2 * gw), 1, wh);
    } else {
        height = wh;
        width = std::clamp<i64>((2 * gw * wh + gh) / (2 * gh), 1, ww);
    }
    r.width = static_cast<int>(width);
    r.height = static_cast<int>(height);
    r.left = static_cast<int>((ww - width) / 2);
    r.top = static_cast<int>((wh - height) / 2);
    return r;
}

GamePoint WindowToGame(const PictureRect& picture, unsigned gameW, unsigned gameH, int windowX, int windowY) {
    GamePoint p;
    if (picture.width <= 0 || picture.height <= 0 || gameW == 0 || gameH == 0)
        return p;
    p.x = ToGame(windowX, picture.left, picture.width, gameW);
    p.y = ToGame(windowY, picture.top, picture.height, gameH);
    p.inside = windowX >= picture.left && windowX - picture.left < picture.width && windowY >= picture.top &&
               windowY - picture.top < picture.height;
    return p;
}

WindowPoint GameToWindow(const PictureRect& picture, unsigned gameW, unsigned gameH, int gameX, int gameY) {
    WindowPoint p;
    if (gameW == 0 || gameH == 0)
        return p;
    p.x = ToWindow(gameX, picture.left, picture.width, gameW);
    p.y = ToWindow(gameY, picture.top, picture.height, gameH);
    return p;
}
