// Game key names to SFML 2 key codes. The names are those games are written with; SFML 2 renamed a few
// keys ("Return" is Enter, "Back" is Backspace), so the table keeps the game's names.
#include "platform/Keys.h"

#include <SFML/Window/Keyboard.hpp>
#include <SFML/Window/Mouse.hpp>

#include "platform/Input.h"

namespace {
struct NamedKey {
    std::string_view name;
    sf::Keyboard::Key key;
};

using K = sf::Keyboard;
// In the order names are tried.
const NamedKey kKeys[] = {
    {"a", K::A},
    {"b", K::B},
    {"c", K::C},
    {"d", K::D},
    {"e", K::E},
    {"f", K::F},
    {"g", K::G},
    {"h", K::H},
    {"i", K::I},
    {"j", K::J},
    {"k", K::K},
    {"l", K::L},
    {"m", K::M},
    {"n", K::N},
    {"o", K::O},
    {"p", K::P},
    {"q", K::Q},
    {"r", K::R},
    {"s", K::S},
    {"t", K::T},
    {"u", K::U},
    {"v", K::V},
    {"w", K::W},
    {"x", K::X},
    {"y", K::Y},
    {"z", K::Z},
    {"Num9", K::Num9},
    {"Num8", K::Num8},
    {"Num7", K::Num7},
    {"Num6", K::Num6},
    {"Num5", K::Num5},
    {"Num4", K::Num4},
    {"Num3", K::Num3},
    {"Num2", K::Num2},
    {"Num1", K::Num1},
    {"Num0", K::Num0},
    {"Escape", K::Escape},
    {"RControl", K::RControl},
    {"RShift", K::RShift},
    {"RAlt", K::RAlt},
    {"LControl", K::LControl},
    {"LShift", K::LShift},
    {"LAlt", K::LAlt},
    {"Space", K::Space},
    {"Return", K::Enter},
    {"Back", K::BackSpace},
    {"Tab", K::Tab},
    {"PageUp", K::PageUp},
    {"PageDown", K::PageDown},
    {"End", K::End},
    {"Home", K::Home},
    {"Insert", K::Insert},
    {"Delete", K::Delete},
    {"Add", K::Add},
    {"Subtract", K::Subtract},
    {"Multiply", K::Multiply},
    {"Divide", K::Divide},
    {"Left", K::Left},
    {"Right", K::Right},
    {"Up", K::Up},
    {"Down", K::Down},
    {"Numpad0", K::Numpad0},
    {"Numpad1", K::Numpad1},
    {"Numpad2", K::Numpad2},
    {"Numpad3", K::Numpad3},
    {"Numpad4", K::Numpad4},
    {"Numpad5", K::Numpad5},
    {"Numpad6", K::Numpad6},
    {"Numpad7", K::Numpad7},
    {"Numpad8", K::Numpad8},
    {"Numpad9", K::Numpad9},
    {"F1", K::F1},
    {"F2", K::F2},
    {"F3", K::F3},
    {"F4", K::F4},
    {"F5", K::F5},
    {"F6", K::F6},
    {"F7", K::F7},
    {"F8", K::F8},
    {"F9", K::F9},
    {"F10", K::F10},
    {"F11", K::F11},
    {"F12", K::F12},
    {"F13", K::F13},
    {"F14", K::F14},
    {"F15", K::F15},
    {"Pause", K::Pause},
};
static_assert(sizeof(kKeys) / sizeof(kKeys[0]) == 87, "87 keys; the 88th game name, \"Count\", is no key");
static_assert(sf::Keyboard::KeyCount <= InputState::kKeyCount, "InputState must hold every key code");
static_assert(sf::Mouse::ButtonCount <= InputState::kButtonCount, "InputState must hold every button");
} // namespace

int KeyFromName(std::string_view name) {
    for (const NamedKey& k : kKeys)
        if (k.name == name)
            return static_cast<int>(k.key);
    return -1;
}

std::vector<std::string_view> KeyNames() {
    std::vector<std::string_view> names;
    for (const NamedKey& k : kKeys)
        names.push_back(k.name);
    return names;
}

int MouseButtonFromName(std::string_view name) {
    if (name == "Left")
        return sf::Mouse::Left;
    if (name == "Right")
        return sf::Mouse::Right;
    if (name == "Middle")
        return sf::Mouse::Middle;
    if (name == "XButton1")
        return sf::Mouse::XButton1;
    if (name == "XButton2")
        return sf::Mouse::XButton2;
    return -1;
}
