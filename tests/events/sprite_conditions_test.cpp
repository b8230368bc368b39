// Conditions that look at sprites: collisions between objects of two names (the lists they build pair by
// pair) and the mouse over an object's visible pixels.
#include <gtest/gtest.h>

#include "events/EventProgram.h"
#include "events/EventTables.h"
#include "events/EventTestSupport.h"
#include "platform/Image.h"
#include "scene/SceneIG.h"

using evtest::C;

namespace {

class SpriteConditions : public ::testing::Test {
protected:
    void SetUp() override {
        solid.Create(16, 16, Color(255, 255, 255, 255));
        // 0 "a" at 0; 1 "b" at 10 (touches 0 and 4); 2 "b" far away; 3 "c" at 5 (touches 0 and 1); 4 "b" at 20.
        Add("a", 0, 0);
        Add("b", 10, 0);
        Add("b", 100, 0);
        Add("c", 5, 0);
        Add("b", 20, 0);
        ctx.scene = &scene;
    }

    void Add(const std::string& nom, float x, float y, const Image* image = nullptr) {
        Object o = evtest::MakeObject(nom, x, y);
        o.animations.assign(1, Animation(0));
        o.animations[0].sprites[0][0] = Sprite(image ? image : &solid);
        scene.objects.push_back(o);
    }

    bool Evaluate(const C& c, std::vector<int>* selection) {
        scene.events = {evtest::MakeEvent("AND", {c}, {})};
        CompileEvents(scene);
        return FindCondition(c.name)->fn(ctx, selection, 0, 0);
    }

    Image solid;
    SceneIG scene;
    EventContext ctx;
};

TEST_F(SpriteConditions, CollisionListsHoldEachPair) {
    using V = std::vector<int>;
    const struct {
        C condition;
        V before, after;
        bool value;
    } cases[] = {
        // Each colliding pair, first then second, after the earlier selection.
        {C{"Collision", {"a", "b"}}, V{3}, V{3, 0, 1}, true},
        // Negated: the objects not of the first name, then those not of the second, then each pair that
        // does not collide.
        {C{"Collision", {"a", "b"}, false, true}, V{}, V{1, 2, 3, 4, 0, 3, 0, 2, 0, 4}, true},
        // Equal names: every pair of distinct objects, in both orders; no object collides with itself.
        {C{"Collision", {"b", "b"}}, V{}, V{1, 4, 4, 1}, true},
        {C{"Collision", {"a", "a"}}, V{}, V{}, false},
        {C{"Collision", {"a", "a"}, false, true}, V{}, V{1, 2, 3, 4, 1, 2, 3, 4, 0, 0}, true},
        // Local: the members not of the first name, then those not of the second, then the pairs.
        {C{"Collision", {"a", "b"}, true}, V{3, 0, 1}, V{3, 1, 3, 0, 0, 1}, true},
        {C{"Collision", {"a", "b"}, true}, V{}, V{}, false},
        {C{"Collision", {"a", "z"}}, V{2}, V{2}, false},
    };
    for (const auto& c : cases) {
        V selection = c.before;
        EXPECT_EQ(Evaluate(c.condition, &selection), c.value) << c.condition.params[0] << c.condition.params[1];
        EXPECT_EQ(selection, c.after) << c.condition.params[0] << " " << c.condition.params[1]
                                      << (c.condition.loc ? " loc" : "") << (c.condition.negated ? " neg" : "");
    }
}

TEST_F(SpriteConditions, MouseOverVisiblePixelsOnly) {
    Image holed;
    holed.Create(4, 4, Color(255, 0, 0, 255));
    holed.SetPixel(1, 1, Color(255, 0, 0, 0));
    scene.objects.clear();
    Add("m", 10, 10, &holed);
    scene.data.vueX = 4;
    scene.data.vueY = -2;
    const struct {
        int mouseX, mouseY; // window pixels; the view adds (4, -2)
        bool over;
    } cases[] = {
        {6, 14, false},  // on the left edge
        {8, 12, false},  // on the top edge
        {8, 14, true},   // inside
        {7, 13, false},  // over the transparent pixel (1, 1)
        {9, 15, true},   // last pixel
        {10, 15, false}, // just right of it
        {9, 16, false},  // just below it
    };
    for (const auto& c : cases) {
        scene.data.sourisX = c.mouseX;
        scene.data.sourisY = c.mouseY;
        std::vector<int> selection;
        EXPECT_EQ(Evaluate(C{"SourisSurObjet", {"m"}}, &selection), c.over) << c.mouseX << "," << c.mouseY;
        EXPECT_EQ(selection, c.over ? std::vector<int>{0} : std::vector<int>{});
    }
}

} // namespace
