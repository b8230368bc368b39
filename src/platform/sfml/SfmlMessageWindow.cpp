// The message window on the desktop: a small window of the player's own, the text in the default font, closed by
// a click, Escape, Enter or its close button. Its own window rather than a desktop's dialog program, which a bare
// desktop (or a kiosk) may not have.
#include "platform/MessageWindow.h"

#include <SFML/Graphics/RectangleShape.hpp>
#include <SFML/Graphics/RenderWindow.hpp>
#include <SFML/Graphics/Text.hpp>
#include <SFML/Window/Event.hpp>

#include <algorithm>
#include <vector>

#include "platform/sfml/SfmlRender.h"

namespace {

constexpr unsigned kWidth = 600;
constexpr unsigned kMinHeight = 360;
constexpr unsigned kMaxHeight = 900;
constexpr float kMargin = 22;
constexpr unsigned kHeadingSize = 17, kBodySize = 14;
constexpr float kParagraphGap = 10;
constexpr float kButtonW = 90, kButtonH = 30;
const sf::Color kBackground(242, 242, 242), kInk(25, 25, 25), kHeadingInk(150, 25, 25), kButton(220, 220, 220),
    kButtonEdge(120, 120, 120);

struct Line {
    sf::String text;
    bool heading = false;
    float y = 0;
};

float Width(const sf::String& text, const sf::Font& font, unsigned size, bool bold) {
    sf::Text t(text, font, size);
    if (bold)
        t.setStyle(sf::Text::Bold);
    return t.getLocalBounds().width;
}

// Breaks one paragraph line into lines that fit `width`: at spaces, and inside a word (a long path) only when the
// word alone is wider. A line's leading spaces (an indented folder) are kept on its first piece.
void Wrap(const sf::String& text, const sf::Font& font, unsigned size, bool bold, float width,
          std::vector<sf::String>& out) {
    sf::String line;
    size_t i = 0;
    while (i < text.getSize()) {
        size_t end = i;
        while (end < text.getSize() && text[end] != ' ')
            ++end;
        while (end < text.getSize() && text[end] == ' ')
            ++end; // the word with the spaces after it
        const sf::String word = text.substring(i, end - i);
        if (line.isEmpty() || Width(line + word, font, size, bold) <= width) {
            line += word;
        } else {
            out.push_back(line);
            line = word;
        }
        // A word wider than the whole line is cut where it no longer fits.
        while (Width(line, font, size, bold) > width && line.getSize() > 1) {
            size_t fit = 1;
            while (fit < line.getSize() && Width(line.substring(0, fit + 1), font, size, bold) <= width)
                ++fit;
            out.push_back(line.substring(0, fit));
            line = line.substring(fit);
        }
        i = end;
    }
    out.push_back(line);
}

// The lines of the message laid out from the top of the window; returns the height the text takes.
float Layout(const std::string& utf8, const sf::Font& font, std::vector<Line>& lines) {
    const sf::String all = sf::String::fromUtf8(utf8.begin(), utf8.end());
    const float width = kWidth - 2 * kMargin;
    float y = kMargin;
    bool heading = true;
    size_t start = 0;
    while (start <= all.getSize()) {
        size_t end = all.find("\n", start);
        if (end == sf::String::InvalidPos)
            end = all.getSize();
        const sf::String source = all.substring(start, end - start);
        const unsigned size = heading ? kHeadingSize : kBodySize;
        if (source.isEmpty()) {
            y += kParagraphGap;
            heading = false; // the first paragraph says what is wrong; the rest explain
        } else {
            std::vector<sf::String> pieces;
            Wrap(source, font, size, heading, width, pieces);
            for (const sf::String& piece : pieces) {
                lines.push_back(Line{piece, heading, y});
                y += static_cast<float>(font.getLineSpacing(size));
            }
        }
        start = end + 1;
    }
    return y;
}

void Draw(sf::RenderWindow& window, const sf::Font& font, const std::vector<Line>& lines, unsigned height) {
    window.clear(kBackground);
    for (const Line& line : lines) {
        sf::Text t(line.text, font, line.heading ? kHeadingSize : kBodySize);
        t.setFillColor(line.heading ? kHeadingInk : kInk);
        if (line.heading)
            t.setStyle(sf::Text::Bold);
        t.setPosition(kMargin, line.y);
        window.draw(t);
    }
    sf::RectangleShape button(sf::Vector2f(kButtonW, kButtonH));
    button.setFillColor(kButton);
    button.setOutlineColor(kButtonEdge);
    button.setOutlineThickness(1);
    const float x = kWidth - kMargin - kButtonW, y = static_cast<float>(height) - kMargin - kButtonH;
    button.setPosition(x, y);
    window.draw(button);
    sf::Text ok("OK", font, kBodySize);
    ok.setFillColor(kInk);
    const sf::FloatRect bounds = ok.getLocalBounds();
    ok.setPosition(x + (kButtonW - bounds.width) / 2 - bounds.left, y + (kButtonH - bounds.height) / 2 - bounds.top);
    window.draw(ok);
    window.display();
}

} // namespace

bool ShowMessageWindow(const std::string& title, const std::string& text) {
    const sf::Font* font = sfml_render::DefaultFont();
    if (!font)
        return false;
    std::vector<Line> lines;
    const float textHeight = Layout(text, *font, lines);
    const unsigned height =
        std::clamp(static_cast<unsigned>(textHeight + kParagraphGap + kButtonH + kMargin), kMinHeight, kMaxHeight);
    sf::RenderWindow window(sf::VideoMode(kWidth, height), sf::String::fromUtf8(title.begin(), title.end()),
                            sf::Style::Titlebar | sf::Style::Close);
    if (!window.isOpen())
        return false;
    const sf::VideoMode desktop = sf::VideoMode::getDesktopMode();
    window.setPosition(sf::Vector2i(std::max(0, (static_cast<int>(desktop.width) - static_cast<int>(kWidth)) / 2),
                                    std::max(0, (static_cast<int>(desktop.height) - static_cast<int>(height)) / 2)));
    window.requestFocus();
    Draw(window, *font, lines, height);
    sf::Event event;
    while (window.isOpen() && window.waitEvent(event)) {
        const bool closes = event.type == sf::Event::Closed || event.type == sf::Event::MouseButtonReleased ||
                            (event.type == sf::Event::KeyPressed &&
                             (event.key.code == sf::Keyboard::Escape || event.key.code == sf::Keyboard::Enter ||
                              event.key.code == sf::Keyboard::Space));
        if (closes)
            window.close();
        else
            Draw(window, *font, lines, height);
    }
    return true;
}
