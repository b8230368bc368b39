// Drawing our sprites and texts with SFML. Textures are made from an image's pixels once, on first use, and
// kept with the image.
#include "platform/SfmlRender.h"

#include <SFML/Graphics/Font.hpp>
#include <SFML/Graphics/Sprite.hpp>
#include <SFML/Graphics/Text.hpp>
#include <SFML/Graphics/Texture.hpp>
#include <fontconfig/fontconfig.h>

#include <algorithm>
#include <cstdlib>
#include <memory>
#include <string>

#include "platform/Clock.h"

namespace sfml_render {
namespace {

double g_textureSeconds = 0; // spent making textures since the last TakeTextureSeconds

const sf::Texture* TextureOf(const Image& image) {
    if (!image.gpuTexture) {
        const Clock making;
        auto texture = std::make_shared<sf::Texture>();
        if (image.GetWidth() > 0 && image.GetHeight() > 0 && texture->create(image.GetWidth(), image.GetHeight()))
            texture->update(image.GetPixelsPtr());
        image.gpuTexture = texture;
        g_textureSeconds += making.GetElapsedTime();
    }
    return static_cast<const sf::Texture*>(image.gpuTexture.get());
}

std::string FindDefaultFontFile() {
    std::string path;
    if (FcInit()) {
        FcPattern* pattern = FcNameParse(reinterpret_cast<const FcChar8*>("DejaVu Sans"));
        FcConfigSubstitute(nullptr, pattern, FcMatchPattern);
        FcDefaultSubstitute(pattern);
        FcResult result;
        FcPattern* match = FcFontMatch(nullptr, pattern, &result);
        FcChar8* file = nullptr;
        if (match && FcPatternGetString(match, FC_FILE, 0, &file) == FcResultMatch && file)
            path = reinterpret_cast<const char*>(file);
        if (match)
            FcPatternDestroy(match);
        FcPatternDestroy(pattern);
    }
    return path;
}

} // namespace

double TakeTextureSeconds() {
    const double seconds = g_textureSeconds;
    g_textureSeconds = 0;
    return seconds;
}

const sf::Font* DefaultFont() {
    static const std::unique_ptr<sf::Font> font = [] {
        auto f = std::make_unique<sf::Font>();
        const std::string found = FindDefaultFontFile();
        if ((!found.empty() && f->loadFromFile(found)) ||
            f->loadFromFile("/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf"))
            return f;
        return std::unique_ptr<sf::Font>();
    }();
    return font.get();
}

void SpriteBatch::Add(sf::RenderTarget& target, const Sprite& sprite) {
    const Image* image = sprite.GetImage();
    if (!image || image->GetWidth() == 0 || image->GetHeight() == 0)
        return;
    const sf::Texture* texture = TextureOf(*image);
    if (texture != texture_) {
        Flush(target);
        texture_ = texture;
    }
    // The corners of sf::Sprite's transform (position, rotation, scale about the centre), computed without
    // the trigonometry when the sprite is not turned.
    float xs[4], ys[4];
    sprite.GetCorners(xs, ys);
    const IntRect& r = sprite.GetSubRect();
    const float left = static_cast<float>(r.left), right = left + static_cast<float>(r.width);
    const float top = static_cast<float>(r.top), bottom = top + static_cast<float>(r.height);
    const float us[4] = {left, right, right, left}, vs[4] = {top, top, bottom, bottom};
    const Color c = sprite.GetColor();
    const sf::Color color(c.r, c.g, c.b, c.a);
    // Kept across frames and written in place: after the first frames the buffer no longer grows.
    if (vertices_.size() < used_ + 6)
        vertices_.resize(std::max<size_t>(used_ + 6, 2 * vertices_.size()));
    sf::Vertex* out = vertices_.data() + used_;
    for (int i : {0, 1, 2, 0, 2, 3}) {
        out->position = sf::Vector2f(xs[i], ys[i]);
        out->color = color;
        out->texCoords = sf::Vector2f(us[i], vs[i]);
        ++out;
    }
    used_ += 6;
}

void SpriteBatch::Flush(sf::RenderTarget& target) {
    if (used_ > 0 && texture_)
        target.draw(vertices_.data(), used_, sf::Triangles, sf::RenderStates(texture_));
    used_ = 0;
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
