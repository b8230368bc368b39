// Window: the render target, event source and cursor of the game, as game logic sees it. Two backends:
// SfmlWindow (a real window, frames measured on the wall clock) and OffscreenWindow (headless runs: an offscreen
// target or no drawing at all, a fixed frame step, scripted input).
#pragma once

#include <string>
#include <vector>

#include "platform/Color.h"
#include "platform/Input.h"
#include "platform/Sprite.h"
#include "platform/Text.h"
#include "platform/View.h"

struct Overlay;
struct PadMapping;

class Window {
public:
    virtual ~Window() = default;

    // (Re-)creates the window with a size and a title; the frame rate limit stays in force. The size is the
    // game's picture; a backend may show that picture scaled, and then maps the mouse back into it. A measured
    // frame time restarts with it (0 until the next display); a fixed step stays.
    virtual void Create(unsigned width, unsigned height, const std::string& title) = 0;
    // The size given to Create: the game's pixels, whatever the size of what shows them.
    virtual unsigned GetWidth() const = 0;
    virtual unsigned GetHeight() const = 0;
    virtual void SetFramerateLimit(unsigned fps) = 0;

    // Drains pending window events into the input state; true when a close request was among them.
    virtual bool DrainEvents() = 0;
    virtual const InputState& GetInput() const = 0;

    // The colour each frame starts cleared to.
    virtual void SetBackgroundColor(Color c) = 0;
    virtual void SetView(const View& view) = 0;
    virtual void Draw(const Sprite& sprite) = 0;
    virtual void Draw(const Text& text) = 0;
    // False when drawing a sprite changes nothing anyone can see, in the picture or elsewhere (a window that draws
    // nowhere): a pass over many sprites may then leave their drawing out. Texts are drawn either way.
    virtual bool DrawsSprites() const { return true; }
    // Shows the frame (waiting for the frame rate limit) and starts the next one.
    virtual void Display() = 0;
    // Seconds between the two most recent displays, the wait for the frame rate limit included and time spent
    // loading left out: what the window measured. The run decides what a frame lasts (GameRun::Step).
    virtual float GetFrameTime() const = 0;

    // What to draw over the picture shown (the inspector), never into the picture itself; nullptr: nothing. The
    // overlay is read at each display while it is set. Windows that show no picture to a person ignore it.
    virtual void SetOverlay(const Overlay* overlay) { (void)overlay; }

    // The keys the gamepads press in the scene being played (platform/Gamepad.h); windows without pads ignore it.
    virtual void SetPadMapping(const PadMapping& mapping) { (void)mapping; }
    // A run resumed from a snapshot taken after `iteration`: a window that plays its input from a script takes up
    // the input as it was then and goes on with the script's later events, and one that keeps the texts of the
    // frame it last showed takes `shown`, that frame's; a person's window keeps its own input.
    virtual void Resume(long iteration, const InputState& input, const std::vector<Text>& shown) {
        (void)iteration;
        (void)input;
        (void)shown;
    }
    virtual void ShowMouseCursor(bool show) = 0;
    // Moves the mouse cursor to a position in the game's pixels.
    virtual void SetCursorPosition(int x, int y) = 0;
};
