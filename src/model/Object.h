// Object: an object description and, in the live scene, an object instance. An instance holds what changes as the
// game plays; its animations are its description's, shared (see AnimationList).
#pragma once

#include <string>
#include <utility>
#include <vector>

#include "model/Animation.h"
#include "model/Force.h"
#include "model/ListVariable.h"
#include "platform/Clock.h"
#include "platform/Sprite.h"

class Window;

class Object {
public:
    Object();
    Object(const Object& other);
    Object& operator=(const Object& other) = default;
    // Moves, like copies, register nothing with the tracer.
    Object(Object&& other) noexcept = default;
    Object& operator=(Object&& other) noexcept = default;
    ~Object();

    float x = 0;
    float y = 0;
    Force force;
    std::vector<Force> forces;
    std::string nom = "noname";
    unsigned sprite = 0;
    unsigned anim = 0;
    unsigned direc = 0;
    int plan = 0;
    int opacity = 255;
    bool invisible = false;
    AnimationList animations;
    Clock animationClock;
    ListVariable variables;

    // Display (the current image, its animation and its drawing).
    bool AddSprite(Sprite s, int a, int d);
    bool SetAnim(int a);
    bool SetDirec(int d);
    bool SetSprite(int n);
    Sprite GetCurrentSprite() const;
    float GetWidth() const;
    float GetHeight() const;
    // Advances the image on the animation's time and tints it with the opacity; `now` is the game's time (the
    // form without reads it).
    bool PreAffichage();
    bool PreAffichage(double now);
    bool Afficher(Window& window);
    // The same, except that a sprite certainly outside `visible` (the view's rectangle) is not sent to the
    // window: the picture is the same, the checks and their messages too.
    bool Afficher(Window& window, const VisibleRect& visible);
    // PreAffichage(now) then Afficher(window, visible), the shown sprite found once: the frame loop's step.
    // `lookup`, kept from one object to the next of a pass that changes no animation list, saves finding the
    // shown list again for objects in the same animation state.
    struct ShownLookup;
    bool PrepareAndDraw(double now, Window& window, const VisibleRect& visible, ShownLookup* lookup = nullptr);

    // Forces.
    float TotalForceX() const;
    float TotalForceY() const;
    float TotalForceLongueur() const;
    float TotalForceAngle() const;
    bool UpdateForce(float elapsed);
    bool ClearForce();

    // An image of the animations tinted with another colour than its own when last prepared. The tint is the
    // instance's, not its description's: it stays with that image until the image is prepared again (and its
    // pixels, as collisions read them, are tinted meanwhile). A snapshot of the run keeps them.
    struct Tint {
        unsigned anim, direction, image;
        Color color;
    };
    const std::vector<Tint>& Tints() const { return tints_; }
    void SetTints(std::vector<Tint> tints) { tints_ = std::move(tints); }

private:
    Color TintOf(unsigned a, unsigned d, unsigned image, const Sprite& own) const;
    void SetTint(unsigned a, unsigned d, unsigned image, const Sprite& own, Color color);
    // The shown sprite as drawn: the shared image placed at the object, turned and tinted.
    Sprite Placed(const Animation& a, unsigned d, const Sprite& own) const;
    // The same on `s`, a copy of `own` or a sprite this placed from it before.
    void Place(Sprite& s, const Animation& a, unsigned d, const Sprite& own) const;
    // PreAffichage(now) without a window; with one, PrepareAndDraw.
    bool Show(double now, Window* window, const VisibleRect* visible, ShownLookup& lookup);
    // Show with a window, quicker for an object in the same state as the one `lookup` was last used for.
    bool ShowLikeTheLast(double now, Window& window, const VisibleRect& visible, ShownLookup& lookup);

    std::vector<Tint> tints_;
};
