// The display half of Object: animation frame sequences on virtual time, the refusals of SetAnim, SetDirec
// and SetSprite with their log lines, rotating animations, opacity, invisibility and bad states at drawing, and
// the frame's pass over many objects.
#include <gtest/gtest.h>

#include <cstdio>
#include <functional>
#include <limits>
#include <sstream>
#include <string>
#include <vector>

#include "base/Log.h"
#include "base/RunContext.h"
#include "model/Object.h"
#include "platform/Clock.h"
#include "platform/View.h"
#include "platform/Window.h"
#include "scene/ObjectDisplay.h"
#include "scene/SceneIG.h"

namespace {

// A window that records what is drawn on it.
class RecordingWindow : public Window {
public:
    void Create(unsigned, unsigned, const std::string&) override {}
    unsigned GetWidth() const override { return 800; }
    unsigned GetHeight() const override { return 600; }
    void SetFramerateLimit(unsigned) override {}
    bool DrainEvents() override { return false; }
    const InputState& GetInput() const override { return input_; }
    void SetBackgroundColor(Color) override {}
    void SetView(const View&) override {}
    // Keeps a copy of the sprite, so the record stays as it was drawn when the object is prepared
    // again.
    void Draw(const Sprite& sprite) override { sprites.push_back(sprite); }
    void Draw(const Text&) override {}
    bool DrawsSprites() const override { return drawsSprites; }
    void Display() override {}
    float GetFrameTime() const override { return 0; }
    void ShowMouseCursor(bool) override {}
    void SetCursorPosition(int, int) override {}

    std::vector<Sprite> sprites;
    bool drawsSprites = true; // false: a window whose sprites show nowhere

private:
    InputState input_;
};

// Log lines written while the fixture is alive, and a game time of its own started at 0.
class ObjectDisplay : public ::testing::Test {
protected:
    void SetUp() override {
        SetLogStream(&log_);
        // The list gets its final size before a sprite is made: sprites hold the addresses of its
        // elements, and growing it later could move them. The images differ in size, so a width or
        // height tells which one an object shows.
        images_.resize(4);
        images_[0].Create(10, 20, Color(255, 0, 0));
        images_[1].Create(11, 21, Color(0, 255, 0));
        images_[2].Create(12, 22, Color(0, 0, 255));
        images_[3].Create(30, 40, Color(9, 9, 9));
    }
    // The log must let go of log_ before the fixture destroys it.
    void TearDown() override { SetLogStream(nullptr); }
    std::string TakeLog() {
        std::string s = log_.str();
        log_.str("");
        return s;
    }

    // An object named "Héros" with animation 0 (directional: direction 0 holds images 0, 1, 2; direction 1
    // holds image 3; direction 2 keeps its placeholder) and animation 1 (direction 0 only loaded).
    Object MakeObject(bool loop = true, float between = 0.1f) {
        // Animation(2) gives three direction lists, 0 to 2, which is why the flags and times below
        // have three entries and why the tests use 3 as the first direction out of range.
        Object o;
        o.nom = "H\xC3\xA9ros";
        o.animations.push_back(Animation(2));
        o.animations.push_back(Animation(2));
        // The animations are held in shared storage, and Edit() is the way to write to them.
        for (Animation& a : o.animations.Edit()) {
            a.boucle = {loop, loop, loop};
            a.tempsEntre = {between, between, between};
        }
        for (int i = 0; i < 3; ++i)
            o.AddSprite(Sprite(&images_[static_cast<size_t>(i)]), 0, 0);
        o.AddSprite(Sprite(&images_[3]), 0, 1);
        o.AddSprite(Sprite(&images_[3]), 1, 0);
        return o;
    }

    std::vector<Image> images_;
    std::ostringstream log_;
    RunContext run_;
    // Puts run_ in force for the life of the fixture. It is declared after run_, so it is made
    // once run_ exists and ends before run_ is destroyed.
    const RunScope inForce_{run_};
    GameTime& time_ = run_.time;
};

// The image number is read after each preparation, as PreAffichage is the call that moves the
// animation on.
TEST_F(ObjectDisplay, ImageSequencesFollowTheAnimationClock) {
    struct Case {
        const char* what;
        bool loop;
        float between;
        double frameStep;
        std::vector<unsigned> expected; // the image after each PreAffichage
    };
    // With 0.1 s between images and frames of 0.06 s, the first frame is too early and the second,
    // at 0.12 s, shows image 1 and starts the wait again: 0, 1, 1, 2, 2, then back to 0 when
    // looping. A wait of 0 steps on even if no time has passed. A pause of 5 s covers fifty waits
    // but gives one step, so images are not skipped to catch up.
    const Case cases[] = {
        {"looping, a step every second frame", true, 0.1f, 0.06, {0, 1, 1, 2, 2, 0, 0, 1}},
        {"not looping, stays on the last image", false, 0.1f, 0.06, {0, 1, 1, 2, 2, 2, 2, 2}},
        {"no time between images, one step per frame", true, 0.f, 0.0, {1, 2, 0, 1, 2}},
        {"a long pause is one step only", true, 0.1f, 5.0, {1, 2, 0, 1}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        RunContext caseRun;
        // The inner scope puts a new run in force until the end of the iteration, so a case starts
        // at time 0 whatever the previous ones added. The object is made after it, so its clock
        // and the advances below belong to the same run.
        const RunScope caseInForce(caseRun);
        GameTime& caseTime = caseRun.time;
        Object o = MakeObject(c.loop, c.between);
        std::vector<unsigned> seen;
        for (size_t i = 0; i < c.expected.size(); ++i) {
            caseTime.Advance(c.frameStep);
            EXPECT_TRUE(o.PreAffichage());
            seen.push_back(o.sprite);
        }
        EXPECT_EQ(seen, c.expected);
    }
    EXPECT_EQ(TakeLog(), "");
}

TEST_F(ObjectDisplay, RefusedChangesWriteTheirLineAndChangeNothing) {
    struct Case {
        const char* what;
        // Makes the change under test and passes on its result, which must be false.
        std::function<bool(Object&)> change;
        std::string line;
    };
    const std::string name = "H\xC3\xA9ros";
    const Case cases[] = {
        {"animation below 0", [](Object& o) { return o.SetAnim(-1); },
         "Changement d'animation : L'animation n°-1 pour l'objet nommé " + name +
             " n'a pas pu être trouvée ou est vide\n"},
        {"animation past the last", [](Object& o) { return o.SetAnim(2); },
         "Changement d'animation : L'animation n°2 pour l'objet nommé " + name +
             " n'a pas pu être trouvée ou est vide\n"},
        {"animation lacking the current direction",
         [](Object& o) {
             o.direc = 5; // a bad state left by data
             // The result is kept while the direction is put back to 0, because the checks shared
             // by the cases expect direction 0 afterwards.
             const bool changed = o.SetAnim(1);
             o.direc = 0;
             return changed;
         },
         "Changement d'animation : L'animation n°1 pour l'objet nommé " + name +
             " n'a pas pu être trouvée ou est vide\n"},
        {"animation whose current direction has no sprite",
         [](Object& o) {
             // Animation 1 does have a direction 1, but it holds just its placeholder. That gives
             // the message about a missing sprite, where direction 5 above gives the one about a
             // missing animation.
             o.direc = 1;
             const bool changed = o.SetAnim(1);
             o.direc = 0;
             return changed;
         },
         "Changement d'animation : L'animation n°1 pour l'objet nommé " + name + " n'a pas de sprite.\n"},
        {"direction below 0", [](Object& o) { return o.SetDirec(-1); },
         "Changement de direction : La direction n°-1 pour l'objet nommé " + name +
             " n'a pas pu être trouvée ou est vide\n"},
        {"direction equal to the number of lists", [](Object& o) { return o.SetDirec(3); },
         "Changement de direction : La direction n°3 pour l'objet nommé " + name +
             " n'a pas pu être trouvée ou est vide\n"},
        {"direction still holding its placeholder", [](Object& o) { return o.SetDirec(2); },
         "Changement de direction : La direction n°2 pour l'objet nommé " + name + " n'a pas de sprite.\n"},
        {"image below 0", [](Object& o) { return o.SetSprite(-1); },
         "Changement d'image : L'image à changer est invalide ( inférieure à 0 ).\n"},
        {"image equal to the length of the list", [](Object& o) { return o.SetSprite(3); },
         "Changement d'image : L'image à changer dépasse le nombre d'image de l'animation.\n"},
        {"sprite added to a missing animation", [](Object& o) { return o.AddSprite(Sprite(), 7, 0); },
         "Ajout de sprite : L'animation n°7 pour l'objet nommé " + name + " n'a pas pu être trouvée ou est vide\n"},
        {"sprite added to a missing direction", [](Object& o) { return o.AddSprite(Sprite(), 0, 9); },
         "Ajout de sprite : La direction n°9 pour l'objet nommé " + name + " n'a pas pu être trouvée ou est vide\n"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Object o = MakeObject();
        // Image 1 and not 0, since an accepted change goes back to image 0: a refused call that
        // reset the image would show.
        o.sprite = 1;
        EXPECT_FALSE(c.change(o));
        EXPECT_EQ(TakeLog(), c.line);
        EXPECT_EQ(o.anim, 0u);
        EXPECT_EQ(o.direc, 0u);
        EXPECT_EQ(o.sprite, 1u);
        // The two refused AddSprite calls must not have put their sprite in another list, such as
        // the one in use.
        EXPECT_EQ(o.animations[0].sprites[0].size(), 3u);
    }
}

TEST_F(ObjectDisplay, AcceptedChangesGoBackToTheFirstImageWithoutRestartingTheClock) {
    Object o = MakeObject();
    EXPECT_TRUE(o.SetSprite(2));
    EXPECT_EQ(o.sprite, 2u);
    // Gives the clock a reading other than 0, so that a restart by one of the changes below would
    // be visible at the end.
    time_.Advance(0.05);
    EXPECT_TRUE(o.SetDirec(1));
    EXPECT_EQ(o.direc, 1u);
    EXPECT_EQ(o.sprite, 0u);
    EXPECT_TRUE(o.SetDirec(0));
    // Leaves image 0 again, so that the return to it by SetAnim can be seen.
    EXPECT_TRUE(o.SetSprite(1));
    EXPECT_TRUE(o.SetAnim(1));
    EXPECT_EQ(o.anim, 1u);
    EXPECT_EQ(o.sprite, 0u);
    // Still 0.05 s after three accepted changes of direction or animation: the wait for the next
    // image goes on from where it was.
    EXPECT_FLOAT_EQ(o.animationClock.GetElapsedTime(), 0.05f);
    EXPECT_EQ(TakeLog(), "");
    // The first real sprite replaced the placeholder; later ones are appended.
    EXPECT_TRUE(o.animations[0].spritesLoaded[0]);
    EXPECT_EQ(o.animations[0].sprites[0][0].GetImage(), &images_[0]);
    EXPECT_FALSE(o.animations[0].spritesLoaded[2]);
    // Direction 2 was given no sprite: its list has one element, the placeholder, and it is not
    // marked as loaded. The length alone would not tell it from a direction with one real image.
    EXPECT_EQ(o.animations[0].sprites[2].size(), 1u);
}

TEST_F(ObjectDisplay, DirectionalSpriteIsPlacedAtTheObjectAndTintedByOpacityModulo256) {
    // The low 8 bits of the opacity become the alpha: 300 - 256 = 44, 256 gives 0 and -1 gives
    // 255. Values outside the range wrap and are not clamped.
    const std::pair<int, uint8_t> opacities[] = {{255, 255}, {0, 0}, {1, 1}, {256, 0}, {-1, 255}, {300, 44}};
    for (const auto& [opacity, alpha] : opacities) {
        SCOPED_TRACE(opacity);
        // Ten seconds between images keep image 0 in place, since no time passes here.
        Object o = MakeObject(true, 10.f);
        o.x = 12.5f;
        o.y = -3;
        o.opacity = opacity;
        RecordingWindow window;
        // Preparing comes first: it writes the position and the tint that Afficher then draws.
        EXPECT_TRUE(o.PreAffichage());
        EXPECT_TRUE(o.Afficher(window));
        ASSERT_EQ(window.sprites.size(), 1u);
        const Sprite& s = window.sprites[0];
        EXPECT_EQ(s.GetImage(), &images_[0]);
        EXPECT_FLOAT_EQ(s.GetX(), 12.5f);
        EXPECT_FLOAT_EQ(s.GetY(), -3.f);
        // White leaves the image's own colours as they are, so opacity acts on the alpha alone.
        EXPECT_EQ(s.GetColor(), Color(255, 255, 255, alpha));
        EXPECT_EQ(o.GetCurrentSprite().GetColor().a, alpha);
    }
}

TEST_F(ObjectDisplay, RotatingAnimationTurnsDirectionZerosSpriteAboutItsMiddle) {
    Object o = MakeObject(true, 10.f);
    // With typeNormal off, the direction is an angle and no longer picks a list; the images come
    // from direction 0 whatever its value. So SetDirec has no upper or lower limit to refuse.
    o.animations.Edit()[0].typeNormal = false;
    o.x = 100;
    o.y = 50;
    // Any angle is taken, a negative one as its 32 bits.
    EXPECT_TRUE(o.SetDirec(-1));
    EXPECT_EQ(o.direc, 4294967295u);
    EXPECT_TRUE(o.SetDirec(3));
    EXPECT_TRUE(o.SetSprite(2)); // direction 0's list, the one drawn
    EXPECT_EQ(TakeLog(), "");
    EXPECT_FLOAT_EQ(o.GetWidth(), 12.f);
    EXPECT_FLOAT_EQ(o.GetHeight(), 22.f);
    EXPECT_EQ(o.GetCurrentSprite().GetImage(), &images_[2]);

    RecordingWindow window;
    EXPECT_TRUE(o.PreAffichage());
    EXPECT_TRUE(o.Afficher(window));
    ASSERT_EQ(window.sprites.size(), 1u);
    const Sprite& s = window.sprites[0];
    EXPECT_EQ(s.GetImage(), &images_[2]);
    // The sprite turns about half its 12 x 22 size, that is (6, 11). Its position is moved by as
    // much, from (100, 50) to (106, 61), so that without rotation its corner would still lie at
    // the object's position.
    EXPECT_FLOAT_EQ(s.GetX(), 106.f);
    EXPECT_FLOAT_EQ(s.GetY(), 61.f);
    EXPECT_FLOAT_EQ(s.GetCenterX(), 6.f);
    EXPECT_FLOAT_EQ(s.GetCenterY(), 11.f);
    // 3 x 180 / 3.1415927 = 171.887: the direction is taken as radians and the sprite is given
    // degrees.
    EXPECT_NEAR(s.GetRotation(), 171.887f, 0.001f);

    // The product direc x 180 wraps as a 32-bit unsigned number.
    o.direc = 4294967295u;
    EXPECT_TRUE(o.PreAffichage());
    // 4294967295 x 180 modulo 4294967296 is 4294967296 - 180 = 4294967116, and the division comes
    // after the wrap. Doing the product in floating point would give another angle.
    EXPECT_FLOAT_EQ(o.GetCurrentSprite().GetRotation(), static_cast<float>((4294967296.0 - 180) / 3.1415927));
}

TEST_F(ObjectDisplay, CopiesShareTheAnimationsWhileEachKeepsItsOwnTints) {
    const Object described = MakeObject(true, 10.f);
    Object a = described;
    Object b = described;
    // Copying an object copies no sprite list; both refer to the same animations until one is
    // edited.
    EXPECT_TRUE(a.animations.SharedWith(described.animations));

    // Preparing tints a's image 0 only: its description and its sibling still show the image's own colour.
    a.opacity = 40;
    EXPECT_TRUE(a.PreAffichage());
    EXPECT_EQ(a.GetCurrentSprite().GetColor().a, 40);
    EXPECT_EQ(b.GetCurrentSprite().GetColor().a, 255);
    EXPECT_EQ(described.GetCurrentSprite().GetColor().a, 255);
    // The tint changed and the storage is still shared, so tints are kept in the object and not in
    // the animations' sprites.
    EXPECT_TRUE(a.animations.SharedWith(b.animations));
    // A copy of a (a duplicate) takes its tints along.
    EXPECT_EQ(Object(a).GetCurrentSprite().GetColor().a, 40);

    // The tint stays with image 0 until that image is prepared again, and the pixel tests read it.
    a.opacity = 255;
    // Image 1 is the one prepared with opacity 255. Image 0 therefore still has its alpha of 40
    // when it is shown again, and takes 255 once it is prepared at the end.
    EXPECT_TRUE(a.SetSprite(1));
    EXPECT_TRUE(a.PreAffichage());
    EXPECT_TRUE(a.SetSprite(0));
    // The pixel itself is opaque, so the alpha read is the tint's: a pixel read goes through the
    // sprite's tint, not straight to the image.
    EXPECT_EQ(a.GetCurrentSprite().GetPixel(0, 0).a, 40);
    EXPECT_TRUE(a.PreAffichage());
    EXPECT_EQ(a.GetCurrentSprite().GetPixel(0, 0).a, 255);

    // Changing one copy's animations leaves the others' alone.
    b.animations.Edit()[0].tempsEntre[0] = 0;
    EXPECT_FALSE(b.animations.SharedWith(described.animations));
    EXPECT_FLOAT_EQ(described.animations[0].tempsEntre[0], 10.f);
    EXPECT_TRUE(a.animations.SharedWith(described.animations));
}

TEST_F(ObjectDisplay, InvisibleObjectIsNotDrawnButStillAnimates) {
    // No wait between images, so a single preparation moves from image 0 to 1 and shows that the
    // object animates while hidden.
    Object o = MakeObject(true, 0.f);
    o.invisible = true;
    RecordingWindow window;
    EXPECT_TRUE(o.PreAffichage());
    EXPECT_EQ(o.sprite, 1u);
    EXPECT_TRUE(o.Afficher(window));
    EXPECT_TRUE(window.sprites.empty());
    // Even in a bad state an invisible object writes nothing when drawn.
    o.direc = 7;
    // The result is true, as drawing nothing is right for an invisible object: invisibility is
    // looked at before the direction is checked.
    EXPECT_TRUE(o.Afficher(window));
    EXPECT_EQ(TakeLog(), "");
}

TEST_F(ObjectDisplay, BadStatesAreReportedByBothCallsAndNotDrawn) {
    const std::string name = "H\xC3\xA9ros";
    struct Case {
        const char* what;
        // Puts a valid object into the bad state under test.
        std::function<void(Object&)> spoil;
        std::string preLines;
        std::string drawLines;
    };
    const Case cases[] = {
        {"animation past the last", [](Object& o) { o.anim = 2; },
         "Affichage : L'animation actuelle de " + name +
             "est invalide. ( Supérieure au nombre d'animation de l'objet )\n",
         "Affichage : L'animation actuelle de " + name +
             "est invalide. ( Supérieure au nombre d'animation de l'objet )\n"},
        {"direction past the last", [](Object& o) { o.direc = 3; },
         "Affichage : La direction actuelle de " + name +
             "est invalide. ( Supérieure au nombre de directions autorisées par objet )\n",
         "Affichage : La direction actuelle de " + name +
             "est invalide. ( Supérieure au nombre de directions autorisées par objet )\n"},
        {"empty list", [](Object& o) { o.animations.Edit()[0].sprites[0].clear(); },
         "Affichage : L'animation actuelle de " + name + "est invalide. ( Aucune image dans l'animation )\n",
         "Affichage : L'animation actuelle de " + name + "est invalide. ( Aucune image dans l'animation )\n"},
        {"image past the last",
         [](Object& o) {
             o.animations.Edit()[0].tempsEntre.clear(); // no timing: the image is not brought back into the list
             o.sprite = 7;
         },
         "Affichage : L'image actuelle dépasse le nombre d'image de l'animation.\n",
         "Affichage : L'image actuelle dépasse le nombre d'image de l'animation.\n"},
        // A rotating animation is checked silently while prepared, aloud while drawn.
        {"rotating, image past the last",
         [](Object& o) {
             o.animations.Edit()[0].typeNormal = false;
             o.animations.Edit()[0].tempsEntre.clear();
             o.sprite = 7;
         },
         "", "Affichage : L'image actuelle dépasse le nombre d'image de l'animation.\n"},
        {"rotating, no direction at all",
         [](Object& o) {
             // The whole set of directions is removed, not just the images of one, so there is no
             // direction 0 to draw from.
             o.animations.Edit()[0].typeNormal = false;
             o.animations.Edit()[0].sprites.clear();
         },
         "", "Affichage : La direction actuelle de " + name + "est invalide. ( Aucune direction 0 )\n"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Object o = MakeObject(true, 10.f);
        c.spoil(o);
        RecordingWindow window;
        EXPECT_FALSE(o.PreAffichage());
        // The log is read between the two calls, so that a line is credited to the call that wrote
        // it.
        EXPECT_EQ(TakeLog(), c.preLines);
        EXPECT_FALSE(o.Afficher(window));
        EXPECT_EQ(TakeLog(), c.drawLines);
        EXPECT_TRUE(window.sprites.empty());
        // A size is still answered in a bad state: with no current sprite it is 0.
        EXPECT_EQ(o.GetWidth(), 0.f);
    }
}

// Every field of a drawn sprite, floats as their exact values.
std::string Fields(const Sprite& s) {
    const IntRect& r = s.GetSubRect();
    const Color c = s.GetColor();
    char text[256];
    // The fields are compared as text because %a writes a float without rounding, tells -0 from 0,
    // and gives equal text for two NaN of the same sign, which == would call different. The
    // positions tried further down include such values.
    std::snprintf(text, sizeof text, "%p %d,%d,%d,%d %a %a %a %a %a %a %a %d,%d,%d,%d",
                  static_cast<const void*>(s.GetImage()), r.left, r.top, r.width, r.height, s.GetX(), s.GetY(),
                  s.GetCenterX(), s.GetCenterY(), s.GetScaleX(), s.GetScaleY(), s.GetRotation(), c.r, c.g, c.b, c.a);
    return text;
}

TEST_F(ObjectDisplay, APassOverManyObjectsDrawsEachAsPreparingThenDrawingItAlone) {
    // A window whose sprites show nowhere is sent none, and the objects are prepared all the same.
    // Neighbours in the same state and in others, sharing their animations or not, so that what one object found
    // or placed is never what the next one shows.
    const Object described = MakeObject(true, 0.05f);
    // Edit() separates this copy first, so turning the animation into a rotating one leaves the
    // description as it was.
    Object rotating = described;
    rotating.animations.Edit()[0].typeNormal = false;
    std::vector<Object> objects;
    // Copies the given object, applies one difference and appends it. Unless that difference edits
    // the animations, the copy goes on sharing them with its source.
    const auto add = [&objects](const Object& from, const std::function<void(Object&)>& set) {
        Object o = from;
        set(o);
        objects.push_back(o);
    };
    add(described, [](Object& o) { o.x = 10; });
    add(described, [](Object& o) { o.x = 20; });
    add(described, [](Object& o) { o.sprite = 1; });
    add(described, [](Object& o) { o.direc = 1; });
    add(described, [](Object& o) { o.x = 30; });
    add(described, [](Object& o) { o.anim = 1; });
    add(described, [](Object& o) { o.animations.Edit()[0].tempsEntre[0] = 10; }); // a list of its own
    add(described, [](Object& o) { o.opacity = 40; });
    add(described, [](Object& o) { o.y = 5; });
    add(described, [](Object& o) { o.invisible = true; });
    add(described, [](Object& o) { o.x = 5000; }); // out of view
    add(described, [](Object& o) { o.anim = 7; }); // nothing to show
    add(described, [](Object& o) { o.x = 40; });
    add(rotating, [](Object& o) { o.direc = 2; });
    add(rotating, [](Object& o) {
        o.direc = 2;
        o.x = 50;
    });
    add(rotating, [](Object& o) { o.direc = 5; });
    add(described, [](Object& o) { o.y = 60; });
    const View view(FloatRect{0, 0, 800, 600});
    const VisibleRect visible(view.GetRect());
    std::vector<PlanObjet> shuffled;
    // There are 17 objects, and 7 and 17 have no common factor, so the indices 0, 7, 14, 4, 11 and
    // so on name each object once. Neighbours in this order are not neighbours in the list.
    for (int i = 0; i < static_cast<int>(objects.size()); ++i)
        shuffled.push_back(PlanObjet{(i * 7) % static_cast<int>(objects.size()), 0});

    // A null order means the order of the list itself.
    const std::vector<PlanObjet>* const orders[] = {nullptr, &shuffled};
    for (const std::vector<PlanObjet>* order : orders) {
        SCOPED_TRACE(order ? "in a given order" : "in the list's order");
        // Three equal starting points: one for the pass, one prepared and drawn object by object,
        // and one for the window that shows no sprites. They go on from frame to frame, so a
        // difference in an early frame would carry over.
        std::vector<Object> passed = objects, alone = objects, blind = objects;
        for (int frame = 0; frame < 4; ++frame) {
            SCOPED_TRACE(frame);
            // Time moves once per frame, before the three runs, so they are all given the same
            // moment.
            time_.Advance(0.03);
            RecordingWindow passWindow, aloneWindow, blindWindow;
            blindWindow.drawsSprites = false;
            PrepareAndDrawObjects(passed, order, NowSeconds(), passWindow, visible);
            const std::string passLog = TakeLog();
            PrepareAndDrawObjects(blind, order, NowSeconds(), blindWindow, visible);
            // The object with animation 7 writes lines, and they must be the same even when no
            // sprite is sent.
            EXPECT_EQ(passLog, TakeLog());
            EXPECT_TRUE(blindWindow.sprites.empty());
            for (size_t k = 0; k < alone.size(); ++k) {
                // Follows the same order as the pass, as the order decides how sprites and log
                // lines come one after another.
                Object& o = alone[order ? static_cast<size_t>((*order)[k].objectIndex) : k];
                o.PreAffichage(NowSeconds());
                o.Afficher(aloneWindow, visible);
            }
            EXPECT_EQ(passLog, TakeLog());
            // Fatal on purpose: the loop below indexes both lists with one counter and needs equal
            // lengths.
            ASSERT_EQ(passWindow.sprites.size(), aloneWindow.sprites.size());
            for (size_t i = 0; i < passWindow.sprites.size(); ++i)
                EXPECT_EQ(Fields(passWindow.sprites[i]), Fields(aloneWindow.sprites[i])) << "sprite " << i;
            for (size_t i = 0; i < objects.size(); ++i) {
                EXPECT_EQ(passed[i].sprite, alone[i].sprite) << "object " << i;
                // The start of the wait is compared as well as the image: a pass that stepped
                // correctly but restarted the clock at another moment would differ just in a later
                // frame.
                EXPECT_EQ(passed[i].animationClock.StartedAt(), alone[i].animationClock.StartedAt()) << i;
                EXPECT_EQ(Fields(passed[i].GetCurrentSprite()), Fields(alone[i].GetCurrentSprite())) << i;
                EXPECT_EQ(blind[i].sprite, alone[i].sprite) << "object " << i;
                EXPECT_EQ(blind[i].animationClock.StartedAt(), alone[i].animationClock.StartedAt()) << i;
                EXPECT_EQ(Fields(blind[i].GetCurrentSprite()), Fields(alone[i].GetCurrentSprite())) << i;
            }
        }
    }
}

TEST_F(ObjectDisplay, APassSendsTheSpritesAtTheViewsEdgesThatDrawingAloneSends) {
    // Sprites shown after a neighbour in the same state, wholly inside the view, across its edges, just beyond
    // the slack that absorbs rounding (about 1.2 here), far out, and at positions that are not numbers. Scaled,
    // mirrored and off-centre sprites have their box elsewhere than at the position; a turned one has none.
    constexpr float kNaN = std::numeric_limits<float>::quiet_NaN();
    constexpr float kInf = std::numeric_limits<float>::infinity();
    struct Variant {
        const char* name;
        float scaleX, scaleY, centerX, centerY, rotation;
    };
    // The columns are scale x and y, centre x and y, and rotation in degrees. Scaled by 2 and 0.5,
    // the 10 x 20 sprite covers 20 x 10, so a test that used the image's size would misjudge the
    // edges.
    const Variant variants[] = {
        {"plain", 1, 1, 0, 0, 0},    {"mirrored", -1, 1, 10, 0, 0}, {"scaled off-centre", 2, 0.5f, 5, 10, 0},
        {"flipped", 1, -1, 0, 0, 0}, {"turned", 1, 1, 0, 0, 90},    {"turned about a far centre", 1, 1, 100, 0, 180},
    };
    struct Case {
        float x, y;
        bool shows; // for the plain 10 x 20 sprite
    };
    // At x = -11 the right edge is at -1, within the slack, and the sprite is sent; at -11.5 it is
    // at -1.5 and is not. Vertically, y = -21.1 puts the lower edge at -1.1 and y = -21.4 at -1.4.
    // The far edges work alike: 801 and 601.1 are sent, 801.5 and 601.4 are not. Positions that
    // are infinite or not a number are sent, while a huge finite one such as 1e30 is not.
    const Case cases[] = {
        {0, 0, true},        {790, 580, true},     {-0.001f, 0, true},  {790.001f, 580.001f, true},
        {-11, 300, true},    {-11.5f, 300, false}, {801, 300, true},    {801.5f, 300, false},
        {400, -21.1f, true}, {400, -21.4f, false}, {400, 601.1f, true}, {400, 601.4f, false},
        {-5000, 300, false}, {400, 1e30f, false},  {kNaN, 300, true},   {400, kNaN, true},
        {kInf, 300, true},   {-kInf, 300, true},   {kInf, -kInf, true}, {-1e-30f, -0.f, true},
    };
    const View view(FloatRect{0, 0, 800, 600});
    const VisibleRect visible(view.GetRect());
    for (const Variant& v : variants) {
        SCOPED_TRACE(v.name);
        Sprite own(&images_[0]);
        // The transform belongs to the sprite given to the object, so the two objects copied from
        // the description share it.
        own.SetScale(v.scaleX, v.scaleY);
        own.SetCenter(v.centerX, v.centerY);
        own.SetRotation(v.rotation);
        Object described;
        described.animations.push_back(Animation(1));
        described.animations.Edit()[0].boucle = {true};
        described.animations.Edit()[0].tempsEntre = {0.1f};
        ASSERT_TRUE(described.AddSprite(own, 0, 0));
        for (const Case& c : cases) {
            SCOPED_TRACE(testing::Message() << c.x << ", " << c.y);
            std::vector<Object> objects(2, described);
            // The first object stands well inside the view, so that the second, with the same
            // animation and image, is the one judged at the edge.
            objects[0].x = objects[0].y = 100;
            objects[1].x = c.x;
            objects[1].y = c.y;
            // Copied before the pass, which changes the objects it prepares.
            std::vector<Object> alone = objects;
            RecordingWindow passWindow, aloneWindow;
            PrepareAndDrawObjects(objects, nullptr, NowSeconds(), passWindow, visible);
            for (Object& o : alone) {
                o.PreAffichage(NowSeconds());
                o.Afficher(aloneWindow, visible);
            }
            ASSERT_EQ(passWindow.sprites.size(), aloneWindow.sprites.size());
            for (size_t i = 0; i < passWindow.sprites.size(); ++i)
                EXPECT_EQ(Fields(passWindow.sprites[i]), Fields(aloneWindow.sprites[i]));
            // The expected visibility holds for the plain sprite alone. One sprite comes from the
            // first object, so the count is 2 when the second is sent and 1 when it is not. The
            // other variants are judged just by matching what drawing alone sends.
            if (std::string(v.name) == "plain")
                EXPECT_EQ(passWindow.sprites.size(), c.shows ? 2u : 1u);
        }
    }
}

} // namespace
