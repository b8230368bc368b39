// The real window of the player: an SFML render window, input from its events, the real clock. The game draws
// into a picture of its own size; the window shows that picture scaled with its aspect kept (bars on the other
// sides), windowed or full screen, and mouse positions are mapped back into the game's pixels.
#pragma once

#include <memory>
#include <string>

#include "platform/Clock.h"
#include "platform/Gamepad.h"
#include "platform/Letterbox.h"
#include "platform/Window.h"

class SfmlWindow : public Window {
public:
    explicit SfmlWindow(PresentationOptions presentation = {});
    ~SfmlWindow() override;

    // The game's own call: a window for a game of this size (scaled and full screen as presented).
    void Create(unsigned width, unsigned height, const std::string& title) override;
    // The game's size, whatever the size of the window showing it.
    unsigned GetWidth() const override { return gameW_; }
    unsigned GetHeight() const override { return gameH_; }
    void SetFramerateLimit(unsigned fps) override;
    bool DrainEvents() override;
    const InputState& GetInput() const override { return input_; }
    void SetPadMapping(const PadMapping& mapping) override { pads_.SetMapping(mapping, input_); }
    void SetBackgroundColor(Color c) override { background_ = c; }
    void SetView(const View& view) override;
    void Draw(const Sprite& sprite) override;
    void Draw(const Text& text) override;
    void Display() override;
    float GetFrameTime() const override { return frameTime_; }
    void SetOverlay(const Overlay* overlay) override { overlay_ = overlay; }
    void ShowMouseCursor(bool show) override;
    // Moves the cursor to a game pixel: to the window pixel that shows it.
    void SetCursorPosition(int x, int y) override;

    // Closes the system window (the loading window of a game that could not start); Create opens it again.
    void Close();
    // The player's own controls (F11 / Alt+Enter and F12 reach them through DrainEvents).
    void SetFullscreen(bool fullscreen);
    bool IsFullscreen() const { return fullscreen_; }
    // Saves the last shown game picture, at the game's size, as a PNG named with the date and time; logs where.
    // Returns the path written, empty when nothing could be written.
    std::string SaveScreenshot();
    // Where the picture is in the window now.
    PictureRect Picture() const;
    // Shows the last displayed picture again (with the overlay as it is now), waiting for the frame rate limit:
    // the window of a game that stands still (paused) still answers and redraws.
    void ShowAgain() { Present(); }

private:
    void BeginFrame();
    void OpenSystemWindow();
    void Present();
    void ReleaseKeysNotHeld();

    struct Impl;
    std::unique_ptr<Impl> impl_;
    PresentationOptions presentation_;
    InputState input_;
    Pads pads_;
    Color background_{0, 0, 0, 255};
    unsigned fpsLimit_ = 0;
    WallClock frameClock_;
    float frameTime_ = 0;
    bool cleared_ = false;
    unsigned gameW_ = 0, gameH_ = 0;
    unsigned windowedW_ = 0, windowedH_ = 0; // the windowed size to come back to from full screen
    std::string title_;
    bool fullscreen_ = false;
    bool cursorVisible_ = true;
    bool recreated_ = false; // the system window was re-created: key releases may have gone to the old one
    const Overlay* overlay_ = nullptr;
};
