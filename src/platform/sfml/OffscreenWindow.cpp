// The headless window: offscreen render texture (needs an X display, e.g. Xvfb) or no drawing at all,
// virtual time, scripted input.
#include "platform/sfml/OffscreenWindow.h"
#include "platform/sfml/PictureFile.h"

#include <SFML/Graphics/Image.hpp>
#include <SFML/Graphics/RenderTexture.hpp>
#include <SFML/OpenGL.hpp>

#include "platform/sfml/SfmlRender.h"

struct OffscreenWindow::Impl {
    // Made only when rendering: even an unused render texture needs an X display.
    std::unique_ptr<sf::RenderTexture> target;
    sfml_render::FrameRecord frame;
    bool ready = false;
    bool displayedOnce = false;
};

OffscreenWindow::OffscreenWindow(bool render, double frameStep, std::vector<ScriptEvent> script)
    : impl_(std::make_unique<Impl>()), render_(render), scripted_(std::move(script), frameStep) {}

OffscreenWindow::~OffscreenWindow() = default;

void OffscreenWindow::Create(unsigned width, unsigned height, const std::string& title) {
    width_ = width;
    height_ = height;
    title_ = title;
    cleared_ = false;
    impl_->displayedOnce = false;
    if (render_) {
        // No depth or stencil buffer: nothing drawn in 2D uses them, and filling would still carry them.
        sf::ContextSettings settings(0, 0, 0);
        if (!impl_->target)
            impl_->target = std::make_unique<sf::RenderTexture>();
        impl_->ready = impl_->target->create(width, height, settings);
        impl_->frame.Reset(*impl_->target, width, height);
    }
}

bool OffscreenWindow::DrainEvents() {
    return scripted_.Drain(input_);
}

void OffscreenWindow::SetView(const View& view) {
    if (impl_->ready)
        impl_->frame.SetView(view);
}

void OffscreenWindow::BeginFrame() {
    if (!cleared_ && impl_->ready)
        impl_->frame.Begin(background_);
    cleared_ = true;
}

void OffscreenWindow::Draw(const Sprite& sprite) {
    BeginFrame();
    if (impl_->ready)
        impl_->frame.Draw(sprite);
}

bool OffscreenWindow::DrawsSprites() const {
    return impl_->ready;
}

void OffscreenWindow::Draw(const Text& text) {
    BeginFrame();
    texts_.Add(text);
    if (impl_->ready)
        impl_->frame.Draw(text);
}

void OffscreenWindow::Display() {
    BeginFrame();
    if (impl_->ready) {
        // A frame like the last one is not drawn again: the target still shows it.
        if (impl_->frame.End()) {
            impl_->target->display();
            // Nothing shows an offscreen frame, so nothing else would hand the driver its commands: a software
            // rasteriser's threads then keep every frame's work queued, and the process grows by each frame.
            glFlush();
            ++drawnFrames_;
        }
        impl_->displayedOnce = true;
    }
    texts_.Displayed();
    cleared_ = false;
}

bool OffscreenWindow::SaveScreenshot(const std::string& path, std::string* error) const {
    std::string reason;
    if (!impl_->ready || !impl_->displayedOnce)
        reason = "no frame was displayed";
    else if (SavePictureFile(impl_->target->getTexture().copyToImage(), path, &reason))
        return true;
    if (error)
        *error = reason;
    return false;
}
