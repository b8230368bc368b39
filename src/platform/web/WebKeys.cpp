// The browser's keys and mouse buttons as Ludovant's codes: every key of the key table paired with the DOM
// `code` of the same physical key.
#include "platform/web/WebKeys.h"

#include <string_view>

#include "platform/Keys.h"

namespace {
// One row of the table: the code is matched by exact, case-sensitive text, and the views point at
// string literals, which live as long as the program.
struct DomKey {
    Key key;
    std::string_view domCode;
};

// Searched by code alone, so the order of the rows is free as long as no code appears twice. The
// letter rows serve when the typed character is not A to Z, as on a Cyrillic layout.
const DomKey kDomKeys[] = {
    {Key::A, "KeyA"},
    {Key::B, "KeyB"},
    {Key::C, "KeyC"},
    {Key::D, "KeyD"},
    {Key::E, "KeyE"},
    {Key::F, "KeyF"},
    {Key::G, "KeyG"},
    {Key::H, "KeyH"},
    {Key::I, "KeyI"},
    {Key::J, "KeyJ"},
    {Key::K, "KeyK"},
    {Key::L, "KeyL"},
    {Key::M, "KeyM"},
    {Key::N, "KeyN"},
    {Key::O, "KeyO"},
    {Key::P, "KeyP"},
    {Key::Q, "KeyQ"},
    {Key::R, "KeyR"},
    {Key::S, "KeyS"},
    {Key::T, "KeyT"},
    {Key::U, "KeyU"},
    {Key::V, "KeyV"},
    {Key::W, "KeyW"},
    {Key::X, "KeyX"},
    {Key::Y, "KeyY"},
    {Key::Z, "KeyZ"},
    {Key::Num9, "Digit9"},
    {Key::Num8, "Digit8"},
    {Key::Num7, "Digit7"},
    {Key::Num6, "Digit6"},
    {Key::Num5, "Digit5"},
    {Key::Num4, "Digit4"},
    {Key::Num3, "Digit3"},
    {Key::Num2, "Digit2"},
    {Key::Num1, "Digit1"},
    {Key::Num0, "Digit0"},
    {Key::Escape, "Escape"},
    {Key::RControl, "ControlRight"},
    {Key::RShift, "ShiftRight"},
    {Key::RAlt, "AltRight"},
    {Key::LControl, "ControlLeft"},
    {Key::LShift, "ShiftLeft"},
    {Key::LAlt, "AltLeft"},
    {Key::Space, "Space"},
    {Key::Return, "Enter"},
    {Key::Back, "Backspace"},
    {Key::Tab, "Tab"},
    {Key::PageUp, "PageUp"},
    {Key::PageDown, "PageDown"},
    {Key::End, "End"},
    {Key::Home, "Home"},
    {Key::Insert, "Insert"},
    {Key::Delete, "Delete"},
    {Key::Add, "NumpadAdd"},
    {Key::Subtract, "NumpadSubtract"},
    {Key::Multiply, "NumpadMultiply"},
    {Key::Divide, "NumpadDivide"},
    {Key::Left, "ArrowLeft"},
    {Key::Right, "ArrowRight"},
    {Key::Up, "ArrowUp"},
    {Key::Down, "ArrowDown"},
    {Key::Numpad0, "Numpad0"},
    {Key::Numpad1, "Numpad1"},
    {Key::Numpad2, "Numpad2"},
    {Key::Numpad3, "Numpad3"},
    {Key::Numpad4, "Numpad4"},
    {Key::Numpad5, "Numpad5"},
    {Key::Numpad6, "Numpad6"},
    {Key::Numpad7, "Numpad7"},
    {Key::Numpad8, "Numpad8"},
    {Key::Numpad9, "Numpad9"},
    {Key::F1, "F1"},
    {Key::F2, "F2"},
    {Key::F3, "F3"},
    {Key::F4, "F4"},
    {Key::F5, "F5"},
    {Key::F6, "F6"},
    {Key::F7, "F7"},
    {Key::F8, "F8"},
    {Key::F9, "F9"},
    {Key::F10, "F10"},
    {Key::F11, "F11"},
    {Key::F12, "F12"},
    {Key::F13, "F13"},
    {Key::F14, "F14"},
    {Key::F15, "F15"},
    {Key::Pause, "Pause"},
};
// A key added to the key table stops the build until a row is added here; only the number of rows
// is compared, not which keys they name.
static_assert(sizeof(kDomKeys) / sizeof(kDomKeys[0]) == kKeyCodeCount, "every key has its DOM code");
// KeyFromDomEvent adds a letter's offset to the code of A, which needs the 26 codes in a row.
static_assert(Code(Key::Z) - Code(Key::A) == 25, "the letters follow one another");
} // namespace

// The typed letter wins over the physical key: on an AZERTY keyboard, key "a" with code "KeyQ"
// gives Key::A. Longer names such as "Enter", digits, signs and accented letters (several bytes in
// UTF-8) go on to the physical code.
int KeyFromDomEvent(const char* key, const char* code) {
    // A letter is the letter typed, wherever the layout puts it.
    if (key && key[0] != '\0' && key[1] == '\0') {
        const char c = key[0];
        // For 'd' the offset is 3, which gives Key::D.
        if (c >= 'a' && c <= 'z')
            return Code(Key::A) + (c - 'a');
        // Shift or Caps Lock sends the capital, which gives the same key code as the small letter.
        if (c >= 'A' && c <= 'Z')
            return Code(Key::A) + (c - 'A');
    }
    // Tested before the string_view is built, since building one from a null pointer is undefined.
    if (!code)
        return -1;
    const std::string_view physical(code);
    // Both Enter keys give Return; this one is matched apart because the table holds one row per
    // key.
    if (physical == "NumpadEnter")
        return Code(Key::Return);
    for (const DomKey& k : kDomKeys)
        if (k.domCode == physical)
            return Code(k.key);
    return -1;
}

// The buttons are matched by name, so the numbering of MouseButton need not follow the DOM's,
// where the middle button comes before the right.
int MouseButtonFromDom(int domButton) {
    switch (domButton) {
    case 0:
        return Code(MouseButton::Left);
    case 1:
        return Code(MouseButton::Middle);
    case 2:
        return Code(MouseButton::Right);
    case 3:
        return Code(MouseButton::XButton1);
    case 4:
        return Code(MouseButton::XButton2);
    default:
        return -1;
    }
}
