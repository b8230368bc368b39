// The real window: the game draws into a render texture of its own size, which each Display shows scaled into
// the SFML render window (letterboxed); a window of exactly the game's size is drawn into straight, without
// the picture, which is then drawn only when it is needed (a screenshot, a change to another size). Event-fed
// input state in game pixels; frame time measured between displays. Going full screen re-creates only the system window: the picture, the textures, the input state
// and the clocks go on.
#include "platform/sfml/SfmlWindow.h"
#include "platform/sfml/PictureFile.h"

#include <SFML/Graphics/RenderTexture.hpp>
#include <SFML/Graphics/RenderWindow.hpp>
#include <SFML/Graphics/Sprite.hpp>
#include <SFML/Window/Event.hpp>
#include <SFML/Window/Keyboard.hpp>
#include <SFML/Window/Mouse.hpp>

#include <algorithm>
#include <ctime>

#include "platform/Clock.h"
#include "platform/Files.h"
#include "platform/ScreenshotPath.h"
#include "platform/sfml/SfmlKeys.h"
#include "platform/sfml/SfmlOverlay.h"
#include "platform/sfml/SfmlPads.h"
#include "platform/sfml/SfmlRender.h"
#include "platform/sfml/SystemFocus.h"
#include "base/Log.h"

namespace {
// No depth or stencil buffer: nothing drawn in 2D uses them, and the rasteriser would still carry them through
// every block of every triangle it fills.
const sf::ContextSettings kSettings(0, 0, 0);
// Resize and Close, without the title bar flag.
const sf::Uint32 kWindowedStyle = sf::Style::Resize | sf::Style::Close;

// A whole multiple of the game's size shows every game pixel as a square of window pixels: no filtering
// then, so a picture at the game's own size is the game's pixels exactly.
bool NeedsSmoothing(const PictureRect& r, unsigned gameW, unsigned gameH) {
    return r.width <= 0 || r.height <= 0 || static_cast<unsigned>(r.width) % gameW != 0 ||
           static_cast<unsigned>(r.height) % gameH != 0;
}
} // namespace

struct SfmlWindow::Impl {
    sf::RenderWindow window;
    sf::RenderTexture picture; // the game's picture at its own size
    sfml_render::FrameRecord frame; // what the game draws, drawn on the picture (or the window) at each display

    // The picture holds the last frame shown, drawn now if that frame went straight into the window.
    void FreshPicture() {
        if (frame.Redraw())
            picture.display();
    }
};

SfmlWindow::SfmlWindow(PresentationOptions presentation)
    : impl_(std::make_unique<Impl>()), presentation_(presentation), fullscreen_(presentation.fullscreen) {
    presentation_.scale = std::max(1u, presentation_.scale);
}
SfmlWindow::~SfmlWindow() = default;

void SfmlWindow::Close() {
    impl_->window.close();
}

void SfmlWindow::Create(unsigned width, unsigned height, const std::string& title) {
    gameW_ = width;
    gameH_ = height;
    title_ = title;
    if (!impl_->picture.create(width, height, kSettings))
        EcrireLog("Affichage", "impossible de créer l'image du jeu de " + std::to_string(width) + " x " +
                                   std::to_string(height) + " pixels : la fenêtre restera noire");
    impl_->picture.setSmooth(false);
    impl_->frame.Reset(impl_->picture, width, height);
    // The windowed window opens at the asked multiple of the game's size, brought down to whole factors that
    // fit the screen (never below the game's own size).
    unsigned scale = presentation_.scale;
    const sf::VideoMode desktop = sf::VideoMode::getDesktopMode();
    while (scale > 1 && (width * scale > desktop.width || height * scale > desktop.height))
        --scale;
    windowedW_ = width * scale;
    windowedH_ = height * scale;
    OpenSystemWindow();
    // Without options the window is the game's size, as always; with them the log says what was made of them.
    if (fullscreen_ || presentation_.scale > 1) {
        const sf::Vector2u size = impl_->window.getSize();
        std::string line = std::string(fullscreen_ ? "plein écran " : "fenêtre ") + std::to_string(size.x) + " x " +
                           std::to_string(size.y);
        if (!fullscreen_)
            line += " (échelle " + std::to_string(scale) +
                    (scale < presentation_.scale
                         ? " : l'échelle " + std::to_string(presentation_.scale) + " ne tient pas dans l'écran)"
                         : ")");
        EcrireLog("Affichage", line);
    }
    cleared_ = false;
    // Frame time is counted from the window's creation: whatever was loaded before, and the loading window's
    // display, is not time the game's first frames lived through. Frame 1 moves nothing.
    frameClock_.Reset();
    frameTime_ = 0;
    TakeBlockedSeconds();
}

void SfmlWindow::OpenSystemWindow() {
    sf::RenderWindow& w = impl_->window;
    const sf::VideoMode desktop = sf::VideoMode::getDesktopMode();
    if (fullscreen_) {
        w.create(desktop, title_, sf::Style::Fullscreen, kSettings);
    } else {
        w.create(sf::VideoMode(windowedW_, windowedH_, 32), title_, kWindowedStyle, kSettings);
        // Centred on the screen: left to the graphics library, a window with no window manager to place it
        // can open partly off the screen.
        const int x = (static_cast<int>(desktop.width) - static_cast<int>(windowedW_)) / 2;
        const int y = (static_cast<int>(desktop.height) - static_cast<int>(windowedH_)) / 2;
        w.setPosition(sf::Vector2i(std::max(0, x), std::max(0, y)));
    }
    if (fpsLimit_)
        w.setFramerateLimit(fpsLimit_);
    w.setMouseCursorVisible(cursorVisible_);
}

void SfmlWindow::SetFullscreen(bool fullscreen) {
    if (fullscreen == fullscreen_ || !impl_->window.isOpen())
        return;
    if (fullscreen) {
        // Back from full screen, the window takes the size it had, resizes included.
        const sf::Vector2u size = impl_->window.getSize();
        windowedW_ = size.x;
        windowedH_ = size.y;
    }
    fullscreen_ = fullscreen;
    OpenSystemWindow();
    // The keyboard follows the new window: with no window manager to give it the focus, keys would go nowhere.
    FocusSystemWindow(impl_->window);
    recreated_ = true;
    const sf::Vector2u size = impl_->window.getSize();
    EcrireLog("Affichage", std::string(fullscreen ? "plein écran " : "fenêtre ") + std::to_string(size.x) + " x " +
                               std::to_string(size.y));
    // The new window shows the last picture at once rather than an empty frame until the next display.
    Present();
}

PictureRect SfmlWindow::Picture() const {
    const sf::Vector2u size = impl_->window.getSize();
    return FitPicture(gameW_, gameH_, size.x, size.y, presentation_.integerScale);
}

void SfmlWindow::BeginFrame() {
    // The frame starts cleared to the background colour last set, even when it was set after the last
    // display (a scene load).
    if (!cleared_) {
        impl_->frame.Begin(background_);
        cleared_ = true;
    }
}

void SfmlWindow::SetFramerateLimit(unsigned fps) {
    fpsLimit_ = fps;
    impl_->window.setFramerateLimit(fps);
}

void SfmlWindow::ReleaseKeysNotHeld() {
    // Releases that happened while the window was being re-created went to the old window: forget every key
    // and button that is no longer held.
    for (int key = 0; key < InputState::kKeyCount; ++key)
        if (input_.IsKeyHeld(key) && !sf::Keyboard::isKeyPressed(SfmlKey(key)))
            input_.SetKey(key, false);
    for (int b = 0; b < InputState::kButtonCount; ++b)
        if (input_.IsMouseButtonHeld(b) && !sf::Mouse::isButtonPressed(SfmlButton(b)))
            input_.SetMouseButton(b, false);
}

bool SfmlWindow::DrainEvents() {
    input_.BeginFrame();
    if (recreated_) {
        ReleaseKeysNotHeld();
        recreated_ = false;
    }
    bool closed = false, toggleFullscreen = false, screenshot = false;
    const PictureRect picture = Picture();
    sf::Event event;
    while (impl_->window.pollEvent(event)) {
        if (sfml_pads::Apply(event, pads_, input_))
            continue;
        switch (event.type) {
        case sf::Event::Closed:
            closed = true;
            break;
        case sf::Event::KeyPressed:
        case sf::Event::KeyReleased: {
            const bool pressed = event.type == sf::Event::KeyPressed;
            const int key = KeyFromSfml(event.key.code);
            // A key already held is the keyboard's auto-repeat, not a new press.
            const bool newPress = pressed && !input_.IsKeyHeld(key);
            // The game sees every key, the player's own included.
            input_.SetKey(key, pressed);
            if (newPress && presentation_.playerKeys) {
                if (event.key.code == sf::Keyboard::F11 || (event.key.code == sf::Keyboard::Enter && event.key.alt))
                    toggleFullscreen = !toggleFullscreen;
                else if (event.key.code == sf::Keyboard::F12)
                    screenshot = true;
            }
            break;
        }
        case sf::Event::MouseButtonPressed:
        case sf::Event::MouseButtonReleased: {
            const GamePoint p = WindowToGame(picture, gameW_, gameH_, event.mouseButton.x, event.mouseButton.y);
            input_.SetMousePosition(p.x, p.y);
            // A press in the bars is outside the game; a release always counts, so no button stays down.
            const int button = ButtonFromSfml(event.mouseButton.button);
            if (event.type == sf::Event::MouseButtonReleased)
                input_.SetMouseButton(button, false);
            else if (p.inside)
                input_.SetMouseButton(button, true);
            break;
        }
        case sf::Event::MouseMoved: {
            const GamePoint p = WindowToGame(picture, gameW_, gameH_, event.mouseMove.x, event.mouseMove.y);
            input_.SetMousePosition(p.x, p.y);
            break;
        }
        case sf::Event::LostFocus: {
            // Keys released while another window has the focus never reach us: nothing stays held.
            input_.ReleaseAll();
            break;
        }
        default:
            break;
        }
    }
    // The picture shown is the last displayed frame: nothing of this iteration is drawn yet.
    if (screenshot)
        SaveScreenshot();
    if (toggleFullscreen)
        SetFullscreen(!fullscreen_);
    return closed;
}

void SfmlWindow::SetView(const View& view) {
    impl_->frame.SetView(view);
}

void SfmlWindow::Draw(const Sprite& sprite) {
    BeginFrame();
    impl_->frame.Draw(sprite);
}

void SfmlWindow::Draw(const Text& text) {
    BeginFrame();
    impl_->frame.Draw(text);
}

void SfmlWindow::Present() {
    impl_->FreshPicture();
    sf::RenderWindow& w = impl_->window;
    const sf::Vector2u size = w.getSize();
    const PictureRect r = Picture();
    // The window's own pixels, whatever size it was given or resized to.
    w.setView(sf::View(sf::FloatRect(0.f, 0.f, static_cast<float>(size.x), static_cast<float>(size.y))));
    w.clear(sf::Color::Black);
    if (r.width > 0 && r.height > 0) {
        const bool smooth = NeedsSmoothing(r, gameW_, gameH_);
        if (impl_->picture.isSmooth() != smooth)
            impl_->picture.setSmooth(smooth);
        sf::Sprite picture(impl_->picture.getTexture());
        picture.setPosition(static_cast<float>(r.left), static_cast<float>(r.top));
        picture.setScale(static_cast<float>(r.width) / static_cast<float>(gameW_),
                         static_cast<float>(r.height) / static_cast<float>(gameH_));
        // The picture replaces what is under it: its pixels are shown as the game drew them.
        w.draw(picture, sf::RenderStates(sf::BlendNone));
    }
    // Over the picture shown, never in it: F12 saves the picture alone.
    if (overlay_ && r.width > 0 && r.height > 0)
        sfml_overlay::Draw(w, *overlay_, static_cast<float>(r.left), static_cast<float>(r.top),
                           static_cast<float>(r.width) / static_cast<float>(gameW_),
                           static_cast<float>(r.height) / static_cast<float>(gameH_));
    w.display();
}

void SfmlWindow::Display() {
    BeginFrame();
    const sf::Vector2u size = impl_->window.getSize();
    if (size.x == gameW_ && size.y == gameH_) {
        // At the game's own size the window shows the game's pixels exactly: drawn straight, with no copy of the
        // picture. The window's back buffer keeps nothing, so every frame is drawn.
        sf::RenderWindow& w = impl_->window;
        impl_->frame.EndOn(w);
        // Over the picture shown, never in it: F12 saves the picture alone.
        if (overlay_) {
            w.setView(sf::View(sf::FloatRect(0.f, 0.f, static_cast<float>(size.x), static_cast<float>(size.y))));
            sfml_overlay::Draw(w, *overlay_, 0.f, 0.f, 1.f, 1.f);
        }
        w.display();
    } else {
        // A frame like the last one is not drawn again: the picture still holds it.
        if (impl_->frame.End())
            impl_->picture.display();
        Present();
    }
    // Loading (the first drawing of a big image makes its texture, a sound is decoded) is not time the frame
    // lived through.
    frameTime_ = std::max(0.f, frameClock_.GetElapsedTime() - static_cast<float>(TakeBlockedSeconds()));
    frameClock_.Reset();
    cleared_ = false;
}

void SfmlWindow::ShowMouseCursor(bool show) {
    cursorVisible_ = show;
    impl_->window.setMouseCursorVisible(show);
}

void SfmlWindow::SetCursorPosition(int x, int y) {
    const WindowPoint p = GameToWindow(Picture(), gameW_, gameH_, x, y);
    sf::Mouse::setPosition(sf::Vector2i(p.x, p.y), impl_->window);
    input_.SetMousePosition(x, y);
}

std::string SfmlWindow::SaveScreenshot() {
    const std::string directory = ScreenshotDirectory();
    if (directory.empty()) {
        EcrireLog("Capture d'écran",
                  std::string("aucun dossier où écrire (") + kScreenshotFoldersTried + ") : capture non enregistrée");
        return std::string();
    }
    const std::string path = NewScreenshotPath(directory, std::time(nullptr));
    impl_->FreshPicture();
    std::string error = "le jeu n'a pas encore d'image";
    if (gameW_ == 0 || gameH_ == 0 || !SavePictureFile(impl_->picture.getTexture().copyToImage(), path, &error)) {
        EcrireLog("Capture d'écran",
                  "impossible d'écrire " + FileNameForLog(path) + " (" + error + ") : capture non enregistrée");
        return std::string();
    }
    EcrireLog("Capture d'écran", "enregistrée dans " + FileNameForLog(path));
    return path;
}
