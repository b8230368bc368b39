// Drawing our sprites and texts with SFML. Textures are made from an image's pixels once, on first use, and
// kept with the image.
#include "platform/sfml/SfmlRender.h"

#include <SFML/Graphics/Font.hpp>
#include <SFML/Graphics/Sprite.hpp>
#include <SFML/Graphics/Text.hpp>
#include <SFML/Graphics/Texture.hpp>

#include <algorithm>
#include <cstddef>
#include <cstring>
#include <filesystem>
#include <memory>
#include <string>

#include "platform/Clock.h"
#include "platform/FontFiles.h"

namespace sfml_render {
namespace {

bool g_reuseFrames = true;
bool g_cullHidden = true;

// An image's texture, and whether every one of its pixels is opaque: such an image, drawn untinted or with an
// opaque tint, covers what is under it exactly as blending would, and is drawn without blending, which costs
// less to fill.
struct GpuImage : GpuTexture {
    sf::Texture texture;
    bool opaque = false;
    unsigned width = 0, height = 0;
    hidden_quads::OpaqueRegions regions;
};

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
    // Kept across frames and written in place: after the first frames the buffer no longer grows.
    std::vector<sf::Vertex>& vertices = frame_.vertices;
    if (vertices.size() < frame_.vertexCount + 6)
        vertices.resize(std::max<size_t>(frame_.vertexCount + 6, 2 * vertices.size()));
    // Two triangles, corners 0 1 2 and 0 2 3, each field written in place (SFML's own constructors are calls).
    sf::Vertex* out = vertices.data() + frame_.vertexCount;
    const auto corner = [&](sf::Vertex& v, int i, float u, float t) {
        v.position.x = xs[i];
        v.position.y = ys[i];
        v.color.r = c.r;
        v.color.g = c.g;
        v.color.b = c.b;
        v.color.a = c.a;
        v.texCoords.x = u;
        v.texCoords.y = t;
    };
    corner(out[0], 0, left, top);
    corner(out[1], 1, right, top);
    corner(out[2], 2, right, bottom);
    out[3] = out[0];
    out[4] = out[2];
    corner(out[5], 3, left, bottom);
    frame_.vertexCount += 6;
    run->count += 6;
    // What the quad hides of those drawn before it, when drawn with an opaque tint.
    const size_t quad = frame_.vertexCount / 6 - 1;
    if (frame_.quadParts.size() <= quad)
        frame_.quadParts.resize(std::max<size_t>(quad + 1, 2 * frame_.quadParts.size()));
    frame_.quadParts[quad] = c.a == 255 ? gpu.regions.Of(image->GetPixelsPtr(), gpu.width, gpu.height, r) : nullptr;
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
    // Sized whether or not anything turns out hidden, so that the buffers grow with the frames, not later.
    culling.kept.resize(vertexCount);
    culling.keptRuns.resize(opCount);
    culling.runs.clear();
    const View* view = nullptr;
    for (size_t i = 0; i < opCount; ++i) {
        if (ops[i].kind == Kind::View)
            view = &views[ops[i].first];
        else if (ops[i].kind == Kind::Sprites)
            culling.runs.push_back({ops[i].first / 6, ops[i].count / 6, view});
    }
    const sf::Vector2u size = target.getSize();
    const hidden_quads::QuadVertices layout{vertices.data(), sizeof(sf::Vertex), offsetof(sf::Vertex, position),
                                            offsetof(sf::Vertex, texCoords)};
    if (!culling.quads.Find(layout, quadParts.data(), culling.runs, quads, static_cast<int>(size.x),
                            static_cast<int>(size.y)))
        return false;
    size_t kept = 0;
    for (size_t i = 0; i < opCount; ++i) {
        if (ops[i].kind != Kind::Sprites)
            continue;
        const size_t n =
            culling.quads.CopyKept(vertices.data(), ops[i].first / 6, ops[i].count / 6, culling.kept.data() + kept);
        culling.keptRuns[i] = {kept, n};
        kept += n;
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
    return hidden_quads::LeftOut();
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
