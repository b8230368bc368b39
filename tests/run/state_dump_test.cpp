// The state dump of headless runs: its shape, number forms and text escapes.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "model/Game.h"
#include "platform/Text.h"
#include "platform/View.h"
#include "run/StateDump.h"
#include "scene/SceneIG.h"

namespace {

TEST(StateDump, WritesTheSceneAsJson) {
    Game game;
    SceneIG scene;
    Object o;
    o.nom = "H\xE9ros\"";
    o.x = 12.5f;
    // JSON has no number for infinity, so the dump writes the string "inf".
    o.y = std::numeric_limits<float>::infinity();
    o.plan = -3;
    // The largest 32-bit unsigned value; written as signed it would show as -1.
    o.direc = 4294967295u;
    o.opacity = 128;
    o.invisible = true;
    // Names may repeat, which is why variables are dumped as a list of pairs: both entries named v
    // appear, in order.
    o.variables.noms = {"v", "v"};
    // 0.1f must read 0.1, without the digits a conversion to double would show, and -2 gets no
    // decimal point.
    o.variables.valeurs = {0.1f, -2};
    scene.objects.push_back(o);
    scene.variables.noms = {"score"};
    scene.variables.valeurs = {40};
    scene.timerNames = {"t"};
    Text t;
    t.str = "Score : 4";
    t.x = 10;
    t.y = 8;
    t.size = 24;
    t.color = Color(255, 120, 0);
    // Only the left and top edges reach the dump, as x and y.
    View view(FloatRect{100.5f, -20, 740.5f, 460});

    const std::string json =
        StateDumpJson(PlaySnapshot{game, scene, view, 1, 42, true}, std::vector<Text>{t});
    // Compared as one string, so key order, spacing and the last newline are all fixed.
    EXPECT_EQ(json, "{\n"
                    "  \"frame\": 42,\n"
                    "  \"scene\": 1,\n"
                    "  \"quit\": true,\n"
                    "  \"objects\": [\n"
                    "    {\"nom\": \"H\\u00E9ros\\\"\", \"x\": 12.5, \"y\": \"inf\", \"plan\": -3, \"anim\": 0, "
                    "\"direc\": 4294967295, \"sprite\": 0, \"opacity\": 128, \"invisible\": true, "
                    "\"variables\": [[\"v\", 0.1], [\"v\", -2]]}\n"
                    "  ],\n"
                    "  \"variables\": [[\"score\", 40]],\n"
                    "  \"timers\": [\"t\"],\n"
                    "  \"texts\": [\n"
                    "    {\"text\": \"Score : 4\", \"x\": 10, \"y\": 8, \"size\": 24, \"color\": [255, 120, 0]}\n"
                    "  ],\n"
                    "  \"view\": {\"x\": 100.5, \"y\": -20}\n"
                    "}\n");
}

} // namespace
