// Hidden quads: the opaque rectangles of texture regions, a bit for each pixel of the target covered by them, and
// the back-to-front walk that finds the quads wholly covered.
#include "platform/HiddenQuads.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#ifdef __SSE2__
#include <emmintrin.h>
#endif

#include "platform/Clock.h"

namespace hidden_quads {
namespace {

uint64_t g_leftOut = 0;

// The largest rectangle of available cells in a w x h grid (row by row, the heights of the available columns
// above, and the widest span each height holds).
OpaquePart LargestRectangle(const std::vector<uint8_t>& available, int w, int h) {
    OpaquePart best{0, 0, 0, 0};
    long bestArea = 0;
    std::vector<int> heights(static_cast<size_t>(w) + 1, 0), stack;
    for (int y = 0; y < h; ++y) {
        for (int x = 0; x < w; ++x)
            heights[x] = available[static_cast<size_t>(y) * w + x] ? heights[x] + 1 : 0;
        stack.clear();
        for (int x = 0; x <= w; ++x) {
            while (!stack.empty() && heights[stack.back()] >= heights[x]) {
                const int height = heights[stack.back()];
                stack.pop_back();
                const int left = stack.empty() ? 0 : stack.back() + 1;
                const long area = static_cast<long>(height) * (x - left);
                if (area > bestArea) {
                    bestArea = area;
                    best = {left, y + 1 - height, x, y + 1};
                }
            }
            stack.push_back(x);
        }
    }
    return best;
}

// A pixel that a quad draws from one of these rectangles, with an opaque tint, is replaced whatever lay under it.
OpaqueParts FindOpaqueParts(const uint8_t* pixels, unsigned width, int left, int top, int w, int h) {
    auto opaque = [&](int x, int y) {
        return pixels[(static_cast<size_t>(top + y) * width + (left + x)) * 4 + 3] == 255;
    };
    bool all = true;
    for (int y = 0; y < h && all; ++y)
        for (int x = 0; x < w && all; ++x)
            all = opaque(x, y);
    if (all)
        return {{left, top, left + w, top + h}};
    std::vector<uint8_t> available(static_cast<size_t>(w) * h);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x)
            available[static_cast<size_t>(y) * w + x] = opaque(x, y);
    // A few rectangles, none too small to hide a pixel once drawn; a large region gets one only.
    const long area = static_cast<long>(w) * h;
    const int most = area <= 65536 ? 8 : 1;
    const long least = std::max(16L, area / 64);
    OpaqueParts parts;
    for (int k = 0; k < most; ++k) {
        const OpaquePart r = LargestRectangle(available, w, h);
        if (static_cast<long>(r.right - r.left) * (r.bottom - r.top) < least)
            break;
        for (int y = r.top; y < r.bottom; ++y)
            std::fill_n(available.begin() + static_cast<long>(y) * w + r.left, r.right - r.left, 0);
        parts.push_back({left + r.left, top + r.top, left + r.right, top + r.bottom});
    }
    return parts;
}

// A view's mapping from world units to the target's pixels (x right, y down, a pixel's centre at +0.5).
struct Screen {
    double ox, oy, kx, ky, magnitude;
    bool valid;
    Screen(const View& view, int width, int height)
        : ox(double(view.GetCenterX()) - view.GetHalfWidth()), oy(double(view.GetCenterY()) - view.GetHalfHeight()),
          kx(width / (2.0 * view.GetHalfWidth())), ky(height / (2.0 * view.GetHalfHeight())),
          magnitude(std::abs(double(view.GetCenterX())) + std::abs(double(view.GetCenterY())) +
                    std::abs(double(view.GetHalfWidth())) + std::abs(double(view.GetHalfHeight()))),
          valid(std::isfinite(ox + oy + kx + ky + magnitude) && view.GetHalfWidth() != 0 && view.GetHalfHeight() != 0) {
    }
    double X(float x) const { return (x - ox) * kx; }
    double Y(float y) const { return (y - oy) * ky; }
    // How far the graphics pipeline may place an edge from where it is computed here, in pixels: its
    // sub-pixel grid and the rounding of single-precision coordinates of this size, many times over.
    double Margin(double coordinates) const {
        return 1.0 / 32 + 1e-6 * (coordinates + magnitude) * std::max(std::abs(kx), std::abs(ky));
    }
};

// The target's pixels covered by opaque parts so far, one bit each, kept by columns of 64 pixels: the word of
// pixels 64w..64w+63 of row y is bits[w * height + y], so that a box's rows of one column are consecutive words,
// tested and set with one mask for all of them.
class Coverage {
public:
    Coverage(std::vector<uint64_t>& bits, int width, int height)
        : bits_(bits), width_(width), height_(height), words_((width + 63) / 64) {
        bits_.assign(static_cast<size_t>(words_) * height_, 0);
    }
    // Whether every pixel whose centre lies in the box (its edges included) is covered; pixels off the target
    // are never drawn.
    bool All(double left, double right, double top, double bottom) const {
        Span s;
        if (!Pixels(left, right, top, bottom, s))
            return true;
        const uint64_t* column = bits_.data() + static_cast<size_t>(s.w0) * height_;
        if (s.w0 == s.w1)
            return Covered(column, s.y0, s.y1, s.first & s.last);
        if (!Covered(column, s.y0, s.y1, s.first))
            return false;
        for (int w = s.w0 + 1; w < s.w1; ++w)
            if (!Covered(column += height_, s.y0, s.y1, ~uint64_t(0)))
                return false;
        return Covered(column + height_, s.y0, s.y1, s.last);
    }
    // Covers every pixel whose centre lies in the box.
    void Cover(double left, double right, double top, double bottom) {
        Span s;
        if (!Pixels(left, right, top, bottom, s))
            return;
        uint64_t* column = bits_.data() + static_cast<size_t>(s.w0) * height_;
        if (s.w0 == s.w1) {
            Set(column, s.y0, s.y1, s.first & s.last);
            return;
        }
        Set(column, s.y0, s.y1, s.first);
        for (int w = s.w0 + 1; w < s.w1; ++w)
            Set(column += height_, s.y0, s.y1, ~uint64_t(0));
        Set(column + height_, s.y0, s.y1, s.last);
    }

private:
    // Whether the bits of `mask` are set in the rows y0..y1 of a column: an AND of them all, eight rows at a time.
    static bool Covered(const uint64_t* column, int y0, int y1, uint64_t mask) {
        if ((column[y0] & mask) != mask) // a quad that shows mostly does so in its first row already
            return false;
        uint64_t all[8] = {~uint64_t(0), ~uint64_t(0), ~uint64_t(0), ~uint64_t(0),
                           ~uint64_t(0), ~uint64_t(0), ~uint64_t(0), ~uint64_t(0)};
        int y = y0;
        for (; y + 7 <= y1; y += 8)
            for (int k = 0; k < 8; ++k)
                all[k] &= column[y + k];
        for (; y <= y1; ++y)
            all[0] &= column[y];
        return (all[0] & all[1] & all[2] & all[3] & all[4] & all[5] & all[6] & all[7] & mask) == mask;
    }
    // Sets the bits of `mask` in the rows y0..y1 of a column.
    static void Set(uint64_t* column, int y0, int y1, uint64_t mask) {
        int y = y0;
        for (; y + 3 <= y1; y += 4) {
            column[y] |= mask;
            column[y + 1] |= mask;
            column[y + 2] |= mask;
            column[y + 3] |= mask;
        }
        for (; y <= y1; ++y)
            column[y] |= mask;
    }
    // A box's pixels: the columns w0..w1, the masks of its first and last column, its rows.
    struct Span {
        int w0, w1, y0, y1;
        uint64_t first, last;
    };
#ifndef __SSE2__
    // std::ceil and std::floor of `a` clamped to [low, high] (whole numbers, low >= -1, `a` no NaN), without the
    // library call: truncation rounds towards zero, which is the floor or the ceiling on each side of it.
    static int Ceil(double a, double low, double high) {
        a = a < low ? low : a;
        a = a > high ? high : a;
        const int i = static_cast<int>(a);
        return i + (i < a);
    }
    static int Floor(double a, double low, double high) {
        a = a < low ? low : a;
        a = a > high ? high : a;
        const int i = static_cast<int>(a);
        return i - (i > a);
    }
#endif
    // The pixels whose centre x + 0.5 lies in [left, right] (and the same for y), clipped to the target; false
    // when there are none.
    bool Pixels(double left, double right, double top, double bottom, Span& s) const {
        if (!(left <= right && top <= bottom)) // an empty box, or a NaN
            return false;
            // Clamping to whole bounds before or after rounding gives the same: the first and last pixels on the
            // target, the last one left of the first when there is none.
#ifdef __SSE2__
        // The same ceilings and floors as below, x and y side by side.
        const __m128d half = _mm_set1_pd(0.5);
        const __m128d from =
            _mm_min_pd(_mm_max_pd(_mm_sub_pd(_mm_set_pd(top, left), half), _mm_setzero_pd()), firstMost_);
        const __m128d to =
            _mm_min_pd(_mm_max_pd(_mm_sub_pd(_mm_set_pd(bottom, right), half), _mm_set1_pd(-1)), lastMost_);
        __m128i first = _mm_cvttpd_epi32(from), last = _mm_cvttpd_epi32(to);
        // Truncation went down where it fell short of the value, up where it passed it: one more, one less.
        const __m128i up = _mm_castpd_si128(_mm_cmplt_pd(_mm_cvtepi32_pd(first), from));
        const __m128i down = _mm_castpd_si128(_mm_cmpgt_pd(_mm_cvtepi32_pd(last), to));
        first = _mm_sub_epi32(first, _mm_shuffle_epi32(up, _MM_SHUFFLE(3, 3, 2, 0)));
        last = _mm_add_epi32(last, _mm_shuffle_epi32(down, _MM_SHUFFLE(3, 3, 2, 0)));
        const int x0 = _mm_cvtsi128_si32(first), y0 = _mm_cvtsi128_si32(_mm_srli_si128(first, 4));
        const int x1 = _mm_cvtsi128_si32(last), y1 = _mm_cvtsi128_si32(_mm_srli_si128(last, 4));
#else
        const int x0 = Ceil(left - 0.5, 0, width_), x1 = Floor(right - 0.5, -1, width_ - 1.0);
        const int y0 = Ceil(top - 0.5, 0, height_), y1 = Floor(bottom - 0.5, -1, height_ - 1.0);
#endif
        if (!(x0 <= x1 && y0 <= y1))
            return false;
        s.w0 = static_cast<int>(static_cast<unsigned>(x0) / 64);
        s.w1 = static_cast<int>(static_cast<unsigned>(x1) / 64);
        s.y0 = y0;
        s.y1 = y1;
        s.first = ~uint64_t(0) << (static_cast<unsigned>(x0) % 64);
        s.last = ~uint64_t(0) >> (63 - static_cast<unsigned>(x1) % 64);
        return true;
    }
    std::vector<uint64_t>& bits_;
    int width_, height_, words_;
#ifdef __SSE2__
    // The bounds of the first and of the last pixel, x and y.
    __m128d firstMost_ = _mm_set_pd(height_, width_), lastMost_ = _mm_set_pd(height_ - 1.0, width_ - 1.0);
#endif
};

// A quad's corners, read where the renderer keeps them: their places for every quad, their texture coordinates
// only for the quads that may hide others.
class QuadCorners {
public:
    QuadCorners(const QuadVertices& vertices, size_t q)
        : layout_(vertices), quad_(static_cast<const unsigned char*>(vertices.first) + 6 * q * vertices.stride) {
        for (int k = 0; k < 4; ++k) {
            const float* position = Of(k, layout_.position);
            x[k] = position[0];
            y[k] = position[1];
        }
    }
    float U(int k) const { return Of(k, layout_.texCoords)[0]; }
    float V(int k) const { return Of(k, layout_.texCoords)[1]; }
    float x[4], y[4]; // the vertices 0, 1, 2 and 5

private:
    const float* Of(int k, size_t offset) const {
        return reinterpret_cast<const float*>(quad_ + (k == 3 ? 5 : k) * layout_.stride + offset);
    }
    const QuadVertices& layout_;
    const unsigned char* quad_;
};

} // namespace

void OpaqueRegions::Ask(const uint8_t* pixels, unsigned width, unsigned height, const IntRect& r) {
    const int left = std::min(r.left, r.left + r.width), top = std::min(r.top, r.top + r.height);
    const std::array<int, 4> key{left, top, left + std::abs(r.width), top + std::abs(r.height)};
    auto found = parts_.find(key);
    if (found == parts_.end()) {
        // Found while a frame is drawn, once per region, like the texture: the time is loading time.
        const WallClock finding;
        OpaqueParts parts;
        if (pixels && key[0] >= 0 && key[1] >= 0 && key[2] > key[0] && key[3] > key[1] &&
            key[2] <= static_cast<int>(width) && key[3] <= static_cast<int>(height))
            parts = FindOpaqueParts(pixels, width, key[0], key[1], key[2] - key[0], key[3] - key[1]);
        found = parts_.emplace(key, std::move(parts)).first;
        AddBlockedSeconds(finding.GetElapsedTime());
    }
    asked_ = true;
    lastAsked_ = r;
    lastAnswer_ = found->second.empty() ? nullptr : &found->second;
}

bool HiddenQuads::Find(const QuadVertices& vertices, const OpaqueParts* const* parts, const std::vector<QuadRun>& runs,
                       size_t quads, int width, int height) {
    if (quads < 2 || width <= 0 || height <= 0)
        return false;
    // Only an opaque part can hide anything: without one, the pass is a look at each quad's parts.
    if (std::none_of(parts, parts + quads, [](const OpaqueParts* p) { return p != nullptr; }))
        return false;
    Coverage covered(covered_, width, height);
    hidden_.assign(quads, 0);
    bool any = false;
    for (size_t i = runs.size(); i-- > 0;) {
        const QuadRun& run = runs[i];
        if (!run.view)
            continue;
        const Screen screen(*run.view, width, height);
        if (!screen.valid)
            continue;
        for (size_t q = run.first + run.count; q-- > run.first;) {
            const QuadCorners v(vertices, q);
            // A screen coordinate grows (or falls, for a flipped view) with the world's, rounding included: the
            // box's sides are those of the extreme corners.
            const float minX = std::min(std::min(v.x[0], v.x[1]), std::min(v.x[2], v.x[3]));
            const float maxX = std::max(std::max(v.x[0], v.x[1]), std::max(v.x[2], v.x[3]));
            const float minY = std::min(std::min(v.y[0], v.y[1]), std::min(v.y[2], v.y[3]));
            const float maxY = std::max(std::max(v.y[0], v.y[1]), std::max(v.y[2], v.y[3]));
            if (!std::isfinite(minX) || !std::isfinite(maxX) || !std::isfinite(minY) || !std::isfinite(maxY) ||
                std::isnan(v.x[0] + v.x[1] + v.x[2] + v.x[3] + v.y[0] + v.y[1] + v.y[2] + v.y[3]))
                continue;
            const double magnitude = std::max(std::max(std::abs(double(minX)), std::abs(double(maxX))),
                                              std::max(std::abs(double(minY)), std::abs(double(maxY))));
            const double margin = screen.Margin(magnitude);
            const double x0 = screen.X(minX), x1 = screen.X(maxX), y0 = screen.Y(minY), y1 = screen.Y(maxY);
            const double left = std::min(x0, x1) - margin, right = std::max(x0, x1) + margin;
            const double top = std::min(y0, y1) - margin, bottom = std::max(y0, y1) + margin;
            if (covered.All(left, right, top, bottom)) {
                hidden_[q] = 1;
                ++g_leftOut;
                any = true;
                continue;
            }
            // An occluder: opaque parts, opaque tint, and a quad with straight sides (its texture then maps
            // to the screen by a scale on each axis).
            const OpaqueParts* opaque = parts[q];
            if (!opaque || v.y[0] != v.y[1] || v.y[2] != v.y[3] || v.x[0] != v.x[3] || v.x[1] != v.x[2])
                continue;
            const double xs[2] = {screen.X(v.x[0]), screen.X(v.x[1])},
                         ys[4] = {screen.Y(v.y[0]), 0, 0, screen.Y(v.y[3])};
            const double u0 = v.U(0), u1 = v.U(1), t0 = v.V(0), t1 = v.V(3);
            if (u0 == u1 || t0 == t1 || xs[0] == xs[1] || ys[0] == ys[3])
                continue;
            const double perU = (xs[1] - xs[0]) / (u1 - u0), perT = (ys[3] - ys[0]) / (t1 - t0);
            // Pixels sample the texel their centre falls in: a sixty-fourth of a texel keeps a centre off the
            // border of an opaque part.
            const double insideX = margin + std::abs(perU) / 64, insideY = margin + std::abs(perT) / 64;
            // A part's sides map to the screen in their order, or reversed for a mirrored quad (the rounding keeps
            // the order): which side is the lesser is known for the whole quad.
            const bool flipU = perU < 0, flipT = perT < 0;
            for (const OpaquePart& part : *opaque) {
                const double a = xs[0] + ((flipU ? part.right : part.left) - u0) * perU;
                const double b = xs[0] + ((flipU ? part.left : part.right) - u0) * perU;
                const double c = ys[0] + ((flipT ? part.bottom : part.top) - t0) * perT;
                const double d = ys[0] + ((flipT ? part.top : part.bottom) - t0) * perT;
                covered.Cover(a + insideX, b - insideX, c + insideY, d - insideY);
            }
        }
    }
    return any;
}

uint64_t LeftOut() {
    return g_leftOut;
}

} // namespace hidden_quads
