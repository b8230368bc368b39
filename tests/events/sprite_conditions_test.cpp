// Conditions that look at sprites: collisions between objects of two names (the lists they build pair by
// pair) and the mouse over an object's visible pixels.
#include <gtest/gtest.h>

#include <limits>

#include "events/EventProgram.h"
#include "events/EventTables.h"
#include "events/EventTestSupport.h"
#include "motion/Collisions.h"
#include "platform/Image.h"
#include "scene/SceneIG.h"
#include "support/CompiledCalls.h"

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
        o.animations.Edit()[0].sprites[0][0] = Sprite(image ? image : &solid);
        scene.objects.push_back(o);
    }

    bool Evaluate(const C& c, std::vector<int>* selection) {
        scene.events = {evtest::MakeEvent("AND", {c}, {})};
        return testsupport::RunCondition(ctx, selection);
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

TEST_F(SpriteConditions, CollisionsInACrowdAreThePairsTheTestFindsInOrder) {
    // Enough objects for the pairs to be sought near each object rather than all tried: every pair the
    // collision test accepts must come out, in the order of the first objects, then of the second ones.
    Image holed;
    holed.Create(9, 23, Color(255, 255, 255, 255));
    for (unsigned y = 0; y < 23; ++y)
        holed.SetPixel(y % 9, y, Color(0, 0, 0, 0));
    scene.objects.clear();
    unsigned seed = 7;
    auto next = [&seed](unsigned n) {
        seed = seed * 1103515245u + 12345u;
        return static_cast<float>(((seed >> 8) & 0xFFFF) % n);
    };
    for (int i = 0; i < 90; ++i)
        Add(i % 3 == 0 ? "a" : "b", next(160) - 20 + next(8) / 8, next(120) + next(4) / 4, i % 4 ? &solid : &holed);
    const float nan = std::numeric_limits<float>::quiet_NaN();
    scene.objects[5].x = nan;
    scene.objects[6].y = std::numeric_limits<float>::infinity();
    scene.objects[7].x = 3e9f; // far away, with another one there
    scene.objects[9].x = 3e9f + 8;
    scene.objects[9].y = scene.objects[7].y;
    scene.objects[11].x = -5e8f;
    using V = std::vector<int>;
    auto expected = [this](const char* first, const char* second, const V& among) {
        V pairs;
        for (int a : among)
            for (int b : among)
                if (scene.objects[a].nom == first && scene.objects[b].nom == second && a != b &&
                    CheckCollision(&scene.objects[a], &scene.objects[b])) {
                    pairs.push_back(a);
                    pairs.push_back(b);
                }
        return pairs;
    };
    V all, some;
    for (int i = 0; i < 90; ++i) {
        all.push_back(i);
        if (i % 5 != 2)
            some.push_back(89 - i); // a selection in another order
    }
    const struct {
        const char *first, *second;
        bool loc;
    } cases[] = {{"a", "b", false}, {"b", "a", false}, {"b", "b", false}, {"b", "a", true}};
    for (const auto& c : cases) {
        V selection = c.loc ? some : V{};
        const V pairs = expected(c.first, c.second, c.loc ? some : all);
        EXPECT_GT(pairs.size(), 20u); // the crowd does collide
        V want;
        if (c.loc) { // the selected objects not of the first name, then those not of the second, then the pairs
            for (int i : some)
                if (scene.objects[i].nom != c.first)
                    want.push_back(i);
            for (int i : some)
                if (scene.objects[i].nom != c.second)
                    want.push_back(i);
        }
        want.insert(want.end(), pairs.begin(), pairs.end());
        EXPECT_TRUE(Evaluate(C{"Collision", {c.first, c.second}, c.loc}, &selection));
        EXPECT_EQ(selection, want) << c.first << " " << c.second << (c.loc ? " loc" : "");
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
