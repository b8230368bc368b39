// The headless window: offscreen render texture (needs an X display, e.g. Xvfb) or no drawing at all,
// virtual time, scripted input.
#include "platform/OffscreenWindow.h"

#include <SFML/Graphics/Image.hpp>
#include <SFML/Graphics/RenderTexture.hpp>

#include "platform/Clock.h"
#include "platform/SfmlRender.h"

struct OffscreenWindow::Impl {
    // Made only when rendering: even an unused render texture needs an X display.
    std::unique_ptr<sf::RenderTexture> target;
    sfml_render::FrameRecord frame;
    bool ready = false;
    bool displayedOnce = false;
};

OffscreenWindow::OffscreenWindow(bool render, double frameStep, std::vector<ScriptEvent> script)
    : impl_(std::make_unique<Impl>()), render_(render), frameStep_(frameStep), script_(std::move(script)) {
    UseVirtualTime(true);
}

OffscreenWindow::~OffscreenWindow() = default;

void OffscreenWindow::Create(unsigned width, unsigned height, const std::string& title) {
    width_ = width;
    height_ = height;
    title_ = title;
    cleared_ = false;
    impl_->displayedOnce = false;
    if (render_) {
        sf::ContextSettings settings(24, 8, 0);
        if (!impl_->target)
            impl_->target = std::make_unique<sf::RenderTexture>();
        impl_->ready = impl_->target->create(width, height, settings);
        impl_->frame.Reset(width, height);
    }
}

bool OffscreenWindow::DrainEvents() {
    ++iteration_;
    return ApplyScriptEvents(script_, nextEvent_, iteration_, input_);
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
        impl_->frame.Add(sprite);
}

void OffscreenWindow::Draw(const Text& text) {
    BeginFrame();
    frameTexts_.push_back(text);
    if (impl_->ready)
        impl_->frame.Add(text);
}

void OffscreenWindow::Display() {
    BeginFrame();
    if (impl_->ready) {
        // A frame like the last one is not drawn again: the target still shows it.
        if (impl_->frame.DrawOn(*impl_->target)) {
            impl_->target->display();
            ++drawnFrames_;
        }
        impl_->displayedOnce = true;
    }
    lastTexts_.swap(frameTexts_);
    frameTexts_.clear();
    cleared_ = false;
    AdvanceVirtualTime(frameStep_);
}

bool OffscreenWindow::SaveScreenshot(const std::string& path) const {
    if (!impl_->ready || !impl_->displayedOnce)
        return false;
    return impl_->target->getTexture().copyToImage().saveToFile(path);
}
