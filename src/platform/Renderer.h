// Renderer: what a backend's drawing code does with each frame the game draws. Every window hands its frames to
// one (SFML's on the desktop, WebGL's in the browser); game logic never sees it.
#pragma once

#include "platform/Color.h"
#include "platform/Sprite.h"
#include "platform/Text.h"
#include "platform/View.h"

class Renderer {
public:
    virtual ~Renderer() = default;

    // Starts a frame cleared to `background`, seen through the view last set.
    virtual void Begin(Color background) = 0;
    virtual void SetView(const View& view) = 0;
    virtual void Draw(const Sprite& sprite) = 0;
    virtual void Draw(const Text& text) = 0;
    // Ends the frame: what was drawn reaches the target. False when nothing had to be drawn (the target already
    // shows this very frame).
    virtual bool End() = 0;
};
