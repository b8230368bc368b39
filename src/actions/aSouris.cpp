// Mouse actions: centring the cursor in the window (both axes or one), hiding and showing it.
#include "actions/ActionCall.h"
#include "actions/Actions.h"
#include "platform/Window.h"
#include "scene/SceneIG.h"

namespace {
// Half a window side, taken downwards for an odd size.
int Half(unsigned side) {
    return static_cast<int>(side / 2);
}

template <void (*F)(Window*, SceneIG*)>
void CallCentre(const EventContext& ctx, std::vector<int>*, const CompiledAction&) {
    if (ctx.window && ctx.scene)
        F(ctx.window, ctx.scene);
}

template <void (*F)(Window*)> void CallCursor(const EventContext& ctx, std::vector<int>*, const CompiledAction&) {
    if (ctx.window)
        F(ctx.window);
}

const ActionEntry kSourisActions[] = {
    {"CentreSouris", CallCentre<ActCentreSouris>, {}, "put the mouse at the window's centre"},
    {"CentreSourisX", CallCentre<ActCentreSourisX>, {}, "put the mouse at the window's horizontal centre"},
    {"CentreSourisY", CallCentre<ActCentreSourisY>, {}, "put the mouse at the window's vertical centre"},
    {"CacheSouris", CallCursor<ActCacheSouris>, {}, "hide the mouse cursor"},
    {"MontreSouris", CallCursor<ActMontreSouris>, {}, "show the mouse cursor"},
};
} // namespace

// The new position is also stored in the scene data, so later expressions of this frame see it.
void ActCentreSouris(Window* window, SceneIG* scene) {
    scene->data.sourisX = Half(window->GetWidth());
    scene->data.sourisY = Half(window->GetHeight());
    window->SetCursorPosition(scene->data.sourisX, scene->data.sourisY);
}

void ActCentreSourisX(Window* window, SceneIG* scene) {
    scene->data.sourisX = Half(window->GetWidth());
    window->SetCursorPosition(scene->data.sourisX, scene->data.sourisY);
}

void ActCentreSourisY(Window* window, SceneIG* scene) {
    scene->data.sourisY = Half(window->GetHeight());
    window->SetCursorPosition(scene->data.sourisX, scene->data.sourisY);
}

void ActCacheSouris(Window* window) {
    window->ShowMouseCursor(false);
}

void ActMontreSouris(Window* window) {
    window->ShowMouseCursor(true);
}

ActionTable SourisActionTable() {
    return MakeActionTable(kSourisActions);
}
