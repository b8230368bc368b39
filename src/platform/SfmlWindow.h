// The real window of the player: an SFML render window, input from its events, the real clock.
#pragma once

#include <memory>

#include "platform/Clock.h"
#include "platform/Window.h"

// Feeds window events into an input state and draws frames that open on demand: the first draw
// clears the window, and Display flushes batched sprites, shows the frame and times it.
class SfmlWindow : public Window {
public:
    SfmlWindow();
    ~SfmlWindow() override;

    void Create(unsigned width, unsigned height, const std::string& title) override;
    unsigned GetWidth() const override;
    unsigned GetHeight() const override;
    void SetFramerateLimit(unsigned fps) override;
    bool DrainEvents() override;
    const InputState& GetInput() const override { return input_; }
    void SetBackgroundColor(Color c) override { background_ = c; }
    void SetView(const View& view) override;
    void Draw(const Sprite& sprite) override;
    void Draw(const Text& text) override;
    void Display() override;
    float GetFrameTime() const override { return frameTime_; }
    void ShowMouseCursor(bool show) override;
    void SetCursorPosition(int x, int y) override;

private:
    void BeginFrame();

    struct Impl;
    std::unique_ptr<Impl> impl_;
    InputState input_;
    Color background_{0, 0, 0, 255};
    // Kept so that Create can apply a limit set earlier; 0 applies none.
    unsigned fpsLimit_ = 0;
    Clock frameClock_;
    // Seconds between displays less texture making, held at 0 or above.
    float frameTime_ = 0;
    // Set by the frame's first BeginFrame, so later draws don't erase earlier ones.
    bool cleared_ = false;
};
