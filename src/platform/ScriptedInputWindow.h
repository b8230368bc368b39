// A window that shows what another draws but gives the game input from a script (a recording played back for
// watching): the inner window still drains its own events, for its close request and the player's keys.
#pragma once

#include <vector>

#include "platform/ScriptedFrames.h"
#include "platform/Window.h"

class ScriptedInputWindow : public Window {
public:
    ScriptedInputWindow(Window& shown, std::vector<ScriptEvent> script)
        : shown_(shown), scripted_(std::move(script), 0) {}

    void Create(unsigned width, unsigned height, const std::string& title) override {
        shown_.Create(width, height, title);
    }
    unsigned GetWidth() const override { return shown_.GetWidth(); }
    unsigned GetHeight() const override { return shown_.GetHeight(); }
    void SetFramerateLimit(unsigned fps) override { shown_.SetFramerateLimit(fps); }
    bool DrainEvents() override {
        const bool closed = shown_.DrainEvents();
        return scripted_.Drain(input_) || closed;
    }
    const InputState& GetInput() const override { return input_; }
    void SetBackgroundColor(Color c) override { shown_.SetBackgroundColor(c); }
    void SetView(const View& view) override { shown_.SetView(view); }
    void Draw(const Sprite& sprite) override { shown_.Draw(sprite); }
    void Draw(const Text& text) override { shown_.Draw(text); }
    bool DrawsSprites() const override { return shown_.DrawsSprites(); }
    void Display() override { shown_.Display(); }
    float GetFrameTime() const override { return shown_.GetFrameTime(); }
    void SetOverlay(const Overlay* overlay) override { shown_.SetOverlay(overlay); }
    void SetPadMapping(const PadMapping& mapping) override { scripted_.SetPadMapping(mapping, input_); }
    void Resume(long iteration, const InputState& input, const std::vector<Text>& shown) override {
        scripted_.ResumeAt(iteration, input, input_);
        shown_.Resume(iteration, input, shown);
    }
    void ShowMouseCursor(bool show) override { shown_.ShowMouseCursor(show); }
    // The game moves the scripted mouse; the real cursor stays the person's.
    void SetCursorPosition(int x, int y) override { input_.SetMousePosition(x, y); }

private:
    Window& shown_;
    ScriptedFrames scripted_;
    InputState input_;
};
