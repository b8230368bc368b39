// The game key names and mouse-button names, looked up in the one key table.
#include "platform/Keys.h"

#include <array>

namespace {
// Expands the same table as the Key enum, so a key's code is also the index of its name: entry 57
// is "Left".
constexpr std::array<std::string_view, kKeyCodeCount> kKeyNames = {
#define LUDOVANT_KEY_NAME(id, name) name,
    LUDOVANT_KEYS(LUDOVANT_KEY_NAME)
#undef LUDOVANT_KEY_NAME
};
// Adding or removing a row of the table stops the build here until the number is updated.
static_assert(kKeyCodeCount == 87, "87 keys; the 88th game name, \"Count\", is no key");

// Written by hand in the order of MouseButton; the two must change together.
constexpr std::array<std::string_view, kMouseButtonCount> kButtonNames = {"Left", "Right", "Middle", "XButton1",
                                                                          "XButton2"};
} // namespace

int KeyFromName(std::string_view name) {
    for (int i = 0; i < kKeyCodeCount; ++i)
        if (kKeyNames[static_cast<size_t>(i)] == name)
            return i;
    return -1;
}

std::string_view KeyName(int key) {
    // The range is tested before the array is indexed.
    return key >= 0 && key < kKeyCodeCount ? kKeyNames[static_cast<size_t>(key)] : std::string_view();
}

std::vector<std::string_view> KeyNames() {
    // The views point at string literals, so they stay valid after the vector is gone.
    return std::vector<std::string_view>(kKeyNames.begin(), kKeyNames.end());
}

std::vector<std::string_view> MouseButtonNames() {
    return std::vector<std::string_view>(kButtonNames.begin(), kButtonNames.end());
}

int MouseButtonFromName(std::string_view name) {
    for (int i = 0; i < kMouseButtonCount; ++i)
        if (kButtonNames[static_cast<size_t>(i)] == name)
            return i;
    return -1;
}
