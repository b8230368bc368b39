// Drawing our sprites and texts with WebGL (OpenGL ES 2): sprites batched by texture, texts from the default
// font rasterised by stb_truetype into a glyph atlas.
#pragma once

#include <memory>
#include <string>

#include "platform/Color.h"
#include "platform/Sprite.h"
#include "platform/Text.h"
#include "platform/View.h"

class GlRenderer {
public:
    GlRenderer();
    ~GlRenderer();

    // Makes the WebGL context of the canvas; false when the browser gives none. `fontFile` is the default font.
    bool Init(const std::string& canvasSelector, const std::string& fontFile);
    // The drawing buffer's size in pixels.
    void Resize(unsigned width, unsigned height);
    // Starts a frame cleared to `background`, seen through the view last set.
    void Begin(Color background);
    void SetView(const View& view);
    void Draw(const Sprite& sprite);
    void Draw(const Text& text);
    // Draws what is batched.
    bool End();

private:
    struct Impl;
    std::unique_ptr<Impl> impl_;
};
