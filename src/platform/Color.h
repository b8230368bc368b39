// An RGBA colour, 8 bits a component.
#pragma once

#include <cstdint>

struct Color {
    uint8_t r = 255, g = 255, b = 255, a = 255;
    constexpr Color() = default;
    constexpr Color(uint8_t red, uint8_t green, uint8_t blue, uint8_t alpha = 255)
        : r(red), g(green), b(blue), a(alpha) {}
    bool operator==(const Color& o) const { return r == o.r && g == o.g && b == o.b && a == o.a; }
    bool operator!=(const Color& o) const { return !(*this == o); }
};

// Component-wise product, each component scaled to 0..255 (how a sprite's colour tints its image).
inline Color operator*(const Color& l, const Color& r) {
    return Color(static_cast<uint8_t>(l.r * r.r / 255), static_cast<uint8_t>(l.g * r.g / 255),
                 static_cast<uint8_t>(l.b * r.b / 255), static_cast<uint8_t>(l.a * r.a / 255));
}
