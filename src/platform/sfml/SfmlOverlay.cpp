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
sf::Color ToSfml(Color c) {
    return sf::Color(c.r, c.g, c.b, c.a);
}

// Measuring in Draw and drawing in DrawPanel both build their text here, so a measured width
// matches what is drawn. The text refers to the font without copying it, so the font must outlive
// it.
sf::Text Line(const std::string& line, const sf::Font& font, unsigned size) {
    return sf::Text(sf::String::fromUtf8(line.begin(), line.end()), font, size);
}

// A dark band, so what is drawn on it reads over any picture.
void DrawBand(sf::RenderTarget& target, const FloatRect& r) {
    sf::RectangleShape band(sf::Vector2f(r.right - r.left, r.bottom - r.top));
    band.setPosition(r.left, r.top);
    band.setFillColor(sf::Color(0, 0, 0, 170));
    target.draw(band);
}

// Lines of text on their band.
void DrawPanel(sf::RenderTarget& target, const std::vector<std::string>& lines, const FloatRect& band,
               const sf::Font& font, const OverlayPlacement& p) {
    // An empty panel leaves no band behind either.
    if (lines.empty())
        return;
    DrawBand(target, band);
    for (size_t i = 0; i < lines.size(); ++i) {
        sf::Text t = Line(lines[i], font, p.textSize);
        // With a lineHeight of 16, the third line (i = 2) starts 34 pixels below the band's top.
        t.setPosition(band.left + 4, band.top + 2 + p.lineHeight * static_cast<float>(i));
        t.setFillColor(sf::Color(235, 235, 235));
        target.draw(t);
    }
}
} // namespace

// Boxes are scaled from game pixels, while panels and graph are placed from the target's size. The
// target's view is used as it stands, so it must map one unit to one pixel.
void Draw(sf::RenderTarget& target, const Overlay& overlay, float left, float top, float scaleX, float scaleY) {
    const sf::Font* font = sfml_render::DefaultFont();
    for (const OverlayBox& b : overlay.boxes) {
        const float x = left + b.rect.left * scaleX, y = top + b.rect.top * scaleY;
        sf::RectangleShape box(
            sf::Vector2f((b.rect.right - b.rect.left) * scaleX, (b.rect.bottom - b.rect.top) * scaleY));
        box.setPosition(x, y);
        box.setFillColor(sf::Color::Transparent);
        box.setOutlineColor(ToSfml(b.color));
        // A positive thickness grows outwards, so the outline stays one pixel wide at any scale
        // and covers nothing inside the box.
        box.setOutlineThickness(1.f);
        target.draw(box);
        if (font && !b.label.empty()) {
            sf::Text name(sf::String::fromUtf8(b.label.begin(), b.label.end()), *font, 11);
            name.setPosition(x, std::max(y - 13, top)); // above the box, inside the picture
            name.setFillColor(ToSfml(b.color));
            target.draw(name);
        }
    }
    // Without a font the boxes are still drawn, but the graph is skipped along with the panels, as
    // its band comes from a placement that measures text.
    if (!font)
        return;
    const OverlayPlacement p = PlaceOverlay(
        overlay, static_cast<float>(target.getSize().x), static_cast<float>(target.getSize().y),
        [font](const std::string& line, unsigned size) { return Line(line, *font, size).getLocalBounds().width; });
    DrawPanel(target, p.lines, p.linesBand, *font, p);
    if (!overlay.frameSeconds.empty()) {
        const FloatRect& g = p.graphBand;
        const float graphW = g.right - g.left, graphH = g.bottom - g.top, graphTop = g.top;
        DrawBand(target, g);
        // 1/60 s and 1/30 s as guides; the curve is clipped at 1/15 s.
        const float full = 1.f / 15;
        for (float guide : {1.f / 60, 1.f / 30}) {
            sf::RectangleShape line(sf::Vector2f(graphW, 1));
            // y grows downwards, so heights are taken off the bottom edge: in a graph 40 high,
            // 1/60 s is a quarter of the range and lies 30 below the top, 1/30 s lies 20 below.
            line.setPosition(g.left, graphTop + graphH - graphH * guide / full);
            line.setFillColor(sf::Color(90, 90, 90));
            target.draw(line);
        }
        sf::VertexArray curve(sf::LineStrip);
        const size_t n = overlay.frameSeconds.size();
        for (size_t i = 0; i < n; ++i) {
            const float v = std::min(overlay.frameSeconds[i], full);
            // Dividing by n - 1 puts the first sample on the left edge and the last on the right;
            // the minimum of 1 keeps a single sample from dividing zero by zero.
            curve.append(sf::Vertex(
                sf::Vector2f(g.left + graphW * static_cast<float>(i) / static_cast<float>(std::max<size_t>(n - 1, 1)),
                             graphTop + graphH - graphH * v / full),
                sf::Color(120, 230, 120)));
        }
        target.draw(curve);
    }
    // Drawn last, so it covers the other panel and the graph wherever they overlap.
    DrawPanel(target, p.hovered, p.hoveredBand, *font, p);
}
} // namespace sfml_overlay
