// The display half of Object: which sprite it shows (animation, direction, image), the animation's progress
// from frame to frame, and its drawing. A directional animation shows the list of the current direction; a
// rotating one always shows direction 0's list, turned by an angle kept in `direc`. The sprites belong to the
// shared animations and are never written while playing: the drawn sprite is a copy placed at draw time. Also the
// frame's pass that prepares and draws every object.
#include "scene/ObjectDisplay.h"

#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <string>

#include "base/Log.h"
#include "model/Object.h"
#include "platform/Window.h"
#include "scene/SceneIG.h"

namespace {

// The four components as one word: equal words, equal colours.
static_assert(sizeof(Color) == sizeof(uint32_t), "a colour is its four components");
uint32_t ColorBits(Color c) {
    uint32_t bits;
    std::memcpy(&bits, &c, sizeof bits);
    return bits;
}

// Sprite::MayShowIn, kept out of the pass's loop: it only decides for sprites across the view's edges.
[[gnu::noinline]] bool MayShowIn(const Sprite& s, const VisibleRect& view) {
    return s.MayShowIn(view);
}

std::string Num(long long n) {
    return std::to_string(n);
}

// The animation at `a`, or nullptr when it is no valid index.
const Animation* AnimationAt(const AnimationList& animations, unsigned a) {
    return a < animations.size() ? &animations[a] : nullptr;
}

// The direction whose sprites are shown: `direc` for a directional animation, 0 for a rotating one.
unsigned ShownDirection(const Animation& anim, unsigned direc) {
    return anim.typeNormal ? direc : 0;
}

// The sprite list shown for the object's current state, or nullptr when there is none.
const std::vector<Sprite>* ShownList(const Object& o) {
    const Animation* anim = AnimationAt(o.animations, o.anim);
    if (!anim)
        return nullptr;
    const unsigned d = ShownDirection(*anim, o.direc);
    return d < anim->sprites.size() ? &anim->sprites[d] : nullptr;
}

const Sprite* ShownSprite(const Object& o) {
    const std::vector<Sprite>* list = ShownList(o);
    return list && o.sprite < list->size() ? &(*list)[o.sprite] : nullptr;
}

// The checks made before the current sprite is prepared or drawn, with their messages ("Affichage"); a
// rotating animation is checked on direction 0, and silently when `rotatingMessages` is false.
bool CheckDrawable(const Object& o, bool rotatingMessages) {
    const auto fail = [&o](bool say, const std::string& message) {
        if (say)
            EcrireLog("Affichage", message);
        return false;
    };
    const Animation* anim = AnimationAt(o.animations, o.anim);
    // Without an animation there is no kind to go by: the message is always written.
    if (!anim)
        return fail(true, "L'animation actuelle de " + o.nom +
                              "est invalide. ( Supérieure au nombre d'animation de l'objet )");
    const bool say = anim->typeNormal || rotatingMessages;
    if (anim->typeNormal) {
        if (o.direc >= anim->sprites.size())
            return fail(say, "La direction actuelle de " + o.nom +
                                 "est invalide. ( Supérieure au nombre de directions autorisées par objet )");
    } else if (anim->sprites.empty()) {
        return fail(say, "La direction actuelle de " + o.nom + "est invalide. ( Aucune direction 0 )");
    }
    const std::vector<Sprite>& list = anim->sprites[ShownDirection(*anim, o.direc)];
    if (list.empty())
        return fail(say, "L'animation actuelle de " + o.nom + "est invalide. ( Aucune image dans l'animation )");
    if (o.sprite >= list.size())
        return fail(say, "L'image actuelle dépasse le nombre d'image de l'animation.");
    return true;
}

} // namespace

// The shown list of one animation state (shared animations, animation, direction) as the last object looked up in
// that state found it.
struct Object::ShownLookup {
    const AnimationList* animations = nullptr; // null: nothing looked up yet
    unsigned anim = 0, direc = 0;
    const Animation* animation = nullptr;
    unsigned direction = 0;
    const std::vector<Sprite>* list = nullptr; // null: the state shows nothing
    size_t count = 0;                          // its size
    const Sprite* first = nullptr;             // its first sprite
    bool directional = false;                  // the animation's kind
    bool timed = false;                        // the direction has a frame time and a loop flag
    float frameTime = 0;
    bool loops = false;
    Sprite placed; // a copy of *placedFrom, placed for the last object drawn from it
    const Sprite* placedFrom = nullptr;
    // For an unturned `placed`, the terms of its box that do not depend on where it is: the corner's offset from
    // the position and the signed extent, worked out as Sprite::MayShowIn works them out. With an extent that is
    // not negative, the corner at the offset is the box's lesser side whatever the position.
    bool unturned = false;
    bool increasing = false; // unturned, and neither extent negative
    float offsetX = 0, offsetY = 0, extentX = 0, extentY = 0;
    // The shown sprite's colour.
    Color ownColor;
    // Whether the window's sprites show: when not, the pass prepares the objects and sends nothing.
    bool draws = true;

    [[gnu::noinline]] void PlaceFrom(const Sprite* shown) {
        placed = *shown;
        placedFrom = shown;
        ownColor = shown->GetColor();
        unturned = shown->GetRotation() == 0.f;
        offsetX = -shown->GetCenterX() * shown->GetScaleX();
        offsetY = -shown->GetCenterY() * shown->GetScaleY();
        extentX = shown->GetScaleX() * static_cast<float>(std::abs(shown->GetSubRect().width));
        extentY = shown->GetScaleY() * static_cast<float>(std::abs(shown->GetSubRect().height));
        increasing = unturned && extentX >= 0 && extentY >= 0;
    }

    // Whether `placed`, unturned and at (x, y), lies wholly inside the view: the first case in which
    // Sprite::MayShowIn says it shows, the same sums in the same order. False says nothing either way.
    bool InsideAt(float x, float y, const VisibleRect& view) const {
        const float tx = offsetX + x, ty = offsetY + y;
        const float ex = tx + extentX, ey = ty + extentY;
        // A position that is not a number fails the comparisons whichever side it is taken for.
        if (increasing)
            return tx >= view.left && ex <= view.right && ty >= view.top && ey <= view.bottom;
        if (!unturned)
            return false;
        const float left = tx < ex ? tx : ex, right = tx < ex ? ex : tx;
        const float top = ty < ey ? ty : ey, bottom = ty < ey ? ey : ty;
        return left >= view.left && right <= view.right && top >= view.top && bottom <= view.bottom;
    }
};

namespace {

// Fills `lookup` for the object's current state, and gives its shown list (nullptr when there is none).
const std::vector<Sprite>* LookUpShownList(const Object& o, Object::ShownLookup& lookup) {
    const bool draws = lookup.draws;
    lookup = Object::ShownLookup();
    lookup.draws = draws;
    lookup.animations = &o.animations;
    lookup.anim = o.anim;
    lookup.direc = o.direc;
    const AnimationList& animations = o.animations;
    if (o.anim >= animations.size())
        return nullptr;
    const Animation& a = animations[o.anim];
    const unsigned d = ShownDirection(a, o.direc);
    if (d >= a.sprites.size())
        return nullptr;
    lookup.animation = &a;
    lookup.direction = d;
    lookup.list = &a.sprites[d];
    lookup.count = lookup.list->size();
    lookup.first = lookup.list->data();
    lookup.directional = a.typeNormal;
    lookup.timed = d < a.tempsEntre.size() && d < a.boucle.size();
    if (lookup.timed) {
        lookup.frameTime = a.tempsEntre[d];
        lookup.loops = a.boucle[d];
    }
    return lookup.list;
}

} // namespace

bool Object::AddSprite(Sprite s, int a, int d) {
    if (a < 0 || static_cast<size_t>(a) >= animations.size()) {
        EcrireLog("Ajout de sprite",
                  "L'animation n°" + Num(a) + " pour l'objet nommé " + nom + " n'a pas pu être trouvée ou est vide");
        return false;
    }
    Animation& anim = animations.Edit()[static_cast<size_t>(a)];
    if (d < 0 || static_cast<size_t>(d) >= anim.sprites.size()) {
        EcrireLog("Ajout de sprite",
                  "La direction n°" + Num(d) + " pour l'objet nommé " + nom + " n'a pas pu être trouvée ou est vide");
        return false;
    }
    const size_t dir = static_cast<size_t>(d);
    // The first real sprite replaces the placeholder the direction was made with.
    if (dir >= anim.spritesLoaded.size())
        anim.spritesLoaded.resize(dir + 1, false);
    if (!anim.spritesLoaded[dir]) {
        anim.spritesLoaded[dir] = true;
        anim.sprites[dir].clear();
    }
    anim.sprites[dir].push_back(s);
    return true;
}

bool Object::SetAnim(int a) {
    const AnimationList& animations = this->animations;
    // The direction looked at is the current `direc`, whatever the kind of animation `a` is.
    // The message is made only when the change is refused: loading sets the animation of every object placed.
    auto refused = [&] { return "L'animation n°" + Num(a) + " pour l'objet nommé " + nom; };
    if (a < 0 || static_cast<size_t>(a) >= animations.size() ||
        direc >= animations[static_cast<size_t>(a)].sprites.size() ||
        animations[static_cast<size_t>(a)].sprites[direc].empty()) {
        EcrireLog("Changement d'animation", refused() + " n'a pas pu être trouvée ou est vide");
        return false;
    }
    const Animation& target = animations[static_cast<size_t>(a)];
    if (direc >= target.spritesLoaded.size() || !target.spritesLoaded[direc]) {
        EcrireLog("Changement d'animation", refused() + " n'a pas de sprite.");
        return false;
    }
    anim = static_cast<unsigned>(a);
    sprite = 0;
    return true;
}

bool Object::SetDirec(int d) {
    const AnimationList& animations = this->animations;
    const Animation* current = AnimationAt(animations, anim);
    // A rotating animation takes any angle; a negative one keeps its 32 bits in the unsigned field.
    if (current && !current->typeNormal) {
        direc = static_cast<unsigned>(d);
        sprite = 0;
        return true;
    }
    auto refused = [&] { return "La direction n°" + Num(d) + " pour l'objet nommé " + nom; };
    if (!current || d < 0 || static_cast<size_t>(d) >= current->sprites.size() ||
        current->sprites[static_cast<size_t>(d)].empty()) {
        EcrireLog("Changement de direction", refused() + " n'a pas pu être trouvée ou est vide");
        return false;
    }
    const size_t dir = static_cast<size_t>(d);
    if (dir >= current->spritesLoaded.size() || !current->spritesLoaded[dir]) {
        EcrireLog("Changement de direction", refused() + " n'a pas de sprite.");
        return false;
    }
    direc = static_cast<unsigned>(d);
    sprite = 0;
    return true;
}

bool Object::SetSprite(int n) {
    if (n < 0) {
        EcrireLog("Changement d'image", "L'image à changer est invalide ( inférieure à 0 ).");
        return false;
    }
    const std::vector<Sprite>* list = ShownList(*this);
    if (!list || static_cast<size_t>(n) >= list->size()) {
        EcrireLog("Changement d'image", "L'image à changer dépasse le nombre d'image de l'animation.");
        return false;
    }
    sprite = static_cast<unsigned>(n);
    return true;
}

Sprite Object::GetCurrentSprite() const {
    const Sprite* s = ShownSprite(*this);
    if (!s)
        return Sprite();
    const Animation& a = animations[anim];
    return Placed(a, ShownDirection(a, direc), *s);
}

float Object::GetWidth() const {
    const Sprite* s = ShownSprite(*this);
    return s ? s->GetWidth() : 0.f;
}

float Object::GetHeight() const {
    const Sprite* s = ShownSprite(*this);
    return s ? s->GetHeight() : 0.f;
}

Color Object::TintOf(unsigned a, unsigned d, unsigned image, const Sprite& own) const {
    for (const Tint& t : tints_)
        if (t.anim == a && t.direction == d && t.image == image)
            return t.color;
    return own.GetColor();
}

void Object::SetTint(unsigned a, unsigned d, unsigned image, const Sprite& own, Color color) {
    for (size_t i = 0; i < tints_.size(); ++i) {
        Tint& t = tints_[i];
        if (t.anim == a && t.direction == d && t.image == image) {
            if (color == own.GetColor())
                tints_.erase(tints_.begin() + static_cast<long>(i));
            else
                t.color = color;
            return;
        }
    }
    if (color != own.GetColor())
        tints_.push_back(Tint{a, d, image, color});
}

inline Sprite Object::Placed(const Animation& a, unsigned d, const Sprite& own) const {
    Sprite s = own;
    Place(s, a, d, own);
    return s;
}

// Placing writes the same fields whatever the object, so a sprite placed from `own` once is placed anew by writing
// them again.
inline void Object::Place(Sprite& s, const Animation& a, unsigned d, const Sprite& own) const {
    s.SetColor(TintOf(anim, d, sprite, own));
    if (a.typeNormal) {
        s.SetPosition(x, y);
    } else {
        const float w = s.GetWidth();
        const float h = s.GetHeight();
        s.SetPosition(x + 0.5f * w, y + 0.5f * h);
        s.SetCenter(0.5f * w, 0.5f * h);
        // The angle in `direc` is in radians; the product wraps as unsigned 32-bit arithmetic.
        const uint32_t product = direc * 180u;
        s.SetRotation(static_cast<float>(static_cast<double>(product) / 3.1415927));
    }
}

bool Object::PreAffichage() {
    return PreAffichage(NowSeconds());
}

bool Object::PreAffichage(double now) {
    ShownLookup lookup;
    return Show(now, nullptr, nullptr, lookup);
}

bool Object::Show(double now, Window* window, const VisibleRect* visible, ShownLookup& lookup) {
    // The shown list, as the last object in the same state found it.
    const std::vector<Sprite>* list =
        lookup.animations && animations.SharedWith(*lookup.animations) && anim == lookup.anim && direc == lookup.direc
            ? lookup.list
            : LookUpShownList(*this, lookup);
    // Advance the image: at most one step per call, however long it has been since the last one.
    const Sprite* shown = nullptr;
    if (list) {
        if (lookup.timed) {
            const size_t n = list->size();
            if (animationClock.GetElapsedTimeAt(now) >= lookup.frameTime) {
                animationClock.ResetAt(now);
                ++sprite;
            }
            if (sprite >= n && lookup.loops)
                sprite = 0;
            // A direction that does not loop stays on its last image (an empty list leaves nothing to stay on).
            if (sprite >= n && !lookup.loops && sprite > 0)
                --sprite;
        }
        if (sprite < list->size())
            shown = &(*list)[sprite];
    }
    // The checks and their messages only matter when there is nothing to show.
    if (!shown) {
        const bool prepared = CheckDrawable(*this, false);
        if (!window)
            return prepared;
        return invisible || CheckDrawable(*this, true);
    }
    // Opacity modulo 256. An image with no tint of its own, shown with its own colour, has nothing to record.
    const Color tint(255, 255, 255, static_cast<uint8_t>(opacity));
    if (!tints_.empty() || tint != shown->GetColor())
        SetTint(anim, lookup.direction, sprite, *shown, tint);
    // Nothing between the two changes what is shown: the sprite found after the image advanced is the one drawn.
    if (!window || invisible || !lookup.draws)
        return true;
    // The objects of a crowd show the same sprite: the copy placed for one is placed anew for the next.
    if (lookup.placedFrom != shown)
        lookup.PlaceFrom(shown);
    Place(lookup.placed, *lookup.animation, lookup.direction, *shown);
    if (lookup.placed.MayShowIn(*visible))
        window->Draw(lookup.placed);
    return true;
}

// Show with a window, for an object in the state of the pass's last one, with a directional animation, shown and
// without tints: the same steps, less the cases that cannot arise.
inline bool Object::ShowLikeTheLast(double now, Window& window, const VisibleRect& visible, ShownLookup& lookup) {
    if (!lookup.directional || invisible || !tints_.empty() || anim != lookup.anim || direc != lookup.direc ||
        !animations.SharedWith(*lookup.animations))
        return Show(now, &window, &visible, lookup);
    const size_t n = lookup.count;
    if (lookup.timed) {
        if (animationClock.GetElapsedTimeAt(now) >= lookup.frameTime) {
            animationClock.ResetAt(now);
            ++sprite;
        }
        if (sprite >= n) {
            if (lookup.loops)
                sprite = 0;
            else if (sprite > 0)
                --sprite;
        }
    }
    if (sprite >= n) {
        CheckDrawable(*this, false);
        return CheckDrawable(*this, true);
    }
    const Sprite& shown = lookup.first[sprite];
    const Color tint(255, 255, 255, static_cast<uint8_t>(opacity));
    if (!lookup.draws) {
        if (ColorBits(tint) != ColorBits(shown.GetColor()))
            SetTint(anim, lookup.direction, sprite, shown, tint);
        return true;
    }
    if (lookup.placedFrom != &shown)
        lookup.PlaceFrom(&shown);
    if (ColorBits(tint) != ColorBits(lookup.ownColor))
        SetTint(anim, lookup.direction, sprite, shown, tint);
    // Place for a directional animation.
    lookup.placed.SetColor(tints_.empty() ? lookup.ownColor : TintOf(anim, lookup.direction, sprite, shown));
    lookup.placed.SetPosition(x, y);
    if (lookup.InsideAt(x, y, visible) || MayShowIn(lookup.placed, visible))
        window.Draw(lookup.placed);
    return true;
}

bool Object::Afficher(Window& window) {
    if (invisible)
        return true;
    if (!CheckDrawable(*this, true))
        return false;
    window.Draw(GetCurrentSprite());
    return true;
}

bool Object::Afficher(Window& window, const VisibleRect& visible) {
    if (invisible)
        return true;
    const Sprite* shown = ShownSprite(*this);
    if (!shown)
        return CheckDrawable(*this, true);
    const Animation& a = static_cast<const AnimationList&>(animations)[anim];
    const Sprite placed = Placed(a, ShownDirection(a, direc), *shown);
    if (placed.MayShowIn(visible))
        window.Draw(placed);
    return true;
}

bool Object::PrepareAndDraw(double now, Window& window, const VisibleRect& visible, ShownLookup* lookup) {
    if (lookup)
        return ShowLikeTheLast(now, window, visible, *lookup);
    ShownLookup own;
    return Show(now, &window, &visible, own);
}

void PrepareAndDrawObjects(std::vector<Object>& objects, const std::vector<PlanObjet>* order, double now,
                           Window& window, const VisibleRect& visible) {
    // Nothing in the pass changes an animation list.
    Object::ShownLookup lookup;
    lookup.draws = window.DrawsSprites();
    if (!order) {
        for (Object& o : objects)
            o.PrepareAndDraw(now, window, visible, &lookup);
        return;
    }
    for (const PlanObjet& entry : *order)
        objects[static_cast<size_t>(entry.objectIndex)].PrepareAndDraw(now, window, visible, &lookup);
}
