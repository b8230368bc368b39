// The inspector's overlay: every variable listed (wrapped to the window, never cut), and boxes only inside the
// picture, so a full screen's black bars stay black.
#include <gtest/gtest.h>

#include "model/Game.h"
#include "platform/Overlay.h"
#include "run/FrameLoop.h"
#include "run/Inspector.h"
#include "scene/SceneIG.h"
#include "support/Objects.h"

namespace {

TEST(Inspector, ListsEveryVariableAndBoxesOnlyWhatIsInThePicture) {
    Image image;
    image.Create(10, 10, Color(255, 0, 0, 255));
    Game game;
    SceneIG scene;
    // Thirty variables make a list long enough that a limit on how many are shown, or a shortened
    // line, would be noticed by the checks on v29 and on the ellipsis below.
    for (int i = 0; i < 30; ++i) {
        scene.variables.noms.push_back("v" + std::to_string(i));
        scene.variables.valeurs.push_back(i);
    }
    // Each object is the 10 x 10 image put at x, y, and `box` is what remains of it after clipping
    // to the 100 x 100 view. The one at -5, 95 spans -5 to 5 and 95 to 105, which leaves 0 to 5
    // and 95 to 100.
    const struct {
        float x, y;
        bool boxed;
        FloatRect box;
    } objects[] = {
        {20, 20, true, {20, 20, 30, 30}}, // inside
        {-5, 95, true, {0, 95, 5, 100}},  // across two edges: the part inside
        {-10, 40, false, {}},             // just left of the picture: its right edge touches 0
        {150, 40, false, {}},             // right of it
        {40, -200, false, {}},            // far above
    };
    for (const auto& o : objects)
        scene.objects.push_back(ShowingImage(image, o.x, o.y));
    const View view(FloatRect{0, 0, 100, 100});
    Inspector inspector;
    // The mouse at 22, 22 falls within the first object only, which covers 20 to 30 both ways.
    inspector.Build(PlaySnapshot{game, scene, view, 0, 1, false}, 22, 22);
    const Overlay& overlay = inspector.Current();

    // Expected boxes keep the order in which the objects joined the scene, since the comparison
    // goes index by index.
    std::vector<FloatRect> expected;
    for (const auto& o : objects)
        if (o.boxed)
            expected.push_back(o.box);
    // This has to stop the test on a mismatch, because the loop after it indexes the overlay's
    // boxes by the expected count.
    ASSERT_EQ(overlay.boxes.size(), expected.size());
    for (size_t i = 0; i < expected.size(); ++i) {
        EXPECT_EQ(overlay.boxes[i].rect.left, expected[i].left) << i;
        EXPECT_EQ(overlay.boxes[i].rect.top, expected[i].top) << i;
        EXPECT_EQ(overlay.boxes[i].rect.right, expected[i].right) << i;
        EXPECT_EQ(overlay.boxes[i].rect.bottom, expected[i].bottom) << i;
    }
    EXPECT_EQ(overlay.boxes[0].color, Color(80, 220, 255, 255)); // under the mouse

    std::string variables;
    // The whole list must sit in a single line here, as wrapping is left to the placement step.
    // With no such line the string stays empty and the searches for v0 and v29 fail.
    for (const std::string& line : overlay.lines)
        if (line.rfind("variables: ", 0) == 0)
            variables = line;
    EXPECT_NE(variables.find("v0 = 0"), std::string::npos);
    EXPECT_NE(variables.find("v29 = 29"), std::string::npos);
    EXPECT_EQ(variables.find("…"), std::string::npos);
}

TEST(Inspector, LongLinesWrapAtTheGapsBetweenItems) {
    const auto chars = [](const std::string& s) { return static_cast<float>(s.size()); };
    // With one unit per character, "variables: a = 1  bb = 2" is exactly 24 wide and still fits,
    // so the limit is inclusive. A continuation line keeps the two-space gap at its start, and the
    // 27-character item gets its own line instead of being cut.
    const std::vector<std::string> wrapped =
        WrappedLines({"short", "variables: a = 1  bb = 2  c = 3  averyveryverylongname = 4  d = 5"}, 24, chars);
    const std::vector<std::string> expected = {"short", "variables: a = 1  bb = 2", "  c = 3",
                                               "  averyveryverylongname = 4", "  d = 5"};
    EXPECT_EQ(wrapped, expected);
    for (const std::string& line : wrapped)
        EXPECT_TRUE(line.size() <= 24 || line.find("averyvery") != std::string::npos) << line;
}

// Strict comparisons let bands share an edge: one ending at 100 and one starting at 100 do not
// overlap. A band with no width or no height overlaps nothing.
bool Overlap(const FloatRect& a, const FloatRect& b) {
    const bool empty = a.left == a.right || a.top == a.bottom || b.left == b.right || b.top == b.bottom;
    return !empty && a.left < b.right && b.left < a.right && a.top < b.bottom && b.top < a.bottom;
}

// A small game's window gets smaller texts and the panels side by side only where they fit: no band covers
// another, none leaves the window's width, and every item is still there.
TEST(Inspector, PanelsNeverCoverEachOtherWhateverTheWindow) {
    Overlay overlay;
    std::string variables = "variables:";
    // The twelve items come to 178 characters even without their gaps, about 1388 units at size
    // 13, so the list has to wrap even in the 1280-wide window.
    for (int i = 0; i < 12; ++i)
        variables += std::string(kOverlayGap) + "variable" + std::to_string(i) + " = " + std::to_string(i * 7);
    overlay.lines = {"60 fps   frame 16.7 ms   frame 225", "scene 0 \"Play\"   1 objects   view 0, 0", variables,
                     "events run: 2"};
    overlay.hovered = {"Ball   plan 0", "x 150   y 110   48 x 48", "anim 0   direc 0   image 0   opacity 255",
                       "variables: vies = 3  points = 1200  vitesse = 2.5"};
    overlay.frameSeconds = {0.016f, 0.017f};
    // About the width DejaVu Sans gives a character at that size.
    const auto width = [](const std::string& s, unsigned size) { return 0.6f * size * static_cast<float>(s.size()); };
    const struct {
        float w, h;
        unsigned textSize;
    } windows[] = {{320, 240, 10}, {400, 300, 10}, {640, 480, 13}, {1280, 720, 13}};
    for (const auto& win : windows) {
        const OverlayPlacement p = PlaceOverlay(overlay, win.w, win.h, width);
        const std::string where = std::to_string(int(win.w)) + "x" + std::to_string(int(win.h));
        EXPECT_EQ(p.textSize, win.textSize) << where;
        const FloatRect bands[] = {p.linesBand, p.graphBand, p.hoveredBand};
        for (size_t i = 0; i < 3; ++i) {
            EXPECT_GE(bands[i].left, 0) << where << " band " << i;
            EXPECT_LE(bands[i].right, win.w) << where << " band " << i;
            for (size_t j = i + 1; j < 3; ++j)
                EXPECT_FALSE(Overlap(bands[i], bands[j])) << where << " bands " << i << " and " << j;
        }
        // An empty band would pass the overlap checks above, so the graph must be shown to have
        // kept some height.
        EXPECT_GT(p.graphBand.bottom - p.graphBand.top, 0) << where;
        // Rejoining the lines with the gap makes the search independent of where they wrapped,
        // while an item split in its middle would still be missed.
        std::string shown;
        for (const std::string& line : p.lines)
            shown += line + kOverlayGap;
        for (int i = 0; i < 12; ++i)
            EXPECT_NE(shown.find("variable" + std::to_string(i) + " = " + std::to_string(i * 7)), std::string::npos)
                << where;
        // Wrapping may add lines to the hovered panel, hence at least as many as given, not an
        // equal number.
        EXPECT_GE(p.hovered.size(), overlay.hovered.size()) << where;
    }
}

} // namespace
