// WebGL drawing. Each image becomes a texture once, kept with the image. A frame's quads are recorded as they
// are asked for and sent at its end, in one buffer: quads wholly hidden by opaque ones drawn after them are
// left out (the picture stays the same, with less to fill), and consecutive quads of one texture and one view
// make one draw call. The geometry is that of the desktop renderer (position, rotation and scale about the
// centre, game angles counter-clockwise). Texts follow the desktop's layout: baseline one character size
// below the text's position, advances and line spacing in whole pixels.
#include "platform/web/WebRender.h"

#include <GLES2/gl2.h>
#include <emscripten/html5.h>

#include <cmath>
#include <cstddef>
#include <cstdlib>
#include <fstream>
#include <iostream>
#include <iterator>
#include <map>
#include <vector>

#define STB_TRUETYPE_IMPLEMENTATION
#include <stb_truetype.h>

#include "platform/HiddenQuads.h"

namespace {

struct Vertex {
    float x, y, u, v;
    uint8_t r, g, b, a;
};

struct GlTexture : GpuTexture {
    GLuint id = 0;
    unsigned width = 0, height = 0;
    hidden_quads::OpaqueRegions regions; // of an image's texture
    ~GlTexture() override {
        if (id)
            glDeleteTextures(1, &id);
    }
};

GLuint MakeTexture(unsigned width, unsigned height, const uint8_t* rgba) {
    GLuint id = 0;
    glGenTextures(1, &id);
    glBindTexture(GL_TEXTURE_2D, id);
    // Images are drawn unsmoothed, pixel for pixel, as on the desktop; sizes need not be powers of two.
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_NEAREST);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_NEAREST);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
    glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA, static_cast<GLsizei>(width), static_cast<GLsizei>(height), 0, GL_RGBA,
                 GL_UNSIGNED_BYTE, rgba);
    return id;
}

GlTexture* TextureOf(const Image& image) {
    if (!image.gpuTexture) {
        auto texture = std::make_shared<GlTexture>();
        texture->width = image.GetWidth();
        texture->height = image.GetHeight();
        texture->id = MakeTexture(texture->width, texture->height, image.GetPixelsPtr());
        image.gpuTexture = texture;
    }
    return static_cast<GlTexture*>(image.gpuTexture.get());
}

const char* kVertexShader = R"(
attribute vec2 a_pos;
attribute vec2 a_uv;
attribute vec4 a_color;
uniform vec4 u_view;
uniform vec2 u_texSize;
varying vec2 v_uv;
varying vec4 v_color;
void main() {
    gl_Position = vec4((a_pos.x - u_view.x) / u_view.z, -(a_pos.y - u_view.y) / u_view.w, 0.0, 1.0);
    v_uv = a_uv / u_texSize;
    v_color = a_color;
}
)";

// Texture coordinates in full precision where the device has it: a 16-bit float (the medium precision of some
// phones' GPUs) cannot name every texel of a large image, and a pixel would take its neighbour's texel.
const char* kFragmentShader = R"(
#ifdef GL_FRAGMENT_PRECISION_HIGH
precision highp float;
#else
precision mediump float;
#endif
uniform sampler2D u_tex;
varying vec2 v_uv;
varying vec4 v_color;
void main() {
    gl_FragColor = texture2D(u_tex, v_uv) * v_color;
}
)";

GLuint Compile(GLenum kind, const char* source) {
    const GLuint shader = glCreateShader(kind);
    glShaderSource(shader, 1, &source, nullptr);
    glCompileShader(shader);
    GLint ok = 0;
    glGetShaderiv(shader, GL_COMPILE_STATUS, &ok);
    if (!ok) {
        char log[1024] = {};
        glGetShaderInfoLog(shader, sizeof log, nullptr, log);
        std::cerr << "WebGL: shader not compiled: " << log << std::endl;
    }
    return shader;
}

// Glyphs of one character size, rasterised on first use into one atlas texture (white, coverage in alpha).
class GlyphAtlas {
public:
    struct Glyph {
        int x0 = 0, y0 = 0, width = 0, height = 0; // bitmap box relative to the pen on the baseline
        int u = 0, v = 0;                          // place in the atlas
        float advance = 0;
    };
    static constexpr int kSide = 1024;

    GlyphAtlas(const stbtt_fontinfo& font, float size) : font_(font) {
        scale_ = stbtt_ScaleForMappingEmToPixels(&font_, size);
        std::vector<uint8_t> pixels(static_cast<size_t>(kSide) * kSide * 4, 0);
        for (size_t i = 0; i < pixels.size(); i += 4)
            pixels[i] = pixels[i + 1] = pixels[i + 2] = 255;
        texture_.width = texture_.height = kSide;
        texture_.id = MakeTexture(kSide, kSide, pixels.data());
    }

    float Scale() const { return scale_; }
    const GlTexture& Texture() const { return texture_; }

    const Glyph& Get(int codepoint) {
        auto found = glyphs_.find(codepoint);
        if (found != glyphs_.end())
            return found->second;
        Glyph g;
        int advance = 0, bearing = 0;
        stbtt_GetCodepointHMetrics(&font_, codepoint, &advance, &bearing);
        g.advance = static_cast<float>(advance) * scale_;
        int x1 = 0, y1 = 0;
        stbtt_GetCodepointBitmapBox(&font_, codepoint, scale_, scale_, &g.x0, &g.y0, &x1, &y1);
        g.width = x1 - g.x0;
        g.height = y1 - g.y0;
        if (g.width > 0 && g.height > 0 && g.width < kSide && g.height < kSide) {
            if (penX_ + g.width + 1 > kSide) {
                penX_ = 1;
                penY_ += rowHeight_ + 1;
                rowHeight_ = 0;
            }
            if (penY_ + g.height + 1 <= kSide) {
                g.u = penX_;
                g.v = penY_;
                std::vector<unsigned char> coverage(static_cast<size_t>(g.width) * g.height);
                stbtt_MakeCodepointBitmap(&font_, coverage.data(), g.width, g.height, g.width, scale_, scale_,
                                          codepoint);
                std::vector<uint8_t> rgba(coverage.size() * 4);
                for (size_t i = 0; i < coverage.size(); ++i) {
                    rgba[i * 4] = rgba[i * 4 + 1] = rgba[i * 4 + 2] = 255;
                    rgba[i * 4 + 3] = coverage[i];
                }
                glBindTexture(GL_TEXTURE_2D, texture_.id);
                glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
                glTexSubImage2D(GL_TEXTURE_2D, 0, g.u, g.v, g.width, g.height, GL_RGBA, GL_UNSIGNED_BYTE, rgba.data());
                penX_ += g.width + 1;
                rowHeight_ = std::max(rowHeight_, g.height);
            } else {
                g.width = g.height = 0; // the atlas is full: the glyph is not drawn
            }
        } else {
            g.width = g.height = 0;
        }
        return glyphs_.emplace(codepoint, g).first->second;
    }

private:
    const stbtt_fontinfo& font_;
    float scale_ = 1;
    GlTexture texture_;
    std::map<int, Glyph> glyphs_;
    int penX_ = 1, penY_ = 1, rowHeight_ = 0;
};

} // namespace

struct GlRenderer::Impl {
    EMSCRIPTEN_WEBGL_CONTEXT_HANDLE context = 0;
    GLuint program = 0;
    GLint uView = -1, uTexSize = -1, uTex = -1;
    GLuint buffer = 0;
    int width = 0, height = 0; // the drawing buffer's

    // Quads drawn one after the other with one texture through one view: `first` and `count` in vertices.
    struct Run {
        const GlTexture* texture;
        size_t view, first, count;
    };
    // The quads recorded since the last ones were sent; the vectors are kept, so that they stop growing.
    std::vector<Vertex> vertices;
    std::vector<const hidden_quads::OpaqueParts*> parts; // for each quad, when its tint is opaque
    std::vector<Run> runs;
    std::vector<View> views;
    View view;
    bool viewChanged = true;
    hidden_quads::HiddenQuads hidden;
    std::vector<hidden_quads::QuadRun> quadRuns;
    std::vector<Vertex> kept;

    std::vector<unsigned char> fontData;
    stbtt_fontinfo font{};
    bool fontReady = false;
    std::map<unsigned, std::unique_ptr<GlyphAtlas>> atlases; // by character size

    // Sends the quads recorded, less those hidden.
    void Flush() {
        if (vertices.empty()) {
            runs.clear();
            return;
        }
        const Vertex* sent = vertices.data();
        size_t count = vertices.size();
        quadRuns.clear();
        for (const Run& run : runs)
            quadRuns.push_back({run.first / 6, run.count / 6, &views[run.view]});
        const hidden_quads::QuadVertices layout{vertices.data(), sizeof(Vertex), offsetof(Vertex, x),
                                                offsetof(Vertex, u)};
        if (hidden.Find(layout, parts.data(), quadRuns, vertices.size() / 6, width, height)) {
            kept.resize(vertices.size());
            size_t n = 0;
            for (Run& run : runs) {
                const size_t first = n;
                n += hidden.CopyKept(vertices.data(), run.first / 6, run.count / 6, kept.data() + n);
                run.first = first;
                run.count = n - first;
            }
            sent = kept.data();
            count = n;
        }
        glUseProgram(program);
        glActiveTexture(GL_TEXTURE0);
        glUniform1i(uTex, 0);
        glBindBuffer(GL_ARRAY_BUFFER, buffer);
        glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(count * sizeof(Vertex)), sent, GL_STREAM_DRAW);
        glEnableVertexAttribArray(0);
        glEnableVertexAttribArray(1);
        glEnableVertexAttribArray(2);
        glVertexAttribPointer(0, 2, GL_FLOAT, GL_FALSE, sizeof(Vertex), reinterpret_cast<void*>(offsetof(Vertex, x)));
        glVertexAttribPointer(1, 2, GL_FLOAT, GL_FALSE, sizeof(Vertex), reinterpret_cast<void*>(offsetof(Vertex, u)));
        glVertexAttribPointer(2, 4, GL_UNSIGNED_BYTE, GL_TRUE, sizeof(Vertex),
                              reinterpret_cast<void*>(offsetof(Vertex, r)));
        size_t viewSet = views.size();
        const GlTexture* bound = nullptr;
        for (const Run& run : runs) {
            if (run.count == 0)
                continue;
            if (run.view != viewSet) {
                const View& v = views[run.view];
                glUniform4f(uView, v.GetCenterX(), v.GetCenterY(), v.GetHalfWidth(), v.GetHalfHeight());
                viewSet = run.view;
            }
            if (run.texture != bound) {
                glUniform2f(uTexSize, static_cast<float>(run.texture->width), static_cast<float>(run.texture->height));
                glBindTexture(GL_TEXTURE_2D, run.texture->id);
                bound = run.texture;
            }
            glDrawArrays(GL_TRIANGLES, static_cast<GLint>(run.first), static_cast<GLsizei>(run.count));
        }
        vertices.clear();
        parts.clear();
        runs.clear();
        views.clear();
        viewChanged = true;
    }

    // Records a quad of `texture`, the corners `xy` drawn from the texels between left and right, top and bottom;
    // `opaque` is the opaque parts of that region when the tint is opaque.
    void Quad(const GlTexture* texture, const float (&xy)[4][2], float left, float top, float right, float bottom,
              Color c, const hidden_quads::OpaqueParts* opaque) {
        if (viewChanged) {
            views.push_back(view);
            viewChanged = false;
        }
        if (runs.empty() || runs.back().texture != texture || runs.back().view != views.size() - 1)
            runs.push_back({texture, views.size() - 1, vertices.size(), 0});
        const float uv[4][2] = {{left, top}, {right, top}, {right, bottom}, {left, bottom}};
        for (int i : {0, 1, 2, 0, 2, 3})
            vertices.push_back(Vertex{xy[i][0], xy[i][1], uv[i][0], uv[i][1], c.r, c.g, c.b, c.a});
        runs.back().count += 6;
        parts.push_back(opaque);
    }
};

GlRenderer::GlRenderer() : impl_(std::make_unique<Impl>()) {}
GlRenderer::~GlRenderer() = default;

bool GlRenderer::Init(const std::string& canvasSelector, const std::string& fontFile) {
    EmscriptenWebGLContextAttributes attributes;
    emscripten_webgl_init_context_attributes(&attributes);
    attributes.alpha = false;
    attributes.antialias = false;
    attributes.depth = false;
    attributes.stencil = false;
    attributes.premultipliedAlpha = false;
    // Not kept after compositing (faster on real graphics cards): the page reads the last frame back in the same
    // task that drew it.
    attributes.preserveDrawingBuffer = false;
    // The renderer draws with WebGL 1 alone: turning every extension on costs the page's start more than a frame.
    attributes.enableExtensionsByDefault = false;
    impl_->context = emscripten_webgl_create_context(canvasSelector.c_str(), &attributes);
    if (impl_->context <= 0 || emscripten_webgl_make_context_current(impl_->context) != EMSCRIPTEN_RESULT_SUCCESS)
        return false;

    const GLuint vs = Compile(GL_VERTEX_SHADER, kVertexShader);
    const GLuint fs = Compile(GL_FRAGMENT_SHADER, kFragmentShader);
    impl_->program = glCreateProgram();
    glAttachShader(impl_->program, vs);
    glAttachShader(impl_->program, fs);
    glBindAttribLocation(impl_->program, 0, "a_pos");
    glBindAttribLocation(impl_->program, 1, "a_uv");
    glBindAttribLocation(impl_->program, 2, "a_color");
    glLinkProgram(impl_->program);
    impl_->uView = glGetUniformLocation(impl_->program, "u_view");
    impl_->uTexSize = glGetUniformLocation(impl_->program, "u_texSize");
    impl_->uTex = glGetUniformLocation(impl_->program, "u_tex");
    glGenBuffers(1, &impl_->buffer);
    glDisable(GL_DEPTH_TEST);
    glDisable(GL_CULL_FACE);
    glEnable(GL_BLEND);
    // Alpha blending as on the desktop: colour by source alpha, alpha accumulated.
    glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);

    std::ifstream in(fontFile, std::ios::binary);
    impl_->fontData.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    impl_->fontReady =
        !impl_->fontData.empty() && stbtt_InitFont(&impl_->font, impl_->fontData.data(),
                                                   stbtt_GetFontOffsetForIndex(impl_->fontData.data(), 0)) != 0;
    if (!impl_->fontReady)
        std::cerr << "The default font \"" << fontFile << "\" could not be read: texts are not drawn" << std::endl;
    return true;
}

void GlRenderer::Resize(unsigned width, unsigned height) {
    impl_->Flush();
    impl_->width = static_cast<int>(width);
    impl_->height = static_cast<int>(height);
    glViewport(0, 0, static_cast<GLsizei>(width), static_cast<GLsizei>(height));
}

void GlRenderer::Begin(Color c) {
    impl_->vertices.clear();
    impl_->parts.clear();
    impl_->runs.clear();
    impl_->views.clear();
    impl_->viewChanged = true;
    glClearColor(c.r / 255.f, c.g / 255.f, c.b / 255.f, c.a / 255.f);
    glClear(GL_COLOR_BUFFER_BIT);
}

void GlRenderer::SetView(const View& view) {
    impl_->view = view;
    impl_->viewChanged = true;
}

void GlRenderer::Draw(const Sprite& sprite) {
    const Image* image = sprite.GetImage();
    if (!image || image->GetWidth() == 0 || image->GetHeight() == 0)
        return;
    GlTexture* texture = TextureOf(*image);
    // Origin, position, rotation and scale composed as the desktop renderer does, in single precision.
    // The desktop turns its sprites by minus the game angle, and its transform by minus that again.
    const float angle = sprite.GetRotation() * 3.141592654f / 180.f;
    const float cosine = std::cos(angle), sine = std::sin(angle);
    const float sxc = sprite.GetScaleX() * cosine, syc = sprite.GetScaleY() * cosine;
    const float sxs = sprite.GetScaleX() * sine, sys = sprite.GetScaleY() * sine;
    const float ox = sprite.GetCenterX(), oy = sprite.GetCenterY();
    const float tx = -ox * sxc - oy * sys + sprite.GetX();
    const float ty = ox * sxs - oy * syc + sprite.GetY();
    auto at = [&](float x, float y, float(&out)[2]) {
        out[0] = sxc * x + sys * y + tx;
        out[1] = -sxs * x + syc * y + ty;
    };
    const IntRect& r = sprite.GetSubRect();
    const float w = static_cast<float>(std::abs(r.width)), h = static_cast<float>(std::abs(r.height));
    float xy[4][2];
    at(0, 0, xy[0]);
    at(w, 0, xy[1]);
    at(w, h, xy[2]);
    at(0, h, xy[3]);
    const float left = static_cast<float>(r.left), right = left + static_cast<float>(r.width);
    const float top = static_cast<float>(r.top), bottom = top + static_cast<float>(r.height);
    const Color c = sprite.GetColor();
    impl_->Quad(texture, xy, left, top, right, bottom, c,
                c.a == 255 ? texture->regions.Of(image->GetPixelsPtr(), texture->width, texture->height, r) : nullptr);
}

void GlRenderer::Draw(const Text& text) {
    if (!impl_->fontReady)
        return;
    // A damaged size must not make the font rasterise glyphs of absurd size.
    const float size = text.size > 0 ? (text.size < 1000 ? text.size : 1000) : 0;
    const unsigned pixels = static_cast<unsigned>(size);
    if (pixels == 0)
        return;
    std::unique_ptr<GlyphAtlas>& slot = impl_->atlases[pixels];
    if (!slot)
        slot = std::make_unique<GlyphAtlas>(impl_->font, static_cast<float>(pixels));
    GlyphAtlas& atlas = *slot;

    int ascent = 0, descent = 0, lineGap = 0;
    stbtt_GetFontVMetrics(&impl_->font, &ascent, &descent, &lineGap);
    const float lineSpacing = std::round(static_cast<float>(ascent - descent + lineGap) * atlas.Scale());
    const float space = atlas.Get(' ').advance;
    float x = 0, y = static_cast<float>(pixels);
    int previous = 0;
    for (unsigned char byte : text.str) {
        const int ch = byte; // game texts are ISO-8859-1: each byte is its own code point
        if (ch == '\r')
            continue;
        if (previous)
            x += std::round(static_cast<float>(stbtt_GetCodepointKernAdvance(&impl_->font, previous, ch)) *
                            atlas.Scale());
        previous = ch;
        if (ch == ' ') {
            x += space;
            continue;
        }
        if (ch == '\t') {
            x += space * 4;
            continue;
        }
        if (ch == '\n') {
            y += lineSpacing;
            x = 0;
            continue;
        }
        const GlyphAtlas::Glyph& g = atlas.Get(ch);
        if (g.width > 0) {
            // Glyphs sit on whole pixels: their bitmaps are drawn texel for texel.
            const float left = std::round(text.x + x) + static_cast<float>(g.x0);
            const float top = std::round(text.y + y) + static_cast<float>(g.y0);
            const float right = left + static_cast<float>(g.width), bottom = top + static_cast<float>(g.height);
            const float xy[4][2] = {{left, top}, {right, top}, {right, bottom}, {left, bottom}};
            impl_->Quad(&atlas.Texture(), xy, static_cast<float>(g.u), static_cast<float>(g.v),
                        static_cast<float>(g.u + g.width), static_cast<float>(g.v + g.height), text.color, nullptr);
        }
        x += g.advance;
    }
}

bool GlRenderer::End() {
    impl_->Flush();
    return true;
}
