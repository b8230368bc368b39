// Drawing our sprites and texts with SFML. Textures are made from an image's pixels once, on first use, and
// kept with the image.
#include "platform/sfml/SfmlRender.h"

#include <SFML/Graphics/Font.hpp>
#include <SFML/Graphics/Sprite.hpp>
#include <SFML/Graphics/Text.hpp>
#include <SFML/Graphics/Texture.hpp>

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <map>
#include <memory>
#include <string>

#include "platform/Clock.h"
#include "platform/FontFiles.h"

namespace sfml_render {
namespace {

bool g_reuseFrames = true;
bool g_cullHidden = true;
uint64_t g_hiddenLeftOut = 0;

// The wholly opaque rectangles of a texture region, found once per region drawn: the most of its opaque
// texels that a few rectangles hold, largest first. A pixel that a sprite draws from one of them, with an
// opaque tint, is replaced whatever lay under it.
using OpaqueParts = std::vector<FrameRecord::OpaquePart>;

// An image's texture, and whether every one of its pixels is opaque: such an image, drawn untinted or with an
// opaque tint, covers what is under it exactly as blending would, and is drawn without blending, which costs
// less to fill.
struct GpuImage : GpuTexture {
    sf::Texture texture;
    bool opaque = false;
    unsigned width = 0, height = 0;
    // Keyed by the region's left, top, right, bottom; the map's nodes stay put, frames point into them.
    std::map<std::array<int, 4>, OpaqueParts> parts;
    const OpaqueParts* lastParts = nullptr; // the last region asked: crowds draw one region over and over
    std::array<int, 4> lastRegion{};
};

// The largest rectangle of available cells in a w x h grid (row by row, the heights of the available columns
// above, and the widest span each height holds).
FrameRecord::OpaquePart LargestRectangle(const std::vector<uint8_t>& available, int w, int h) {
    FrameRecord::OpaquePart best{0, 0, 0, 0};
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
        const FrameRecord::OpaquePart r = LargestRectangle(available, w, h);
        if (static_cast<long>(r.right - r.left) * (r.bottom - r.top) < least)
            break;
        for (int y = r.top; y < r.bottom; ++y)
            std::fill_n(available.begin() + static_cast<long>(y) * w + r.left, r.right - r.left, 0);
        parts.push_back({left + r.left, top + r.top, left + r.right, top + r.bottom});
    }
    return parts;
}

// The opaque parts of `image`'s region `r` (which may be mirrored: a negative width or height), or nullptr when
// it has none or reaches outside the image (the edge texels would be drawn there).
const OpaqueParts* OpaquePartsOf(const Image& image, GpuImage& gpu, const IntRect& r) {
    const int left = std::min(r.left, r.left + r.width), top = std::min(r.top, r.top + r.height);
    const std::array<int, 4> key{left, top, left + std::abs(r.width), top + std::abs(r.height)};
    if (gpu.lastParts && key == gpu.lastRegion)
        return gpu.lastParts->empty() ? nullptr : gpu.lastParts;
    auto found = gpu.parts.find(key);
    if (found == gpu.parts.end()) {
        // Found while a frame is drawn, once per region, like the texture: the time is loading time.
        const WallClock finding;
        OpaqueParts parts;
        const uint8_t* pixels = image.GetPixelsPtr();
        if (pixels && key[0] >= 0 && key[1] >= 0 && key[2] > key[0] && key[3] > key[1] &&
            key[2] <= static_cast<int>(gpu.width) && key[3] <= static_cast<int>(gpu.height))
            parts = FindOpaqueParts(pixels, gpu.width, key[0], key[1], key[2] - key[0], key[3] - key[1]);
        found = gpu.parts.emplace(key, std::move(parts)).first;
        AddBlockedSeconds(finding.GetElapsedTime());
    }
    gpu.lastRegion = key;
    gpu.lastParts = &found->second;
    return found->second.empty() ? nullptr : &found->second;
}

GpuImage& TextureOf(const Image& image) {
    if (!image.gpuTexture) {
        // Textures are made while a frame is drawn, but the time is loading time, as decoding the image was.
        const WallClock making;
        auto made = std::make_shared<GpuImage>();
        const unsigned w = image.GetWidth(), h = image.GetHeight();
        if (w > 0 && h > 0 && made->texture.create(w, h)) {
            const uint8_t* pixels = image.GetPixelsPtr();
            made->texture.update(pixels);
            made->opaque = true;
            made->width = w;
            made->height = h;
            const size_t bytes = static_cast<size_t>(w) * h * 4;
            for (size_t i = 3; i < bytes && made->opaque; i += 4)
                made->opaque = pixels[i] == 255;
        }
        image.gpuTexture = made;
        AddBlockedSeconds(making.GetElapsedTime());
    }
    return *static_cast<GpuImage*>(image.gpuTexture.get());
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

// The target's pixels covered by opaque parts so far, one bit each.
class Coverage {
public:
    Coverage(std::vector<uint64_t>& bits, int width, int height)
        : bits_(bits), width_(width), height_(height), words_((width + 63) / 64) {
        bits_.assign(static_cast<size_t>(words_) * height_, 0);
    }
    // Whether every pixel whose centre lies in the box (its edges included) is covered; pixels off the target
    // are never drawn.
    bool All(double left, double right, double top, double bottom) const {
        int x0, x1, y0, y1;
        if (!Pixels(left, right, top, bottom, x0, x1, y0, y1))
            return true;
        for (int y = y0; y <= y1; ++y)
            if (!Row(y, x0, x1, false))
                return false;
        return true;
    }
    // Covers every pixel whose centre lies in the box.
    void Cover(double left, double right, double top, double bottom) {
        int x0, x1, y0, y1;
        if (Pixels(left, right, top, bottom, x0, x1, y0, y1))
            for (int y = y0; y <= y1; ++y)
                Row(y, x0, x1, true);
    }

private:
    // The pixels whose centre x + 0.5 lies in [left, right] (and the same for y), clipped to the target; false
    // when there are none.
    bool Pixels(double left, double right, double top, double bottom, int& x0, int& x1, int& y0, int& y1) const {
        const double l = std::max(std::ceil(left - 0.5), 0.0), r = std::min(std::floor(right - 0.5), width_ - 1.0);
        const double t = std::max(std::ceil(top - 0.5), 0.0), b = std::min(std::floor(bottom - 0.5), height_ - 1.0);
        if (!(l <= r && t <= b))
            return false;
        x0 = static_cast<int>(l);
        x1 = static_cast<int>(r);
        y0 = static_cast<int>(t);
        y1 = static_cast<int>(b);
        return true;
    }
    // Sets the bits x0..x1 of row y, or tells whether they are all set.
    bool Row(int y, int x0, int x1, bool set) const {
        uint64_t* row = bits_.data() + static_cast<size_t>(y) * words_;
        for (int w = x0 / 64; w <= x1 / 64; ++w) {
            const int from = std::max(x0 - w * 64, 0), to = std::min(x1 - w * 64, 63);
            const uint64_t mask =
                (to == 63 ? ~uint64_t(0) : (uint64_t(1) << (to + 1)) - 1) & ~((uint64_t(1) << from) - 1);
            if (set)
                row[w] |= mask;
            else if ((row[w] & mask) != mask)
                return false;
        }
        return true;
    }
    std::vector<uint64_t>& bits_;
    int width_, height_, words_;
};

} // namespace

const sf::Font* DefaultFont() {
    static const std::unique_ptr<sf::Font> font = [] {
        auto f = std::make_unique<sf::Font>();
        // Only files that exist are handed to the font loader, which complains of each one it cannot open.
        std::error_code ec;
        for (const std::string& file : DefaultFontFiles())
            if (std::filesystem::is_regular_file(file, ec) && f->loadFromFile(file))
                return f;
        return std::unique_ptr<sf::Font>();
    }();
    return font.get();
}

FrameRecord::Op& FrameRecord::Frame::Push(Kind kind) {
    if (opCount == ops.size())
        ops.emplace_back();
    Op& op = ops[opCount++];
    op.kind = kind;
    op.first = 0;
    op.count = 0;
    op.texture.reset();
    op.opaque = false;
    return op;
}

bool FrameRecord::Frame::SameAs(const Frame& o) const {
    if (background != o.background || opCount != o.opCount || vertexCount != o.vertexCount ||
        textCount != o.textCount || views.size() != o.views.size())
        return false;
    for (size_t i = 0; i < opCount; ++i)
        if (!(ops[i] == o.ops[i]))
            return false;
    // Bit for bit: a float that compares equal may still be another number (0 and -0), and a NaN never does.
    if (vertexCount > 0 && std::memcmp(vertices.data(), o.vertices.data(), vertexCount * sizeof(sf::Vertex)) != 0)
        return false;
    if (!views.empty() && std::memcmp(views.data(), o.views.data(), views.size() * sizeof(View)) != 0)
        return false;
    for (size_t i = 0; i < textCount; ++i) {
        const Text &a = texts[i], &b = o.texts[i];
        if (a.str != b.str || a.color != b.color || std::memcmp(&a.x, &b.x, sizeof a.x) != 0 ||
            std::memcmp(&a.y, &b.y, sizeof a.y) != 0 || std::memcmp(&a.size, &b.size, sizeof a.size) != 0)
            return false;
    }
    return true;
}

void FrameRecord::Begin(Color background) {
    frame_.background = background;
    // Textures of a frame no longer shown are let go.
    for (size_t i = 0; i < frame_.opCount; ++i)
        frame_.ops[i].texture.reset();
    frame_.opCount = 0;
    frame_.vertexCount = 0;
    frame_.textCount = 0;
    frame_.views.clear();
    begun_ = true;
    SetView(view_);
}

void FrameRecord::Reset(sf::RenderTarget& target, unsigned width, unsigned height) {
    target_ = &target;
    shown_ = false;
    ended_ = false;
    begun_ = false;
    view_ = View(FloatRect{0.f, 0.f, static_cast<float>(width), static_cast<float>(height)});
}

void FrameRecord::SetView(const View& view) {
    view_ = view;
    if (!begun_)
        return;
    // A view set twice in a row: only the last one counts.
    if (frame_.opCount > 0 && frame_.ops[frame_.opCount - 1].kind == Kind::View) {
        frame_.views.back() = view;
        return;
    }
    frame_.Push(Kind::View).first = frame_.views.size();
    frame_.views.push_back(view);
}

void FrameRecord::Draw(const Sprite& sprite) {
    const Image* image = sprite.GetImage();
    if (!image || image->GetWidth() == 0 || image->GetHeight() == 0)
        return;
    const Color c = sprite.GetColor();
    GpuImage& gpu = TextureOf(*image);
    const bool opaque = gpu.opaque && c.a == 255;
    Op* run = frame_.opCount > 0 ? &frame_.ops[frame_.opCount - 1] : nullptr;
    if (!run || run->kind != Kind::Sprites || run->texture != image->gpuTexture || run->opaque != opaque) {
        run = &frame_.Push(Kind::Sprites);
        run->first = frame_.vertexCount;
        run->texture = image->gpuTexture;
        run->opaque = opaque;
    }
    // The corners of sf::Sprite's transform (position, rotation, scale about the centre), computed without
    // the trigonometry when the sprite is not turned.
    float xs[4], ys[4];
    sprite.GetCorners(xs, ys);
    const IntRect& r = sprite.GetSubRect();
    const float left = static_cast<float>(r.left), right = left + static_cast<float>(r.width);
    const float top = static_cast<float>(r.top), bottom = top + static_cast<float>(r.height);
    const float us[4] = {left, right, right, left}, vs[4] = {top, top, bottom, bottom};
    const sf::Color color(c.r, c.g, c.b, c.a);
    // Kept across frames and written in place: after the first frames the buffer no longer grows.
    std::vector<sf::Vertex>& vertices = frame_.vertices;
    if (vertices.size() < frame_.vertexCount + 6)
        vertices.resize(std::max<size_t>(frame_.vertexCount + 6, 2 * vertices.size()));
    sf::Vertex* out = vertices.data() + frame_.vertexCount;
    for (int i : {0, 1, 2, 0, 2, 3}) {
        out->position = sf::Vector2f(xs[i], ys[i]);
        out->color = color;
        out->texCoords = sf::Vector2f(us[i], vs[i]);
        ++out;
    }
    frame_.vertexCount += 6;
    run->count += 6;
    // What the quad hides of those drawn before it, when drawn with an opaque tint.
    const size_t quad = frame_.vertexCount / 6 - 1;
    if (frame_.quadParts.size() <= quad)
        frame_.quadParts.resize(std::max<size_t>(quad + 1, 2 * frame_.quadParts.size()));
    frame_.quadParts[quad] = c.a == 255 ? OpaquePartsOf(*image, gpu, r) : nullptr;
}

void FrameRecord::Draw(const Text& text) {
    if (frame_.textCount == frame_.texts.size())
        frame_.texts.emplace_back();
    frame_.texts[frame_.textCount] = text; // assigned in place: the string keeps its capacity
    frame_.Push(Kind::Text).first = frame_.textCount++;
}

bool FrameRecord::End() {
    begun_ = false;
    if (!target_ || (shown_ && g_reuseFrames && frame_.SameAs(shownFrame_)))
        return false;
    frame_.DrawOn(*target_, culling_);
    Ended();
    shown_ = true;
    return true;
}

void FrameRecord::EndOn(sf::RenderTarget& other) {
    begun_ = false;
    frame_.DrawOn(other, culling_);
    Ended();
    shown_ = false;
}

bool FrameRecord::Redraw() {
    if (!target_ || !ended_ || shown_)
        return false;
    shownFrame_.DrawOn(*target_, culling_);
    shown_ = true;
    return true;
}

void FrameRecord::Ended() {
    std::swap(frame_, shownFrame_);
    ended_ = true;
}

bool FrameRecord::Frame::FindHidden(const sf::RenderTarget& target, Culling& culling) const {
    const size_t quads = vertexCount / 6;
    const sf::Vector2u size = target.getSize();
    if (quads < 2 || size.x == 0 || size.y == 0)
        return false;
    const int width = static_cast<int>(size.x), height = static_cast<int>(size.y);
    Coverage covered(culling.covered, width, height);
    culling.hidden.assign(quads, 0);
    // Sized whether or not anything turns out hidden, so that the buffers grow with the frames, not later.
    culling.kept.resize(vertexCount);
    culling.keptRuns.resize(opCount);
    culling.viewOf.resize(opCount);
    size_t view = views.size();
    for (size_t i = 0; i < opCount; ++i) {
        if (ops[i].kind == Kind::View)
            view = ops[i].first;
        culling.viewOf[i] = view;
    }
    bool any = false;
    // Back to front: a quad is hidden when every pixel it may touch is covered by the opaque parts of the quads
    // drawn after it.
    for (size_t i = opCount; i-- > 0;) {
        const Op& op = ops[i];
        if (op.kind != Kind::Sprites || culling.viewOf[i] >= views.size())
            continue;
        const Screen screen(views[culling.viewOf[i]], width, height);
        if (!screen.valid)
            continue;
        for (size_t q = (op.first + op.count) / 6; q-- > op.first / 6;) {
            const sf::Vertex* v = vertices.data() + 6 * q;
            const sf::Vertex* corners[4] = {&v[0], &v[1], &v[2], &v[5]};
            double xs[4], ys[4], magnitude = 0;
            for (int k = 0; k < 4; ++k) {
                xs[k] = screen.X(corners[k]->position.x);
                ys[k] = screen.Y(corners[k]->position.y);
                magnitude = std::max(
                    {magnitude, std::abs(double(corners[k]->position.x)), std::abs(double(corners[k]->position.y))});
            }
            const double margin = screen.Margin(magnitude);
            if (!std::isfinite(xs[0] + xs[1] + xs[2] + xs[3] + ys[0] + ys[1] + ys[2] + ys[3] + margin))
                continue;
            const double left = std::min({xs[0], xs[1], xs[2], xs[3]}) - margin;
            const double right = std::max({xs[0], xs[1], xs[2], xs[3]}) + margin;
            const double top = std::min({ys[0], ys[1], ys[2], ys[3]}) - margin;
            const double bottom = std::max({ys[0], ys[1], ys[2], ys[3]}) + margin;
            if (covered.All(left, right, top, bottom)) {
                culling.hidden[q] = 1;
                ++g_hiddenLeftOut;
                any = true;
                continue;
            }
            // An occluder: opaque parts, opaque tint, and a quad with straight sides (its texture then maps
            // to the screen by a scale on each axis).
            const std::vector<OpaquePart>* parts = quadParts[q];
            if (!parts || v[0].position.y != v[1].position.y || v[2].position.y != v[5].position.y ||
                v[0].position.x != v[5].position.x || v[1].position.x != v[2].position.x)
                continue;
            const double u0 = v[0].texCoords.x, u1 = v[1].texCoords.x, t0 = v[0].texCoords.y, t1 = v[5].texCoords.y;
            if (u0 == u1 || t0 == t1 || xs[0] == xs[1] || ys[0] == ys[3])
                continue;
            const double perU = (xs[1] - xs[0]) / (u1 - u0), perT = (ys[3] - ys[0]) / (t1 - t0);
            // Pixels sample the texel their centre falls in: a sixty-fourth of a texel keeps a centre off the
            // border of an opaque part.
            const double insideX = margin + std::abs(perU) / 64, insideY = margin + std::abs(perT) / 64;
            for (const OpaquePart& part : *parts) {
                const double a = xs[0] + (part.left - u0) * perU, b = xs[0] + (part.right - u0) * perU;
                const double c = ys[0] + (part.top - t0) * perT, d = ys[0] + (part.bottom - t0) * perT;
                covered.Cover(std::min(a, b) + insideX, std::max(a, b) - insideX, std::min(c, d) + insideY,
                              std::max(c, d) - insideY);
            }
        }
    }
    if (!any)
        return false;
    size_t kept = 0;
    for (size_t i = 0; i < opCount; ++i) {
        if (ops[i].kind != Kind::Sprites)
            continue;
        const size_t first = kept;
        for (size_t q = ops[i].first / 6; q < (ops[i].first + ops[i].count) / 6; ++q)
            if (!culling.hidden[q]) {
                std::copy_n(vertices.data() + 6 * q, 6, culling.kept.data() + kept);
                kept += 6;
            }
        culling.keptRuns[i] = {first, kept - first};
    }
    return true;
}

void FrameRecord::Frame::DrawOn(sf::RenderTarget& target, Culling& culling) const {
    target.clear(sf::Color(background.r, background.g, background.b, background.a));
    const bool culled = g_cullHidden && FindHidden(target, culling);
    for (size_t i = 0; i < opCount; ++i) {
        const Op& op = ops[i];
        switch (op.kind) {
        case Kind::View:
            target.setView(ToSfmlView(views[op.first]));
            break;
        case Kind::Sprites: {
            const sf::Vertex* first = vertices.data() + op.first;
            size_t count = op.count;
            if (culled) {
                first = culling.kept.data() + culling.keptRuns[i].first;
                count = culling.keptRuns[i].second;
            }
            if (count > 0)
                target.draw(first, count, sf::Triangles,
                            sf::RenderStates(op.opaque ? sf::BlendNone : sf::BlendAlpha, sf::Transform::Identity,
                                             &static_cast<const GpuImage*>(op.texture.get())->texture, nullptr));
            break;
        }
        case Kind::Text:
            DrawText(target, texts[op.first]);
            break;
        }
    }
}

void ReuseUnchangedFrames(bool on) {
    g_reuseFrames = on;
}

void CullHiddenSprites(bool on) {
    g_cullHidden = on;
}

uint64_t HiddenSpritesLeftOut() {
    return g_hiddenLeftOut;
}

void DrawText(sf::RenderTarget& target, const Text& text) {
    const sf::Font* font = DefaultFont();
    if (!font)
        return;
    // Game texts are ISO-8859-1 bytes: each byte is its own code point.
    sf::String str;
    for (unsigned char ch : text.str)
        str += sf::Uint32(ch);
    // A damaged size must not make the font rasterise glyphs of absurd size.
    const float size = text.size > 0 ? (text.size < 1000 ? text.size : 1000) : 0;
    sf::Text t(str, *font, static_cast<unsigned>(size));
    t.setPosition(text.x, text.y);
    t.setFillColor(sf::Color(text.color.r, text.color.g, text.color.b, text.color.a));
    target.draw(t);
}

sf::View ToSfmlView(const View& view) {
    return sf::View(sf::Vector2f(view.GetCenterX(), view.GetCenterY()),
                    sf::Vector2f(view.GetHalfWidth() * 2.f, view.GetHalfHeight() * 2.f));
}

} // namespace sfml_render
