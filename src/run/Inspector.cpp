// The inspector's overlay, built from the run's state.
#include "run/Inspector.h"

#include <algorithm>
#include <cstdio>

#include "base/Latin1.h"
#include "model/Game.h"
#include "platform/Gamepad.h"
#include "platform/Input.h"
#include "platform/Keys.h"
#include "platform/Window.h"
#include "run/FrameLoop.h"
#include "scene/SceneIG.h"

namespace {
// Two seconds of frames at 60 a second.
constexpr size_t kGraphFrames = 120;

// The format must hold exactly one floating-point conversion, since a single double is passed;
// text beyond 63 characters is cut.
std::string Format(const char* format, double value) {
    char s[64];
    std::snprintf(s, sizeof s, format, value);
    return s;
}

// Every variable, however many: the window wraps the line at the gaps between them where it is too long.
std::string Variables(const ListVariable& v) {
    std::string line;
    // Names and values are matched by index; a name with no value at its index still appears, with
    // nothing after the equals sign.
    for (size_t i = 0; i < v.noms.size(); ++i)
        line += (line.empty() ? "" : kOverlayGap) + Latin1ToUtf8(v.noms[i]) + " = " +
                (i < v.valeurs.size() ? Format("%g", v.valeurs[i]) : "");
    return line;
}

// Right and bottom edges are outside, so two boxes that touch never both hold the point, and a box
// of zero width or height holds none.
bool Contains(const FloatRect& r, float x, float y) {
    return x >= r.left && x < r.right && y >= r.top && y < r.bottom;
}

// The part of a box inside the picture (0, 0, width, height): a box is drawn there or not at all, so nothing
// spills into the black bars of a full screen.
bool InPicture(FloatRect& r, float width, float height) {
    // Clips the caller's box in place, even when the answer is false. In a picture 320 wide, a box
    // from -10 to 20 becomes 0 to 20, while one from 330 to 350 becomes 330 to 320 and is refused.
    r.left = std::max(r.left, 0.f);
    r.top = std::max(r.top, 0.f);
    r.right = std::min(r.right, width);
    r.bottom = std::min(r.bottom, height);
    return r.left < r.right && r.top < r.bottom;
}
} // namespace

void Inspector::SetOn(bool on) {
    if (on == on_)
        return;
    on_ = on;
    if (window_)
        window_->SetOverlay(on ? &overlay_ : nullptr);
}

// Runs in each iteration's afterInput, which the frame loop calls before the events, so a switch
// takes effect in the same iteration. Comparing with the inspector's own recorder keeps a sink set
// by someone else in place.
void Inspector::Follow(RunContext& run) {
    // The event engine reports the events it runs to the run's trace sink: the inspector's own while it is on,
    // unless a trace is being written already (then the inspector reads that one).
    if (on_ && !run.trace)
        run.trace = &events_;
    else if (!on_ && run.trace == &events_)
        run.trace = nullptr;
}

// Wraps the callbacks already in the options, each called after the inspector's own work. A
// GameRun keeps its own copy of the options, so this must come before the run is made; the
// inspector must outlive the callbacks, which hold its address.
void Inspector::Attach(PlayOptions& options, Window& window, bool withKey) {
    window_ = &window;
    auto afterInput = options.afterInput;
    options.afterInput = [this, afterInput, withKey](const PlaySnapshot& s, double dt, const InputState& input,
                                                     bool closing) {
        if (withKey) {
            const bool down = input.IsKeyDown(KeyFromName("F3"));
            // Toggles on the press alone: F3 held for thirty frames switches once.
            if (down && !keyWasDown_)
                SetOn(!on_);
            keyWasDown_ = down;
        }
        if (s.run)
            Follow(*s.run);
        frameTimes_.push_back(static_cast<float>(dt));
        // One time is added per iteration, so dropping one is enough to stay at the limit.
        if (frameTimes_.size() > kGraphFrames)
            frameTimes_.pop_front();
        if (afterInput)
            afterInput(s, dt, input, closing);
    };
    auto beforeDisplay = options.beforeDisplay;
    options.beforeDisplay = [this, beforeDisplay](const PlaySnapshot& s, const InputState& input) {
        // The loop calls this once the frame is drawn and before it is shown, so the overlay
        // describes the very frame it covers.
        if (on_)
            Build(s, input.GetMouseX(), input.GetMouseY());
        if (beforeDisplay)
            beforeDisplay(s, input);
    };
    auto afterIteration = options.afterIteration;
    options.afterIteration = [this, afterIteration](const PlaySnapshot& s) {
        if (s.run && s.run->trace == &events_)
            events_.EndFrame(s);
        if (afterIteration)
            afterIteration(s);
    };
}

// Refills the same overlay object each time, because the window was given its address.
void Inspector::Build(const PlaySnapshot& s, int mouseX, int mouseY) {
    Overlay& o = overlay_;
    o.boxes.clear();
    o.lines.clear();
    o.hovered.clear();
    o.frameSeconds.assign(frameTimes_.begin(), frameTimes_.end());
    double total = 0;
    for (float t : frameTimes_)
        total += t;
    const double last = frameTimes_.empty() ? 0 : frameTimes_.back();
    const FloatRect view = s.view.GetRect();
    const std::vector<Scene>& scenes = s.game.scenes;
    const std::string sceneName = s.sceneIndex >= 0 && static_cast<size_t>(s.sceneIndex) < scenes.size()
                                      ? Latin1ToUtf8(scenes[static_cast<size_t>(s.sceneIndex)].nom)
                                      : std::string();
    // The rate is averaged over the kept frames, 120 frames in 2 s giving 60 fps, and is 0 when no
    // time has passed; the milliseconds are the latest frame's alone.
    o.lines.push_back(Format("%.0f fps", total > 0 ? static_cast<double>(frameTimes_.size()) / total : 0) +
                      Format("   frame %.1f ms", last * 1000) + "   frame " + std::to_string(s.iterations));
    o.lines.push_back("scene " + std::to_string(s.sceneIndex) + " \"" + sceneName + "\"   " +
                      std::to_string(s.scene.objects.size()) + " objects" + Format("   view %g", view.left) +
                      Format(", %g", view.top));
    if (!s.scene.variables.noms.empty())
        o.lines.push_back("variables: " + Variables(s.scene.variables));
    if (!s.scene.timerNames.empty()) {
        std::string timers;
        for (size_t i = 0; i < s.scene.timerNames.size() && i < s.scene.timers.size(); ++i)
            timers += (timers.empty() ? "" : "  ") + Latin1ToUtf8(s.scene.timerNames[i]) +
                      Format(" %.2f s", s.scene.timers[i].GetElapsedTime());
        o.lines.push_back("timers: " + timers);
    }
    // The cast gives null when there is no sink or when the sink is not a TraceRecorder; the line
    // then reads "none".
    const TraceRecorder* trace = s.run ? dynamic_cast<const TraceRecorder*>(s.run->trace) : nullptr;
    std::string events;
    if (trace)
        for (int e : trace->Events())
            events += (events.empty() ? "" : " ") + std::to_string(e);
    o.lines.push_back("events run: " + (events.empty() ? std::string("none") : events));
    if (s.pads)
        o.lines.push_back("gamepad: " + DescribePadMapping(*s.pads));

    // The object drawn on top under the mouse: the last in plan order whose box holds it.
    const Object* hovered = nullptr;
    int hoveredPlan = 0;
    size_t hoveredBox = 0; // its box in the overlay, when it has one in the picture
    const float pictureW = view.right - view.left, pictureH = view.bottom - view.top;
    for (const Object& obj : s.scene.objects) {
        // From scene to picture coordinates: an object at x 130 in a view starting at 100 lies at
        // 30.
        FloatRect r{obj.x - view.left, obj.y - view.top, 0, 0};
        r.right = r.left + obj.GetWidth();
        r.bottom = r.top + obj.GetHeight();
        // Tested before InPicture, which clips the box.
        const bool under = Contains(r, static_cast<float>(mouseX), static_cast<float>(mouseY));
        const bool shown = InPicture(r, pictureW, pictureH);
        // With equal plans the later object in the list wins.
        if (under && (!hovered || obj.plan >= hoveredPlan)) {
            hovered = &obj;
            hoveredPlan = obj.plan;
            // The index the box is about to get from the push below; max_size marks an object
            // without one.
            hoveredBox = shown ? o.boxes.size() : o.boxes.max_size();
        }
        if (shown)
            o.boxes.push_back(OverlayBox{r, obj.invisible ? Color(150, 150, 150, 255) : Color(255, 220, 60, 255),
                                         Latin1ToUtf8(obj.nom)});
    }
    if (hovered) {
        const Object& h = *hovered;
        o.hovered.push_back(Latin1ToUtf8(h.nom) + "   plan " + std::to_string(h.plan));
        o.hovered.push_back(Format("x %g", h.x) + Format("   y %g", h.y) + Format("   %g", h.GetWidth()) +
                            Format(" x %g", h.GetHeight()));
        o.hovered.push_back("anim " + std::to_string(h.anim) + "   direc " + std::to_string(h.direc) + "   image " +
                            std::to_string(h.sprite) + "   opacity " + std::to_string(h.opacity) +
                            (h.invisible ? "   invisible" : ""));
        // The bracketed count is one more than the list's size: two listed forces show as (3).
        o.hovered.push_back(Format("forces x %g", h.TotalForceX()) + Format("   y %g", h.TotalForceY()) + "   (" +
                            std::to_string(h.forces.size() + 1) + ")");
        if (!h.variables.noms.empty())
            o.hovered.push_back("variables: " + Variables(h.variables));
        // Recoloured only after the loop, as a later object may still take the hover; the max_size
        // mark fails this test.
        if (hoveredBox < o.boxes.size())
            o.boxes[hoveredBox].color = Color(80, 220, 255, 255);
    }
}
