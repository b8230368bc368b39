// Gamepads: the keys a scene's buttons press by default, the controls file's overrides, and a pad's keys held
// beside the keyboard's under the rule that no press is lost.
#include <gtest/gtest.h>

#include "platform/Gamepad.h"
#include "platform/Keys.h"

namespace {

std::vector<int> Codes(std::initializer_list<const char*> names) {
    std::vector<int> codes;
    for (const char* n : names)
        codes.push_back(KeyFromName(n));
    return codes;
}

TEST(Gamepad, DefaultMappingFollowsTheKeysTheSceneReads) {
    const struct {
        std::initializer_list<const char*> keys;
        const char* described;
    } cases[] = {
        // The demo's game scene: arrows, Space, Escape.
        {{"Left", "Right", "Space", "Escape"}, "A: Space  Start: Escape  DPadLeft: Left  DPadRight: Right"},
        // Return takes Start, so Escape goes to Back; Space first among the faces, then the key table's order.
        {{"z", "Return", "Up", "a", "Escape", "Space"},
         "A: Space  B: a  X: z  Back: Escape  Start: Return  DPadUp: Up"},
        // Seven other keys: the seventh has no button.
        {{"g", "f", "e", "d", "c", "b", "a"}, "A: a  B: b  X: c  Y: d  LB: e  RB: f"},
        {{}, "none"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(DescribePadMapping(DefaultPadMapping(Codes(c.keys))), c.described);
}

TEST(Gamepad, PadKeysAreHeldBesideTheKeyboardAndNoPressIsLost) {
    const PadMapping m = DefaultPadMapping(Codes({"Left", "Right", "Up", "Down", "Space"}));
    std::array<PadState, kMostPads> pads{};
    InputState input;
    const int right = KeyFromName("Right"), left = KeyFromName("Left"), space = KeyFromName("Space");

    pads[3].x = 0.8f; // a pad that is not connected does nothing
    ApplyPads(pads, m, input);
    EXPECT_FALSE(input.IsKeyDown(right));
    pads[3].connected = true;
    ApplyPads(pads, m, input);
    EXPECT_TRUE(input.IsKeyHeld(right));
    pads[3].x = 0.4f; // under the threshold
    ApplyPads(pads, m, input);
    EXPECT_FALSE(input.IsKeyHeld(right));

    // The keyboard holds Left; the d-pad presses and releases it: the keyboard's hold stays.
    input.SetKey(left, true);
    pads[3].buttons[static_cast<size_t>(PadButton::DPadLeft)] = true;
    ApplyPads(pads, m, input);
    pads[3].buttons[static_cast<size_t>(PadButton::DPadLeft)] = false;
    ApplyPads(pads, m, input);
    EXPECT_TRUE(input.IsKeyHeld(left));

    // A press and a release within one frame: down in that frame, up from the next.
    input.BeginFrame();
    pads[0].connected = true;
    pads[0].buttons[static_cast<size_t>(PadButton::A)] = true;
    ApplyPads(pads, m, input);
    pads[0].buttons[static_cast<size_t>(PadButton::A)] = false;
    ApplyPads(pads, m, input);
    EXPECT_TRUE(input.IsKeyDown(space));
    EXPECT_FALSE(input.IsKeyHeld(space));
    input.BeginFrame();
    EXPECT_FALSE(input.IsKeyDown(space));
}

TEST(Gamepad, TheControlsFileOverridesPerSceneAndNamesItsBadLines) {
    const ControlsFile file = ParseControlsFile("# controls\n"
                                                "pad X Space          # X jumps too\n"
                                                "touch Space \"Sauter # haut\" left\n"
                                                "scene Jeu   # the game scene\n"
                                                "pad A none\n"
                                                "pad Start Return\n"
                                                "touch Left Gauche\n"
                                                "pad Q Space\n"
                                                "pad A Spacebar\n"
                                                "touch Space \"unclosed\n"
                                                "scene *\n"
                                                "jump\n"
                                                "scene Levle\n"
                                                "pad X Return\n");
    const std::vector<std::string> errors = {
        "ligne 8 : \"Q\" n'est pas un bouton de manette (A B X Y LB RB Back Start LStick RStick DPadUp DPadDown "
        "DPadLeft DPadRight)",
        "ligne 9 : \"Spacebar\" n'est pas un nom de touche (a à z, Left, Return, Space...) ni none",
        "ligne 10 : il manque le guillemet qui ferme un libellé",
        "ligne 12 : attendu : pad BOUTON TOUCHE, touch TOUCHE \"LIBELLÉ\" left|right, ou scene NOM"};
    EXPECT_EQ(file.errors, errors);
    EXPECT_EQ(file.UnknownScenes({"Titre", "Jeu", "Fin"}), std::vector<std::string>{"Levle"});

    const std::vector<int> keys = Codes({"Space", "Escape"});
    EXPECT_EQ(DescribePadMapping(file.MappingFor("Titre", keys)), "A: Space  X: Space  Start: Escape");
    EXPECT_EQ(DescribePadMapping(file.MappingFor("Jeu", keys)), "X: Space  Start: Return");

    std::vector<TouchControl> touch;
    ASSERT_TRUE(file.TouchFor("Titre", keys, touch));
    ASSERT_EQ(touch.size(), 1u);
    EXPECT_EQ(touch[0].label, "Sauter # haut"); // a '#' inside quotes is the label's
    EXPECT_FALSE(touch[0].right);
    ASSERT_TRUE(file.TouchFor("Jeu", keys, touch)); // its own lines replace the whole game's
    ASSERT_EQ(touch.size(), 1u);
    EXPECT_EQ(touch[0].key, KeyFromName("Left"));
    EXPECT_FALSE(touch[0].right); // an arrow goes to the pad, at the left, unless its line says otherwise
    // The whole game's lines serve the scenes that test their keys: one that tests none keeps its own defaults.
    EXPECT_FALSE(file.TouchFor("Fin", Codes({"Return", "Escape"}), touch));
    EXPECT_FALSE(ParseControlsFile("pad A Space\n").TouchFor("Jeu", keys, touch));
}

} // namespace
