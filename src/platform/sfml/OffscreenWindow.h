// The headless window of ludovant-tool run: draws to an offscreen target (or nowhere), reports one fixed frame
// step as the duration of every frame, and takes its input from a script.
#pragma once

#include <memory>
#include <vector>

#include "platform/ScriptedFrames.h"
#include "platform/Window.h"

class OffscreenWindow : public Window {
public:
    // render false: nothing is drawn (no graphics device needed); texts are still recorded.
    OffscreenWindow(bool render, double frameStep, std::vector<ScriptEvent> script);
    ~OffscreenWindow() override;

    void Create(unsigned width, unsigned height, const std::string& title) override;
    unsigned GetWidth() const override { return width_; }
    unsigned GetHeight() const override { return height_; }
    void SetFramerateLimit(unsigned) override {}
    bool DrainEvents() override;
    const InputState& GetInput() const override { return input_; }
    void SetBackgroundColor(Color c) override { background_ = c; }
    void SetView(const View& view) override;
    void Draw(const Sprite& sprite) override;
    // Without a target a sprite drawn leaves no trace: only texts are recorded.
    bool DrawsSprites() const override;
    void Draw(const Text& text) override;
    void Display() override;
    float GetFrameTime() const override { return static_cast<float>(scripted_.FrameStep()); }
    void SetPadMapping(const PadMapping& mapping) override { scripted_.SetPadMapping(mapping, input_); }
    void Resume(long iteration, const InputState& input, const std::vector<Text>& shown) override {
        scripted_.ResumeAt(iteration, input, input_);
        texts_.Resume(shown);
    }
    void ShowMouseCursor(bool show) override { cursorVisible_ = show; }
    void SetCursorPosition(int x, int y) override { input_.SetMousePosition(x, y); }

    bool IsCursorVisible() const { return cursorVisible_; }
    // The texts of the last displayed frame.
    const std::vector<Text>& LastFrameTexts() const { return texts_.LastFrame(); }
    // Saves the last displayed frame as an image file, whole or not at all; false, with the reason in `error`,
    // when nothing was rendered or it could not be written.
    bool SaveScreenshot(const std::string& path, std::string* error = nullptr) const;
    const std::string& GetTitle() const { return title_; }
    // Frames drawn on the target: a frame drawn exactly like the one before is shown without being drawn.
    long DrawnFrames() const { return drawnFrames_; }

private:
    void BeginFrame();

    struct Impl;
    std::unique_ptr<Impl> impl_;
    bool render_;
    ScriptedFrames scripted_;
    TextRecorder texts_;
    InputState input_;
    unsigned width_ = 0, height_ = 0;
    std::string title_;
    Color background_{0, 0, 0, 255};
    bool cleared_ = false;
    long drawnFrames_ = 0;
    bool cursorVisible_ = true;
};
