// The game window in a browser page: the canvas. Two ways to run: live (the page's keyboard, mouse and touches,
// the real clock, drawn with WebGL) and scripted (an input script on virtual time that advances one frame step at
// each display, as in headless runs of ludovant-tool, drawn or not).
#pragma once

#include <memory>
#include <vector>

#include "platform/ScriptedFrames.h"
#include "platform/Gamepad.h"
#include "platform/Window.h"

class WebWindow : public Window {
public:
    struct Options {
        bool render = true;          // draw on the canvas with WebGL
        bool scripted = false;       // input from `script`, virtual time; otherwise the page's events, real time
        double frameStep = 1.0 / 60; // seconds per frame on virtual time
        std::vector<ScriptEvent> script;
        std::string fontFile; // the default font of texts
    };
    explicit WebWindow(Options options);
    ~WebWindow() override;

    void Create(unsigned width, unsigned height, const std::string& title) override;
    unsigned GetWidth() const override { return width_; }
    unsigned GetHeight() const override { return height_; }
    void SetFramerateLimit(unsigned) override {}
    bool DrainEvents() override;
    const InputState& GetInput() const override { return input_; }
    void SetBackgroundColor(Color c) override { background_ = c; }
    void SetView(const View& view) override;
    void Draw(const Sprite& sprite) override;
    void Draw(const Text& text) override;
    void Display() override;
    float GetFrameTime() const override;
    void ShowMouseCursor(bool show) override;
    void SetPadMapping(const PadMapping& mapping) override;
    void SetCursorPosition(int x, int y) override { input_.SetMousePosition(x, y); }

    // Holds (down) or lets go a key for the page's on-screen controls, from the next DrainEvents on, as the
    // keyboard would. Live runs only.
    void HoldKey(int key, bool down);

    // The texts of the last displayed frame.
    const std::vector<Text>& LastFrameTexts() const { return texts_.LastFrame(); }
    // A scripted run takes up the snapshot's input and goes on with its script's later events; a live one keeps
    // the person's input.
    void Resume(long iteration, const InputState& input, const std::vector<Text>& shown) override {
        if (scripted_)
            scripted_->ResumeAt(iteration, input, input_);
        texts_.Resume(shown);
    }
    // False when drawing was asked for and the browser gave no WebGL context.
    bool CanDraw() const { return !options_.render || rendering_; }

    // Page events, queued by the browser's callbacks and applied at the next DrainEvents.
    struct PageEvent {
        enum Kind { Key, Button, Move, Blur } kind;
        int code;
        bool down;
        int x, y;
    };

    // What the page's event callbacks reach.
    struct Impl;

private:
    void BeginFrame();

    std::unique_ptr<Impl> impl_;
    Options options_;
    bool rendering_ = false;
    std::unique_ptr<ScriptedFrames> scripted_; // scripted runs only
    TextRecorder texts_;
    InputState input_;
    Pads pads_; // live runs: the browser's gamepads
    unsigned width_ = 0, height_ = 0;
    Color background_{0, 0, 0, 255};
    bool cleared_ = false;
};
