// Drawing our sprites and texts with WebGL (OpenGL ES 2): sprites batched by texture, texts from the default
// font rasterised by stb_truetype into a glyph atlas.
#pragma once

#include <memory>
#include <string>

#include "platform/Renderer.h"

class GlRenderer : public Renderer {
public:
    GlRenderer();
    ~GlRenderer();

    // Makes the WebGL context of the canvas; false when the browser gives none. `fontFile` is the default font.
    bool Init(const std::string& canvasSelector, const std::string& fontFile);
    // The drawing buffer's size in pixels.
    void Resize(unsigned width, unsigned height);
    void Begin(Color background) override;
    void SetView(const View& view) override;
    void Draw(const Sprite& sprite) override;
    void Draw(const Text& text) override;
    // Draws what is batched.
    bool End() override;

private:
    struct Impl;
    std::unique_ptr<Impl> impl_;
};
