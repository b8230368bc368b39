// The desktop's keys and mouse buttons: SFML's codes mapped to Ludovant's (SFML 2 renamed a few keys, "Return" is
// its Enter and "Back" its BackSpace; the game names stay in the key table).
#include "platform/sfml/SfmlKeys.h"

#include <array>

namespace {
// Translates key and mouse button codes in both directions. For keys, one list of pairs is the
// only source: two lookup tables, one for each direction, are filled from it during static
// initialisation, so a lookup is just a range check and an index. Buttons are few enough for a
// switch one way and a small array the other. A code outside the known range gives a "none" value
// instead of an out-of-bounds read.
struct NativeKey {
    Key key;
    sf::Keyboard::Key native;
};

using K = sf::Keyboard;
// The rows may stand in any order, since both tables are indexed by key code and not by row
// position.
const NativeKey kNative[] = {
    {Key::A, K::A},
    {Key::B, K::B},
    {Key::C, K::C},
    {Key::D, K::D},
    {Key::E, K::E},
    {Key::F, K::F},
    {Key::G, K::G},
    {Key::H, K::H},
    {Key::I, K::I},
    {Key::J, K::J},
    {Key::K, K::K},
    {Key::L, K::L},
    {Key::M, K::M},
    {Key::N, K::N},
    {Key::O, K::O},
    {Key::P, K::P},
    {Key::Q, K::Q},
    {Key::R, K::R},
    {Key::S, K::S},
    {Key::T, K::T},
    {Key::U, K::U},
    {Key::V, K::V},
    {Key::W, K::W},
    {Key::X, K::X},
    {Key::Y, K::Y},
    {Key::Z, K::Z},
    {Key::Num9, K::Num9},
    {Key::Num8, K::Num8},
    {Key::Num7, K::Num7},
    {Key::Num6, K::Num6},
    {Key::Num5, K::Num5},
    {Key::Num4, K::Num4},
    {Key::Num3, K::Num3},
    {Key::Num2, K::Num2},
    {Key::Num1, K::Num1},
    {Key::Num0, K::Num0},
    {Key::Escape, K::Escape},
    {Key::RControl, K::RControl},
    {Key::RShift, K::RShift},
    {Key::RAlt, K::RAlt},
    {Key::LControl, K::LControl},
    {Key::LShift, K::LShift},
    {Key::LAlt, K::LAlt},
    {Key::Space, K::Space},
    {Key::Return, K::Enter},
    {Key::Back, K::BackSpace},
    {Key::Tab, K::Tab},
    {Key::PageUp, K::PageUp},
    {Key::PageDown, K::PageDown},
    {Key::End, K::End},
    {Key::Home, K::Home},
    {Key::Insert, K::Insert},
    {Key::Delete, K::Delete},
    {Key::Add, K::Add},
    {Key::Subtract, K::Subtract},
    {Key::Multiply, K::Multiply},
    {Key::Divide, K::Divide},
    {Key::Left, K::Left},
    {Key::Right, K::Right},
    {Key::Up, K::Up},
    {Key::Down, K::Down},
    {Key::Numpad0, K::Numpad0},
    {Key::Numpad1, K::Numpad1},
    {Key::Numpad2, K::Numpad2},
    {Key::Numpad3, K::Numpad3},
    {Key::Numpad4, K::Numpad4},
    {Key::Numpad5, K::Numpad5},
    {Key::Numpad6, K::Numpad6},
    {Key::Numpad7, K::Numpad7},
    {Key::Numpad8, K::Numpad8},
    {Key::Numpad9, K::Numpad9},
    {Key::F1, K::F1},
    {Key::F2, K::F2},
    {Key::F3, K::F3},
    {Key::F4, K::F4},
    {Key::F5, K::F5},
    {Key::F6, K::F6},
    {Key::F7, K::F7},
    {Key::F8, K::F8},
    {Key::F9, K::F9},
    {Key::F10, K::F10},
    {Key::F11, K::F11},
    {Key::F12, K::F12},
    {Key::F13, K::F13},
    {Key::F14, K::F14},
    {Key::F15, K::F15},
    {Key::Pause, K::Pause},
};
// Only the number of rows is compared. One key listed twice and another left out would still pass,
// so each key needs exactly one row.
static_assert(sizeof(kNative) / sizeof(kNative[0]) == kKeyCodeCount, "every key has its SFML code");

// SFML code -> Ludovant code, -1 for keys games cannot name.
const std::array<int, sf::Keyboard::KeyCount> kFromSfml = [] {
    std::array<int, sf::Keyboard::KeyCount> table{};
    // Zero cannot mark an unmapped key, because it is accepted as a Ludovant code.
    table.fill(-1);
    for (const NativeKey& k : kNative)
        table[static_cast<size_t>(k.native)] = Code(k.key);
    return table;
}();

const std::array<sf::Keyboard::Key, kKeyCodeCount> kToSfml = [] {
    // No filler is needed here as long as kNative covers every code; a slot left out would stay
    // zero, which is SFML's key A.
    std::array<sf::Keyboard::Key, kKeyCodeCount> table{};
    for (const NativeKey& k : kNative)
        table[static_cast<size_t>(Code(k.key))] = k.native;
    return table;
}();
} // namespace

int KeyFromSfml(sf::Keyboard::Key key) {
    // SFML's Unknown is -1: without the lower bound, the cast to size_t would turn it into a huge
    // index.
    return key >= 0 && key < sf::Keyboard::KeyCount ? kFromSfml[static_cast<size_t>(key)] : -1;
}

sf::Keyboard::Key SfmlKey(int key) {
    // The -1 that KeyFromSfml gives for an unmapped key comes back as Unknown.
    return key >= 0 && key < kKeyCodeCount ? kToSfml[static_cast<size_t>(key)] : sf::Keyboard::Unknown;
}

int ButtonFromSfml(sf::Mouse::Button button) {
    switch (button) {
    case sf::Mouse::Left:
        return Code(MouseButton::Left);
    case sf::Mouse::Right:
        return Code(MouseButton::Right);
    case sf::Mouse::Middle:
        return Code(MouseButton::Middle);
    case sf::Mouse::XButton1:
        return Code(MouseButton::XButton1);
    case sf::Mouse::XButton2:
        return Code(MouseButton::XButton2);
    default:
        return -1;
    }
}

sf::Mouse::Button SfmlButton(int button) {
    // Indexed by Ludovant's button code, so the order must follow the MouseButton values and agree
    // with the switch in ButtonFromSfml; the assertion checks only the length.
    static const sf::Mouse::Button kButtons[] = {sf::Mouse::Left, sf::Mouse::Right, sf::Mouse::Middle,
                                                 sf::Mouse::XButton1, sf::Mouse::XButton2};
    static_assert(sizeof(kButtons) / sizeof(kButtons[0]) == kMouseButtonCount, "every button has its SFML code");
    return button >= 0 && button < kMouseButtonCount ? kButtons[button] : sf::Mouse::ButtonCount;
}
