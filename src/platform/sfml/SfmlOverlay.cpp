// Drawing the inspector's overlay on a real window, over the picture it shows.
#include "platform/sfml/SfmlOverlay.h"

#include <SFML/Graphics/RectangleShape.hpp>
#include <SFML/Graphics/RenderTarget.hpp>
#include <SFML/Graphics/Text.hpp>
#include <SFML/Graphics/VertexArray.hpp>

#include <algorithm>

#include "platform/sfml/SfmlRender.h"

namespace sfml_overlay {
namespace {
constexpr unsigned kTextSize = 13;
constexpr float kLine = 16.f;

sf::Color ToSfml(Color c) {
    return sf::Color(c.r, c.g, c.b, c.a);
}

// Lines of text on a dark band, so they read over any picture, wrapped to `maxWidth`. Returns the band's height.
float DrawPanel(sf::RenderTarget& target, const std::vector<std::string>& given, float x, float y, bool fromRight,
                float maxWidth) {
    const sf::Font* font = sfml_render::DefaultFont();
    if (!font || given.empty())
        return 0;
    const std::vector<std::string> lines = WrappedLines(given, maxWidth - 8, [font](const std::string& line) {
        return sf::Text(sf::String::fromUtf8(line.begin(), line.end()), *font, kTextSize).getLocalBounds().width;
    });
    std::vector<sf::Text> texts;
    float width = 0;
    for (const std::string& line : lines) {
        sf::Text t(sf::String::fromUtf8(line.begin(), line.end()), *font, kTextSize);
        width = std::max(width, t.getLocalBounds().width);
        texts.push_back(t);
    }
    const float left = fromRight ? x - width - 8 : x;
    sf::RectangleShape band(sf::Vector2f(width + 8, kLine * static_cast<float>(lines.size()) + 6));
    band.setPosition(left, y);
    band.setFillColor(sf::Color(0, 0, 0, 170));
    target.draw(band);
    for (size_t i = 0; i < texts.size(); ++i) {
        texts[i].setPosition(left + 4, y + 2 + kLine * static_cast<float>(i));
        texts[i].setFillColor(sf::Color(235, 235, 235));
        target.draw(texts[i]);
    }
    return band.getSize().y;
}
} // namespace

void Draw(sf::RenderTarget& target, const Overlay& overlay, float left, float top, float scaleX, float scaleY) {
    const sf::Font* font = sfml_render::DefaultFont();
    for (const OverlayBox& b : overlay.boxes) {
        const float x = left + b.rect.left * scaleX, y = top + b.rect.top * scaleY;
        sf::RectangleShape box(
            sf::Vector2f((b.rect.right - b.rect.left) * scaleX, (b.rect.bottom - b.rect.top) * scaleY));
        box.setPosition(x, y);
        box.setFillColor(sf::Color::Transparent);
        box.setOutlineColor(ToSfml(b.color));
        box.setOutlineThickness(1.f);
        target.draw(box);
        if (font && !b.label.empty()) {
            sf::Text name(sf::String::fromUtf8(b.label.begin(), b.label.end()), *font, 11);
            name.setPosition(x, std::max(y - 13, top)); // above the box, inside the picture
            name.setFillColor(ToSfml(b.color));
            target.draw(name);
        }
    }
    const float graphW = 240, graphH = 50;
    const float windowW = static_cast<float>(target.getSize().x);
    const float graphTop = 4 + DrawPanel(target, overlay.lines, 4, 4, false, windowW - 8) + 6;
    if (!overlay.frameSeconds.empty()) {
        sf::RectangleShape back(sf::Vector2f(graphW, graphH));
        back.setPosition(4, graphTop);
        back.setFillColor(sf::Color(0, 0, 0, 170));
        target.draw(back);
        // 1/60 s and 1/30 s as guides; the curve is clipped at 1/15 s.
        const float full = 1.f / 15;
        for (float guide : {1.f / 60, 1.f / 30}) {
            sf::RectangleShape line(sf::Vector2f(graphW, 1));
            line.setPosition(4, graphTop + graphH - graphH * guide / full);
            line.setFillColor(sf::Color(90, 90, 90));
            target.draw(line);
        }
        sf::VertexArray curve(sf::LineStrip);
        const size_t n = overlay.frameSeconds.size();
        for (size_t i = 0; i < n; ++i) {
            const float v = std::min(overlay.frameSeconds[i], full);
            curve.append(sf::Vertex(
                sf::Vector2f(4 + graphW * static_cast<float>(i) / static_cast<float>(std::max<size_t>(n - 1, 1)),
                             graphTop + graphH - graphH * v / full),
                sf::Color(120, 230, 120)));
        }
        target.draw(curve);
    }
    DrawPanel(target, overlay.hovered, windowW - 4, 4, true, windowW / 2);
}
} // namespace sfml_overlay
