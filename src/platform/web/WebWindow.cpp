// The canvas as the game window: page events or an input script, frames measured on the wall clock or of a fixed
// step, WebGL. The
// first finger on the canvas is the mouse: its place through the same scaling, held as the left button.
#include "platform/web/WebWindow.h"

#include <algorithm>

#include <emscripten.h>
#include <emscripten/html5.h>

#include "platform/Clock.h"
#include "platform/web/WebAudio.h"
#include "platform/web/WebKeys.h"
#include "platform/web/WebRender.h"

namespace {
const char kCanvas[] = "#canvas";

// The canvas's place on the page in CSS pixels, to turn page coordinates into game pixels (the page scales the
// canvas to fit, aspect kept).
// clang-format off
EM_JS(void, ludovant_canvas_box, (double* box), {
    var c = document.getElementById('canvas');
    var r = c.getBoundingClientRect();
    HEAPF64[(box >> 3)] = r.left;
    HEAPF64[(box >> 3) + 1] = r.top;
    HEAPF64[(box >> 3) + 2] = r.width;
    HEAPF64[(box >> 3) + 3] = r.height;
});
// clang-format on

// clang-format off
EM_JS(void, ludovant_show_cursor, (int show),
      { document.getElementById('canvas').style.cursor = show ? 'default' : 'none'; });

EM_JS(void, ludovant_set_canvas_size, (int width, int height), {
    var c = document.getElementById('canvas');
    c.width = width;
    c.height = height;
    if (window.ludovantFit)
        window.ludovantFit();
});
// clang-format on

// Keys the browser keeps for itself: full screen, reload, developer tools.
bool BrowserKey(const char* code) {
    const std::string_view c(code);
    return c == "F11" || c == "F5" || c == "F12";
}
} // namespace

struct WebWindow::Impl {
    GlRenderer renderer;
    std::vector<PageEvent> pending;
    WallClock frameClock;
    float frameTime = 0;
    int width = 0, height = 0;
    long finger = -1; // the touch that is the mouse, while one is down

    void MousePosition(double clientX, double clientY, int& x, int& y) const {
        double box[4] = {0, 0, 1, 1};
        ludovant_canvas_box(box);
        const double sx = box[2] > 0 ? width / box[2] : 1, sy = box[3] > 0 ? height / box[3] : 1;
        x = static_cast<int>((clientX - box[0]) * sx);
        y = static_cast<int>((clientY - box[1]) * sy);
    }
};

namespace {
EM_BOOL OnKey(int type, const EmscriptenKeyboardEvent* e, void* data) {
    auto* impl = static_cast<WebWindow::Impl*>(data);
    ResumeWebAudio();
    if (BrowserKey(e->code))
        return EM_FALSE;
    const int key = KeyFromDomEvent(e->key, e->code);
    if (key < 0)
        return EM_FALSE;
    impl->pending.push_back({WebWindow::PageEvent::Key, key, type == EMSCRIPTEN_EVENT_KEYDOWN, 0, 0});
    return EM_TRUE; // the page does not scroll on arrows and space
}

EM_BOOL OnMouse(int type, const EmscriptenMouseEvent* e, void* data) {
    auto* impl = static_cast<WebWindow::Impl*>(data);
    int x = 0, y = 0;
    impl->MousePosition(e->clientX, e->clientY, x, y);
    if (type == EMSCRIPTEN_EVENT_MOUSEMOVE) {
        impl->pending.push_back({WebWindow::PageEvent::Move, 0, false, x, y});
        return EM_FALSE;
    }
    ResumeWebAudio();
    const int button = MouseButtonFromDom(e->button);
    if (button >= 0)
        impl->pending.push_back({WebWindow::PageEvent::Button, button, type == EMSCRIPTEN_EVENT_MOUSEDOWN, x, y});
    return EM_FALSE;
}

EM_BOOL OnTouch(int type, const EmscriptenTouchEvent* e, void* data) {
    auto* impl = static_cast<WebWindow::Impl*>(data);
    // Browsers let sound out at the end of a touch, not at its start: both ask.
    ResumeWebAudio();
    const int left = MouseButtonFromDom(0);
    for (int i = 0; i < e->numTouches; ++i) {
        const EmscriptenTouchPoint& t = e->touches[i];
        if (!t.isChanged)
            continue;
        const bool first = type == EMSCRIPTEN_EVENT_TOUCHSTART && impl->finger < 0 && t.onTarget;
        if (!first && t.identifier != impl->finger)
            continue; // other fingers are for the page's controls, or for nothing
        int x = 0, y = 0;
        impl->MousePosition(t.clientX, t.clientY, x, y);
        if (first) {
            impl->finger = t.identifier;
            impl->pending.push_back({WebWindow::PageEvent::Button, left, true, x, y});
        } else if (type == EMSCRIPTEN_EVENT_TOUCHMOVE) {
            impl->pending.push_back({WebWindow::PageEvent::Move, 0, false, x, y});
        } else if (type != EMSCRIPTEN_EVENT_TOUCHSTART) {
            impl->finger = -1;
            impl->pending.push_back({WebWindow::PageEvent::Button, left, false, x, y});
        }
    }
    return EM_TRUE; // no scrolling or zooming, and no mouse events made up from the touch afterwards
}

EM_BOOL OnBlur(int, const EmscriptenFocusEvent*, void* data) {
    static_cast<WebWindow::Impl*>(data)->pending.push_back({WebWindow::PageEvent::Blur, 0, false, 0, 0});
    return EM_FALSE;
}
} // namespace

WebWindow::WebWindow(Options options) : impl_(std::make_unique<Impl>()), options_(std::move(options)) {
    if (options_.scripted)
        scripted_ = std::make_unique<ScriptedFrames>(std::move(options_.script), options_.frameStep);
    if (options_.render)
        rendering_ = impl_->renderer.Init(kCanvas, options_.fontFile);
    if (!options_.scripted) {
        Impl* impl = impl_.get();
        emscripten_set_keydown_callback(EMSCRIPTEN_EVENT_TARGET_WINDOW, impl, EM_FALSE, OnKey);
        emscripten_set_keyup_callback(EMSCRIPTEN_EVENT_TARGET_WINDOW, impl, EM_FALSE, OnKey);
        emscripten_set_mousedown_callback(kCanvas, impl, EM_FALSE, OnMouse);
        emscripten_set_mousemove_callback(kCanvas, impl, EM_FALSE, OnMouse);
        // A release outside the canvas still ends the press.
        emscripten_set_mouseup_callback(EMSCRIPTEN_EVENT_TARGET_WINDOW, impl, EM_FALSE, OnMouse);
        emscripten_set_touchstart_callback(kCanvas, impl, EM_FALSE, OnTouch);
        emscripten_set_touchmove_callback(kCanvas, impl, EM_FALSE, OnTouch);
        emscripten_set_touchend_callback(kCanvas, impl, EM_FALSE, OnTouch);
        emscripten_set_touchcancel_callback(kCanvas, impl, EM_FALSE, OnTouch);
        emscripten_set_blur_callback(EMSCRIPTEN_EVENT_TARGET_WINDOW, impl, EM_FALSE, OnBlur);
    }
}

WebWindow::~WebWindow() = default;

void WebWindow::Create(unsigned width, unsigned height, const std::string&) {
    width_ = width;
    height_ = height;
    impl_->width = static_cast<int>(width);
    impl_->height = static_cast<int>(height);
    cleared_ = false;
    if (rendering_) {
        ludovant_set_canvas_size(static_cast<int>(width), static_cast<int>(height));
        impl_->renderer.Resize(width, height);
    }
}

namespace {
// The browser's "standard" gamepad layout, button by button (6 and 7 are the triggers, 16 the guide button).
constexpr PadButton kStandardButtons[] = {
    PadButton::A,      PadButton::B,        PadButton::X,        PadButton::Y,
    PadButton::LB,     PadButton::RB,       PadButton::Count,    PadButton::Count,
    PadButton::Back,   PadButton::Start,    PadButton::LStick,   PadButton::RStick,
    PadButton::DPadUp, PadButton::DPadDown, PadButton::DPadLeft, PadButton::DPadRight};

// The Gamepad API is read, not told: each frame reads every pad's buttons and stick as they are.
void SampleGamepads(Pads& pads, InputState& input) {
    if (emscripten_sample_gamepad_data() != EMSCRIPTEN_RESULT_SUCCESS)
        return;
    const int count = std::min(emscripten_get_num_gamepads(), kMostPads);
    for (int i = 0; i < count; ++i) {
        EmscriptenGamepadEvent g;
        if (emscripten_get_gamepad_status(i, &g) != EMSCRIPTEN_RESULT_SUCCESS || !g.connected) {
            pads.SetConnected(i, false, input);
            continue;
        }
        PadState state;
        state.connected = true;
        for (int b = 0; b < g.numButtons && b < static_cast<int>(std::size(kStandardButtons)); ++b)
            if (kStandardButtons[b] != PadButton::Count)
                state.buttons[static_cast<size_t>(kStandardButtons[b])] = g.digitalButton[b] != 0;
        if (g.numAxes >= 2) {
            state.x = static_cast<float>(g.axis[0]);
            state.y = static_cast<float>(g.axis[1]);
        }
        pads.SetPad(i, state, input);
    }
}
} // namespace

void WebWindow::SetPadMapping(const PadMapping& mapping) {
    if (scripted_)
        scripted_->SetPadMapping(mapping, input_);
    else
        pads_.SetMapping(mapping, input_);
}

bool WebWindow::DrainEvents() {
    if (scripted_)
        return scripted_->Drain(input_);
    input_.BeginFrame();
    for (const PageEvent& e : impl_->pending) {
        switch (e.kind) {
        case PageEvent::Key:
            input_.SetKey(e.code, e.down);
            break;
        case PageEvent::Button:
            input_.SetMouseButton(e.code, e.down);
            input_.SetMousePosition(e.x, e.y);
            break;
        case PageEvent::Move:
            input_.SetMousePosition(e.x, e.y);
            break;
        case PageEvent::Blur: {
            // Keys released while the page had no focus never reach it: nothing stays held.
            input_.ReleaseAll();
            break;
        }
        }
    }
    impl_->pending.clear();
    SampleGamepads(pads_, input_);
    return false;
}

void WebWindow::HoldKey(int key, bool down) {
    if (!options_.scripted && key >= 0)
        impl_->pending.push_back({PageEvent::Key, key, down, 0, 0});
}

void WebWindow::BeginFrame() {
    if (!cleared_ && rendering_)
        impl_->renderer.Begin(background_);
    cleared_ = true;
}

void WebWindow::SetView(const View& view) {
    if (rendering_)
        impl_->renderer.SetView(view);
}

void WebWindow::Draw(const Sprite& sprite) {
    BeginFrame();
    if (rendering_)
        impl_->renderer.Draw(sprite);
}

void WebWindow::Draw(const Text& text) {
    BeginFrame();
    texts_.Add(text);
    if (rendering_)
        impl_->renderer.Draw(text);
}

void WebWindow::Display() {
    BeginFrame();
    if (rendering_)
        impl_->renderer.End();
    texts_.Displayed();
    cleared_ = false;
    if (!scripted_) {
        // Loading (a sound decoded) is not time the frame lived through.
        const float blocked = static_cast<float>(TakeBlockedSeconds());
        impl_->frameTime = std::max(0.f, impl_->frameClock.GetElapsedTime() - blocked);
        impl_->frameClock.Reset();
    }
}

float WebWindow::GetFrameTime() const {
    return options_.scripted ? static_cast<float>(options_.frameStep) : impl_->frameTime;
}

void WebWindow::ShowMouseCursor(bool show) {
    if (!options_.scripted)
        ludovant_show_cursor(show ? 1 : 0);
}
