// Which quads a frame may leave out: a quad is hidden only when every pixel whose centre it may cover is covered
// by the opaque texels of quads drawn after it. Each case draws one quad, then one over it, on a small target,
// and says whether the first is hidden: opaque and partly transparent textures, tints below full opacity,
// turned, scaled and mirrored quads, places that are not whole pixels, and a zoomed view.
#include <gtest/gtest.h>

#include <cmath>
#include <cstddef>
#include <vector>

#include "platform/HiddenQuads.h"

namespace {

struct Vertex {
    float x, y, u, v;
};

// A texture of 8 x 8 texels, opaque but for the texels `hole` says.
template <typename Hole> std::vector<uint8_t> Texture(Hole hole) {
    std::vector<uint8_t> pixels(8 * 8 * 4, 255);
    for (int y = 0; y < 8; ++y)
        for (int x = 0; x < 8; ++x)
            pixels[(y * 8 + x) * 4 + 3] = hole(x, y) ? 0 : 255;
    return pixels;
}

// A quad drawn from the texture region `r`: its top-left corner at (x, y), scaled by sx and sy, turned by
// `degrees` about that corner, tinted with opacity `alpha`.
struct Quad {
    float x, y;
    IntRect r = IntRect{0, 0, 8, 8};
    float sx = 1, sy = 1, degrees = 0;
    int alpha = 255;
};

void Add(std::vector<Vertex>& out, const Quad& q) {
    const double a = q.degrees * 3.14159265358979 / 180, c = std::cos(a), s = std::sin(a);
    const float w = std::abs(q.r.width) * q.sx, h = std::abs(q.r.height) * q.sy;
    const float local[4][2] = {{0, 0}, {w, 0}, {w, h}, {0, h}};
    const float left = static_cast<float>(q.r.left), right = left + static_cast<float>(q.r.width);
    const float top = static_cast<float>(q.r.top), bottom = top + static_cast<float>(q.r.height);
    const float uv[4][2] = {{left, top}, {right, top}, {right, bottom}, {left, bottom}};
    for (int i : {0, 1, 2, 0, 2, 3}) {
        const float x =
            q.degrees == 0 ? q.x + local[i][0] : static_cast<float>(q.x + c * local[i][0] - s * local[i][1]);
        const float y =
            q.degrees == 0 ? q.y + local[i][1] : static_cast<float>(q.y + s * local[i][0] + c * local[i][1]);
        out.push_back({x, y, uv[i][0], uv[i][1]});
    }
}

TEST(HiddenQuads, OnlyQuadsWhollyCoveredByOpaqueTexelsDrawnAfterThemAreHidden) {
    const std::vector<uint8_t> opaque = Texture([](int, int) { return false; });
    const std::vector<uint8_t> corner = Texture([](int x, int y) { return x == 7 && y == 7; });
    const std::vector<uint8_t> column = Texture([](int x, int) { return x == 7; });
    const View own(FloatRect{0, 0, 64, 48}), zoomed(FloatRect{0, 0, 32, 24});
    const struct {
        const char* name;
        Quad under;
        Quad over;
        const std::vector<uint8_t>* overTexture;
        const View* view;
        bool hidden;
    } cases[] = {
        {"the same place", {10, 10}, {10, 10}, &opaque, &own, true},
        {"over it but for a column", {10, 10}, {11, 10}, &opaque, &own, false},
        {"over it with a tint just below opaque", {10, 10}, {10, 10, {0, 0, 8, 8}, 1, 1, 0, 254}, &opaque, &own, false},
        {"a see-through quad under an opaque one", {10, 10, {0, 0, 8, 8}, 1, 1, 0, 100}, {10, 10}, &opaque, &own, true},
        {"a transparent texel over one of its pixels", {10, 10}, {10, 10}, &corner, &own, false},
        {"inside the opaque part of a texture with a hole", {10, 10, {0, 0, 7, 7}}, {10, 10}, &corner, &own, true},
        {"upside down: the hole comes on top", {10, 10, {0, 0, 7, 7}}, {10, 10, {0, 8, 8, -8}}, &corner, &own, false},
        {"upside down: under the opaque part", {10, 11, {0, 0, 7, 7}}, {10, 10, {0, 8, 8, -8}}, &corner, &own, true},
        {"mirrored: the clear column comes on the left",
         {10, 10, {0, 0, 7, 7}},
         {10, 10, {8, 0, -8, 8}},
         &column,
         &own,
         false},
        {"mirrored: beside the clear column", {11, 10, {0, 0, 7, 7}}, {10, 10, {8, 0, -8, 8}}, &column, &own, true},
        {"turned, under a straight one", {14, 11, {0, 0, 4, 4}, 1, 1, 30}, {10, 10}, &opaque, &own, true},
        // Read as straight from its first corners, the turned quad would cover x 14 to 19.7, y 6 to 11.7.
        {"in a turned one's box, outside it",
         {18, 6, {0, 0, 2, 2}},
         {14, 6, {0, 0, 8, 8}, 1, 1, 45},
         &opaque,
         &own,
         false},
        {"under one scaled up", {10, 10}, {8, 8, {0, 0, 8, 8}, 1.5f, 1.5f}, &opaque, &own, true},
        {"half a pixel off: its first column's centres on the edge", {10, 10}, {10.5f, 10}, &opaque, &own, false},
        {"under one not at whole pixels that covers every centre", {10, 10}, {9.6f, 9.6f}, &opaque, &own, true},
        {"a view that doubles, under one scaled not at whole pixels",
         {10, 10, {0, 0, 4, 4}},
         {9.75f, 9.75f, {0, 0, 8, 8}, 0.5625f, 0.5625f},
         &opaque,
         &zoomed,
         true},
        {"a view that doubles, half off the target, covered where on it",
         {30, 10, {0, 0, 4, 4}},
         {30, 10, {0, 0, 8, 8}, 0.25f, 0.5f},
         &opaque,
         &zoomed,
         true},
        {"a view that doubles, half off the target, a column uncovered",
         {30, 10, {0, 0, 4, 4}},
         {30.25f, 10, {0, 0, 8, 8}, 0.25f, 0.5f},
         &opaque,
         &zoomed,
         false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        hidden_quads::OpaqueRegions underRegions, overRegions;
        std::vector<Vertex> vertices;
        Add(vertices, c.under);
        Add(vertices, c.over);
        const hidden_quads::OpaqueParts* parts[2] = {
            c.under.alpha == 255 ? underRegions.Of(opaque.data(), 8, 8, c.under.r) : nullptr,
            c.over.alpha == 255 ? overRegions.Of(c.overTexture->data(), 8, 8, c.over.r) : nullptr};
        hidden_quads::HiddenQuads finder;
        const hidden_quads::QuadVertices layout{vertices.data(), sizeof(Vertex), offsetof(Vertex, x),
                                                offsetof(Vertex, u)};
        const bool any = finder.Find(layout, parts, {{0, 2, c.view}}, 2, 64, 48);
        EXPECT_EQ(any, c.hidden);
        EXPECT_EQ(any && finder.Hidden(0), c.hidden);
        EXPECT_FALSE(any && finder.Hidden(1)); // the last quad drawn is never hidden
    }
}

TEST(HiddenQuads, ARegionReachingOutsideItsImageHasNoOpaquePart) {
    const std::vector<uint8_t> opaque = Texture([](int, int) { return false; });
    hidden_quads::OpaqueRegions regions;
    EXPECT_NE(regions.Of(opaque.data(), 8, 8, IntRect{0, 0, 8, 8}), nullptr);
    EXPECT_EQ(regions.Of(opaque.data(), 8, 8, IntRect{1, 0, 8, 8}), nullptr);
    EXPECT_EQ(regions.Of(opaque.data(), 8, 8, IntRect{0, 0, -1, 8}), nullptr);
}

} // namespace
