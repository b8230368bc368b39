// The real window: SFML render window, event-fed input state, frame time measured between displays.
#include "platform/SfmlWindow.h"

#include <SFML/Graphics/RenderWindow.hpp>
#include <SFML/Window/Event.hpp>

#include <algorithm>

#include "platform/SfmlRender.h"

struct SfmlWindow::Impl {
    sf::RenderWindow window;
    sfml_render::SpriteBatch batch;
};

SfmlWindow::SfmlWindow() : impl_(std::make_unique<Impl>()) {}
SfmlWindow::~SfmlWindow() = default;

void SfmlWindow::Create(unsigned width, unsigned height, const std::string& title) {
    sf::ContextSettings settings(24, 8, 0);
    // Resize and Close, without the title bar flag.
    impl_->window.create(sf::VideoMode(width, height, 32), title, sf::Style::Resize | sf::Style::Close, settings);
    if (fpsLimit_)
        impl_->window.setFramerateLimit(fpsLimit_);
    cleared_ = false;
    // Frame time is counted from the window's creation: whatever was loaded before, and the loading window's
    // display, is not time the game's first frames lived through. Frame 1 moves nothing.
    frameClock_.Reset();
    frameTime_ = 0;
    sfml_render::TakeTextureSeconds();
}

void SfmlWindow::BeginFrame() {
    // The frame starts cleared to the background colour last set, even when it was set after the last
    // display (a scene load).
    if (!cleared_) {
        impl_->window.clear(sf::Color(background_.r, background_.g, background_.b, background_.a));
        cleared_ = true;
    }
}

unsigned SfmlWindow::GetWidth() const { return impl_->window.getSize().x; }
unsigned SfmlWindow::GetHeight() const { return impl_->window.getSize().y; }

void SfmlWindow::SetFramerateLimit(unsigned fps) {
    fpsLimit_ = fps;
    impl_->window.setFramerateLimit(fps);
}

bool SfmlWindow::DrainEvents() {
    bool closed = false;
    sf::Event event;
    while (impl_->window.pollEvent(event)) {
        switch (event.type) {
        case sf::Event::Closed:
            closed = true;
            break;
        case sf::Event::KeyPressed:
        case sf::Event::KeyReleased:
            input_.SetKey(event.key.code, event.type == sf::Event::KeyPressed);
            break;
        case sf::Event::MouseButtonPressed:
        case sf::Event::MouseButtonReleased:
            input_.SetMouseButton(event.mouseButton.button, event.type == sf::Event::MouseButtonPressed);
            input_.SetMousePosition(event.mouseButton.x, event.mouseButton.y);
            break;
        case sf::Event::MouseMoved:
            input_.SetMousePosition(event.mouseMove.x, event.mouseMove.y);
            break;
        case sf::Event::LostFocus: {
            // Keys released while another window has the focus never reach us: forget what was held.
            const int x = input_.GetMouseX(), y = input_.GetMouseY();
            input_.Clear();
            input_.SetMousePosition(x, y);
            break;
        }
        default:
            break;
        }
    }
    return closed;
}

void SfmlWindow::SetView(const View& view) {
    impl_->batch.Flush(impl_->window);
    impl_->window.setView(sfml_render::ToSfmlView(view));
}

void SfmlWindow::Draw(const Sprite& sprite) {
    BeginFrame();
    impl_->batch.Add(impl_->window, sprite);
}

void SfmlWindow::Draw(const Text& text) {
    BeginFrame();
    impl_->batch.Flush(impl_->window);
    sfml_render::DrawText(impl_->window, text);
}

void SfmlWindow::Display() {
    BeginFrame();
    impl_->batch.Flush(impl_->window);
    impl_->window.display();
    // The first drawing of a big image makes its texture; that is loading, not time the frame lived through.
    frameTime_ = std::max(0.f, frameClock_.GetElapsedTime() - static_cast<float>(sfml_render::TakeTextureSeconds()));
    frameClock_.Reset();
    cleared_ = false;
}

void SfmlWindow::ShowMouseCursor(bool show) { impl_->window.setMouseCursorVisible(show); }

void SfmlWindow::SetCursorPosition(int x, int y) {
    sf::Mouse::setPosition(sf::Vector2i(x, y), impl_->window);
    input_.SetMousePosition(x, y);
}
