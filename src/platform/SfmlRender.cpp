// Drawing our sprites and texts with SFML. Textures are made from an image's pixels once, on first use, and
// kept with the image.
#include "platform/SfmlRender.h"

#include <SFML/Graphics/Font.hpp>
#include <SFML/Graphics/Sprite.hpp>
#include <SFML/Graphics/Text.hpp>
#include <SFML/Graphics/Texture.hpp>
#include <fontconfig/fontconfig.h>

#include <memory>
#include <string>

namespace sfml_render {
namespace {

const sf::Texture* TextureOf(const Image& image) {
    if (!image.gpuTexture) {
        auto texture = std::make_shared<sf::Texture>();
        if (image.GetWidth() > 0 && image.GetHeight() > 0 && texture->create(image.GetWidth(), image.GetHeight()))
            texture->update(image.GetPixelsPtr());
        image.gpuTexture = texture;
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

void DrawSprite(sf::RenderTarget& target, const Sprite& sprite) {
    const Image* image = sprite.GetImage();
    if (!image || image->GetWidth() == 0 || image->GetHeight() == 0)
        return;
    sf::Sprite s(*TextureOf(*image));
    const IntRect& r = sprite.GetSubRect();
    s.setTextureRect(sf::IntRect(r.left, r.top, r.width, r.height));
    s.setOrigin(sprite.GetCenterX(), sprite.GetCenterY());
    s.setPosition(sprite.GetX(), sprite.GetY());
    s.setScale(sprite.GetScaleX(), sprite.GetScaleY());
    // Game angles turn counter-clockwise on screen; SFML 2 turns clockwise.
    s.setRotation(-sprite.GetRotation());
    const Color c = sprite.GetColor();
    s.setColor(sf::Color(c.r, c.g, c.b, c.a));
    target.draw(s);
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
