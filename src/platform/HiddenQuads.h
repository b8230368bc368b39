// Finding the quads of a frame that opaque quads drawn after them hide wholly: a renderer that leaves them out
// draws the same picture, pixel for pixel, with less to fill. The geometry only: renderers hand their vertices
// over by where each vertex keeps its position and texture coordinates.
#pragma once

#include <algorithm>
#include <array>
#include <cstddef>
#include <cstdint>
#include <map>
#include <vector>

#include "platform/Sprite.h"
#include "platform/View.h"

namespace hidden_quads {

// A rectangle of a texture whose texels are all opaque, in texels (right and bottom excluded).
struct OpaquePart {
    int left, top, right, bottom;
};
using OpaqueParts = std::vector<OpaquePart>;

// The opaque parts of an image's regions, found once per region and kept with the image's texture: the most of
// a region's opaque texels that a few rectangles hold, largest first.
class OpaqueRegions {
public:
    // The opaque parts of region `r` (mirrored when its width or height is negative) of the `width` x `height`
    // RGBA `pixels`, or nullptr when it has none or reaches outside the image (the edge texels would be drawn
    // there). The pointer stays valid as long as this object.
    const OpaqueParts* Of(const uint8_t* pixels, unsigned width, unsigned height, const IntRect& r) {
        // Crowds draw one region over and over: the last one asked is answered at once.
        if (!asked_ || r.left != lastAsked_.left || r.top != lastAsked_.top || r.width != lastAsked_.width ||
            r.height != lastAsked_.height)
            Ask(pixels, width, height, r);
        return lastAnswer_;
    }

private:
    void Ask(const uint8_t* pixels, unsigned width, unsigned height, const IntRect& r);
    // Keyed by the region's left, top, right, bottom; the map's nodes stay put, frames point into them.
    std::map<std::array<int, 4>, OpaqueParts> parts_;
    bool asked_ = false;
    IntRect lastAsked_;
    const OpaqueParts* lastAnswer_ = nullptr;
};

// Where a renderer's vertices keep their place and texture coordinates (two floats each, in world units and in
// texels). A quad is six vertices, two triangles 0 1 2 and 0 2 5: its corners are the vertices 0, 1, 2 and 5,
// drawn from the texture region's top-left, top-right, bottom-right and bottom-left corners.
struct QuadVertices {
    const void* first;
    size_t stride;    // bytes from one vertex to the next
    size_t position;  // offset of x (y follows)
    size_t texCoords; // offset of u (v follows)
};

// Quads drawn one after the other through one view: `first` and `count` in quads.
struct QuadRun {
    size_t first, count;
    const View* view;
};

// Kept from frame to frame, so that finding hidden quads does not allocate once its buffers have grown.
class HiddenQuads {
public:
    // Walks the quads of `runs` (in the order drawn on a `width` x `height` target) back to front: a quad is
    // hidden when every pixel it may touch is covered by the opaque parts of quads drawn after it. `parts[q]` is
    // the opaque parts of quad q's texture region when its tint is opaque, else null. False when none is hidden.
    bool Find(const QuadVertices& vertices, const OpaqueParts* const* parts, const std::vector<QuadRun>& runs,
              size_t quads, int width, int height);
    // After Find found some: whether quad q is hidden.
    bool Hidden(size_t q) const { return hidden_[q] != 0; }
    // After Find found some: copies the six vertices of each quad of `quads` quads from `firstQuad` that is not
    // hidden, in order, from `from` (the frame's vertices) to `to`; returns how many vertices it copied.
    template <typename Vertex> size_t CopyKept(const Vertex* from, size_t firstQuad, size_t quads, Vertex* to) const {
        size_t n = 0;
        for (size_t q = firstQuad; q < firstQuad + quads; ++q)
            if (!Hidden(q)) {
                std::copy_n(from + 6 * q, 6, to + n);
                n += 6;
            }
        return n;
    }

private:
    std::vector<uint64_t> covered_; // a bit for each pixel of the target, row after row
    std::vector<uint8_t> hidden_;   // for each quad
};

// How many quads have been found hidden since the program started.
uint64_t LeftOut();

} // namespace hidden_quads
