// The pixel-exact collision test: bounding boxes first, then a scan of the overlap for a screen pixel where
// both sprites are non-transparent. Pixels are read from the images in memory; no graphics device is needed.
#include "motion/Collisions.h"

#include <algorithm>
#include <cmath>

#include "model/Object.h"

namespace {

// The alpha a sprite shows at a local position given as a whole number of pixels (the result of a
// truncation). Positions off the sprite are transparent.
unsigned AlphaAt(const Sprite& s, double localX, double localY) {
    if (!(localX >= 0 && localY >= 0 && localX < 4294967296.0 && localY < 4294967296.0))
        return 0;
    return s.GetPixel(static_cast<unsigned>(localX), static_cast<unsigned>(localY)).a;
}

} // namespace

bool CheckCollision(const Object* a, const Object* b) {
    const float aw = a->GetWidth();
    const float ah = a->GetHeight();
    const float bw = b->GetWidth();
    const float bh = b->GetHeight();

    // Bounding boxes, strictly. Positions that are not finite never pass (every comparison fails).
    if (!(a->y + ah > b->y && a->x + aw > b->x && b->x + bw > a->x && b->y + bh > a->y))
        return false;

    const Sprite sa = a->GetCurrentSprite();
    const Sprite sb = b->GetCurrentSprite();

    // Inclusive pixel boxes; they also reject overlaps narrower than one pixel.
    const float aRight = a->x + aw - 1;
    const float aBottom = a->y + ah - 1;
    const float bRight = b->x + bw - 1;
    const float bBottom = b->y + bh - 1;
    if (a->x > bRight || b->x > aRight || a->y > bBottom || b->y > aBottom)
        return false;

    const float left = std::max(a->x, b->x);
    const float right = std::min(aRight, bRight);
    const float top = std::max(a->y, b->y);
    const float bottom = std::min(aBottom, bBottom);

    // Both boxes passed with finite positions, so the overlap is at most one sprite wide and tall and its
    // coordinates are small enough for doubles to count them exactly.
    for (double Y = std::trunc(static_cast<double>(top)); Y <= bottom; Y += 1) {
        const double ay = std::trunc(Y - a->y);
        const double by = std::trunc(Y - b->y);
        for (double X = std::trunc(static_cast<double>(left)); X <= right; X += 1) {
            if (AlphaAt(sa, std::trunc(X - a->x), ay) != 0 && AlphaAt(sb, std::trunc(X - b->x), by) != 0)
                return true;
        }
    }
    return false;
}
