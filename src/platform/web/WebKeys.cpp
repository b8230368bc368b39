// Game key names in the browser. A key's code is its place in the table; the table pairs every game name
// with the DOM `code` of the same key.
#include <cstring>
#include <string_view>
#include <vector>

#include "platform/Input.h"
#include "platform/Keys.h"
#include "platform/web/WebKeys.h"

namespace {
struct NamedKey {
    std::string_view name;
    std::string_view domCode;
};

// In the order names are tried.
const NamedKey kKeys[] = {
    {"a", "KeyA"},
    {"b", "KeyB"},
    {"c", "KeyC"},
    {"d", "KeyD"},
    {"e", "KeyE"},
    {"f", "KeyF"},
    {"g", "KeyG"},
    {"h", "KeyH"},
    {"i", "KeyI"},
    {"j", "KeyJ"},
    {"k", "KeyK"},
    {"l", "KeyL"},
    {"m", "KeyM"},
    {"n", "KeyN"},
    {"o", "KeyO"},
    {"p", "KeyP"},
    {"q", "KeyQ"},
    {"r", "KeyR"},
    {"s", "KeyS"},
    {"t", "KeyT"},
    {"u", "KeyU"},
    {"v", "KeyV"},
    {"w", "KeyW"},
    {"x", "KeyX"},
    {"y", "KeyY"},
    {"z", "KeyZ"},
    {"Num9", "Digit9"},
    {"Num8", "Digit8"},
    {"Num7", "Digit7"},
    {"Num6", "Digit6"},
    {"Num5", "Digit5"},
    {"Num4", "Digit4"},
    {"Num3", "Digit3"},
    {"Num2", "Digit2"},
    {"Num1", "Digit1"},
    {"Num0", "Digit0"},
    {"Escape", "Escape"},
    {"RControl", "ControlRight"},
    {"RShift", "ShiftRight"},
    {"RAlt", "AltRight"},
    {"LControl", "ControlLeft"},
    {"LShift", "ShiftLeft"},
    {"LAlt", "AltLeft"},
    {"Space", "Space"},
    {"Return", "Enter"},
    {"Back", "Backspace"},
    {"Tab", "Tab"},
    {"PageUp", "PageUp"},
    {"PageDown", "PageDown"},
    {"End", "End"},
    {"Home", "Home"},
    {"Insert", "Insert"},
    {"Delete", "Delete"},
    {"Add", "NumpadAdd"},
    {"Subtract", "NumpadSubtract"},
    {"Multiply", "NumpadMultiply"},
    {"Divide", "NumpadDivide"},
    {"Left", "ArrowLeft"},
    {"Right", "ArrowRight"},
    {"Up", "ArrowUp"},
    {"Down", "ArrowDown"},
    {"Numpad0", "Numpad0"},
    {"Numpad1", "Numpad1"},
    {"Numpad2", "Numpad2"},
    {"Numpad3", "Numpad3"},
    {"Numpad4", "Numpad4"},
    {"Numpad5", "Numpad5"},
    {"Numpad6", "Numpad6"},
    {"Numpad7", "Numpad7"},
    {"Numpad8", "Numpad8"},
    {"Numpad9", "Numpad9"},
    {"F1", "F1"},
    {"F2", "F2"},
    {"F3", "F3"},
    {"F4", "F4"},
    {"F5", "F5"},
    {"F6", "F6"},
    {"F7", "F7"},
    {"F8", "F8"},
    {"F9", "F9"},
    {"F10", "F10"},
    {"F11", "F11"},
    {"F12", "F12"},
    {"F13", "F13"},
    {"F14", "F14"},
    {"F15", "F15"},
    {"Pause", "Pause"},
};
constexpr int kKeyCount = static_cast<int>(sizeof(kKeys) / sizeof(kKeys[0]));
static_assert(kKeyCount == 87, "87 keys; the 88th game name, \"Count\", is no key");
static_assert(kKeyCount <= InputState::kKeyCount, "InputState must hold every key code");
} // namespace

int KeyFromName(std::string_view name) {
    for (int i = 0; i < kKeyCount; ++i)
        if (kKeys[i].name == name)
            return i;
    return -1;
}

std::vector<std::string_view> KeyNames() {
    std::vector<std::string_view> names;
    for (const auto& k : kKeys)
        names.push_back(k.name);
    return names;
}

int MouseButtonFromName(std::string_view name) {
    if (name == "Left")
        return 0;
    if (name == "Right")
        return 1;
    if (name == "Middle")
        return 2;
    if (name == "XButton1")
        return 3;
    if (name == "XButton2")
        return 4;
    return -1;
}

int KeyFromDomEvent(const char* key, const char* code) {
    // A letter is the letter typed, wherever the layout puts it.
    if (key && key[0] != '\0' && key[1] == '\0') {
        const char c = key[0];
        if (c >= 'a' && c <= 'z')
            return c - 'a';
        if (c >= 'A' && c <= 'Z')
            return c - 'A';
    }
    if (!code)
        return -1;
    const std::string_view physical(code);
    if (physical == "NumpadEnter")
        return KeyFromName("Return");
    for (int i = 0; i < kKeyCount; ++i)
        if (kKeys[i].domCode == physical)
            return i;
    return -1;
}

int MouseButtonFromDom(int domButton) {
    switch (domButton) {
    case 0:
        return MouseButtonFromName("Left");
    case 1:
        return MouseButtonFromName("Middle");
    case 2:
        return MouseButtonFromName("Right");
    case 3:
        return MouseButtonFromName("XButton1");
    case 4:
        return MouseButtonFromName("XButton2");
    default:
        return -1;
    }
}
