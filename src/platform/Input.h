// InputState: the keyboard and mouse as game logic sees them, a plain snapshot filled by the backend from
// window events (SFML), the page's events (web) or an input script (headless runs). Game logic only reads it.
//
// No press is lost: a key or button that went down while a frame's events were drained is down in that frame,
// even when it also went up before the frame was evaluated; the release then counts from the next frame. A tap
// shorter than a frame is seen exactly once, and whatever is held across frames reads as held.
#pragma once

#include <array>
#include <cstring>
#include <string>

#include "platform/Keys.h"

class InputState {
public:
    static constexpr int kKeyCount = kKeyCodeCount;
    static constexpr int kButtonCount = kMouseButtonCount;

    // Down in this frame: held now (on the keyboard or by a pad), or pressed during this frame's events.
    bool IsKeyDown(int key) const {
        return InRange(key, kKeyCount) && (keys_[Index(key)] & (kHeld | kPadHeld | kPressed));
    }
    bool IsMouseButtonDown(int button) const {
        return InRange(button, kButtonCount) && (buttons_[Index(button)] & (kHeld | kPressed));
    }
    // Held now, as the last event said (a press already released this frame is not held).
    bool IsKeyHeld(int key) const { return InRange(key, kKeyCount) && (keys_[Index(key)] & (kHeld | kPadHeld)); }
    bool IsMouseButtonHeld(int button) const {
        return InRange(button, kButtonCount) && (buttons_[Index(button)] & kHeld);
    }
    int GetMouseX() const { return mouseX_; }
    int GetMouseY() const { return mouseY_; }

    // Starts draining a frame's events: presses of the frame before are forgotten, what is held stays held.
    void BeginFrame() {
        for (auto& k : keys_)
            k &= kHeld | kPadHeld;
        for (auto& b : buttons_)
            b &= kHeld;
    }
    void SetKey(int key, bool down) {
        if (InRange(key, kKeyCount))
            Set(keys_[Index(key)], down);
    }
    // A key held by a gamepad's button, apart from the keyboard's: the key is held while either holds it. Going
    // down is a press of this frame, as on the keyboard.
    void SetPadKey(int key, bool down) {
        if (!InRange(key, kKeyCount))
            return;
        unsigned char& state = keys_[Index(key)];
        if (down && !(state & kPadHeld))
            state = static_cast<unsigned char>(state | kPadHeld | kPressed);
        else if (!down)
            state = static_cast<unsigned char>(state & ~kPadHeld);
    }
    void SetMouseButton(int button, bool down) {
        if (InRange(button, kButtonCount))
            Set(buttons_[Index(button)], down);
    }
    void SetMousePosition(int x, int y) {
        mouseX_ = x;
        mouseY_ = y;
    }
    // Releases every key and button (the window lost the focus: releases will not reach it); presses of this
    // frame still count in it. The mouse stays where it was; the pads, read as they are, hold what they hold.
    void ReleaseAll() {
        for (auto& k : keys_)
            k &= ~kHeld;
        for (auto& b : buttons_)
            b &= ~kHeld;
    }
    void Clear() { *this = InputState(); }
    // The whole state as bytes (what a snapshot of the run keeps), and back; false when `bytes` is not one.
    std::string Latch() const {
        std::string bytes(reinterpret_cast<const char*>(keys_.data()), keys_.size());
        bytes.append(reinterpret_cast<const char*>(buttons_.data()), buttons_.size());
        for (int v : {mouseX_, mouseY_})
            bytes.append(reinterpret_cast<const char*>(&v), sizeof v);
        return bytes;
    }
    bool SetLatch(const std::string& bytes) {
        if (bytes.size() != keys_.size() + buttons_.size() + 2 * sizeof(int))
            return false;
        const char* at = bytes.data();
        std::memcpy(keys_.data(), at, keys_.size());
        std::memcpy(buttons_.data(), at += keys_.size(), buttons_.size());
        std::memcpy(&mouseX_, at += buttons_.size(), sizeof(int));
        std::memcpy(&mouseY_, at + sizeof(int), sizeof(int));
        return true;
    }

private:
    enum : unsigned char { kHeld = 1, kPressed = 2, kPadHeld = 4 };
    static bool InRange(int code, int count) { return code >= 0 && code < count; }
    static size_t Index(int code) { return static_cast<size_t>(code); }
    static void Set(unsigned char& state, bool down) {
        state =
            down ? static_cast<unsigned char>(state | kHeld | kPressed) : static_cast<unsigned char>(state & ~kHeld);
    }

    std::array<unsigned char, kKeyCount> keys_{};
    std::array<unsigned char, kButtonCount> buttons_{};
    int mouseX_ = 0, mouseY_ = 0;
};
