// InputState: the keyboard and mouse as game logic sees them, a plain snapshot filled by the backend from
// window events (SFML) or from an input script (headless runs). Game logic only reads it.
#pragma once

#include <array>

class InputState {
public:
    static constexpr int kKeyCount = 256;
    static constexpr int kButtonCount = 8;

    bool IsKeyDown(int key) const { return key >= 0 && key < kKeyCount && keys_[static_cast<size_t>(key)]; }
    bool IsMouseButtonDown(int button) const {
        return button >= 0 && button < kButtonCount && buttons_[static_cast<size_t>(button)];
    }
    int GetMouseX() const { return mouseX_; }
    int GetMouseY() const { return mouseY_; }

    void SetKey(int key, bool down) {
        if (key >= 0 && key < kKeyCount)
            keys_[static_cast<size_t>(key)] = down;
    }
    void SetMouseButton(int button, bool down) {
        if (button >= 0 && button < kButtonCount)
            buttons_[static_cast<size_t>(button)] = down;
    }
    void SetMousePosition(int x, int y) {
        mouseX_ = x;
        mouseY_ = y;
    }
    void Clear() { *this = InputState(); }

private:
    std::array<bool, kKeyCount> keys_{};
    std::array<bool, kButtonCount> buttons_{};
    int mouseX_ = 0, mouseY_ = 0;
};
