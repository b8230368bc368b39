// Input scripts of headless runs: the accepted forms, the errors that name their line, and how a script's
// presses reach the game frame by frame. The key table and the desktop's key codes.
#include <gtest/gtest.h>

#include <set>

#include "platform/Input.h"
#include "platform/InputScript.h"
#include "platform/Keys.h"
#include "platform/ScriptedFrames.h"
#include "platform/sfml/SfmlKeys.h"

namespace {

TEST(InputScript, ReadsEveryVerbAndKeepsTheOrderWithinAFrame) {
    std::vector<ScriptEvent> events;
    std::string error;
    ASSERT_TRUE(ParseInputScript("# a comment\n\n"
                                 "40 key up Left\n"
                                 "12 key down Left\r\n"
                                 "5 mouse move 320 -20\n"
                                 "5 mouse down Left\n"
                                 "  7   mouse up   XButton2  \n"
                                 "90 close\n",
                                 events, error))
        << error;
    ASSERT_EQ(events.size(), 6u);
    EXPECT_EQ(events[0].frame, 5);
    EXPECT_EQ(events[0].kind, ScriptEvent::MouseMove);
    EXPECT_EQ(events[0].x, 320);
    EXPECT_EQ(events[0].y, -20);
    EXPECT_EQ(events[1].kind, ScriptEvent::MouseDown);
    EXPECT_EQ(events[1].code, MouseButtonFromName("Left"));
    EXPECT_EQ(events[2].kind, ScriptEvent::MouseUp);
    EXPECT_EQ(events[3].frame, 12);
    EXPECT_EQ(events[3].kind, ScriptEvent::KeyDown);
    EXPECT_EQ(events[3].code, KeyFromName("Left"));
    EXPECT_EQ(events[4].kind, ScriptEvent::KeyUp);
    EXPECT_EQ(events[5].kind, ScriptEvent::Close);

    // A byte-order mark before the first line (some editors save one) is no part of it.
    std::vector<ScriptEvent> marked;
    ASSERT_TRUE(ParseInputScript("\xEF\xBB\xBF"
                                 "3 close\n",
                                 marked, error))
        << error;
    ASSERT_EQ(marked.size(), 1u);
    EXPECT_EQ(marked[0].frame, 3);
}

TEST(InputScript, ABadLineIsAnErrorNamingItsNumber) {
    const std::pair<const char*, const char*> cases[] = {
        {"1 key down Left\nx key down a\n", "line 2:"},
        {"0 close\n", "line 1:"},
        {"3 key down A\n", "unknown key name 'A'"},
        {"3 key down Count\n", "unknown key name 'Count'"},
        {"10 key down right\n", "unknown key name 'right': did you mean 'Right'?"},
        {"10 key down Spcae\n", "did you mean 'Space'?"},
        {"10 key down A\n", "did you mean 'a'?"},
        {"3 key press a\n", "line 1:"},
        {"3 mouse down Wheel\n", "unknown mouse button 'Wheel'"},
        {"3 mouse move 1\n", "line 1:"},
        {"3 jump\n", "unknown verb 'jump'"},
        {"3 close now\n", "line 1:"},
        {"\n\n4\n", "line 3:"},
    };
    for (const auto& [text, expected] : cases) {
        std::vector<ScriptEvent> events;
        std::string error;
        EXPECT_FALSE(ParseInputScript(text, events, error)) << text;
        EXPECT_NE(error.find(expected), std::string::npos) << text << " gave: " << error;
    }
}

TEST(Keys, GameNamesMapToKeysExactly) {
    EXPECT_GE(KeyFromName("a"), 0);
    EXPECT_EQ(KeyFromName("A"), -1);
    EXPECT_EQ(KeyFromName("Count"), -1);
    EXPECT_NE(KeyFromName("Return"), -1);
    EXPECT_NE(KeyFromName("Back"), -1);
    EXPECT_NE(KeyFromName("F15"), -1);
    EXPECT_NE(KeyFromName("Numpad9"), -1);
    EXPECT_EQ(KeyFromName("Enter"), -1); // the game's name is "Return"
    EXPECT_NE(KeyFromName("Num0"), KeyFromName("Numpad0"));
    EXPECT_EQ(MouseButtonFromName("left"), -1);
}

// Frame by frame, whether Space and the left button are down for the game ('K' key, 'B' button, '-' neither).
std::string DownFrames(const std::string& script, int frames) {
    std::vector<ScriptEvent> events;
    std::string error;
    EXPECT_TRUE(ParseInputScript(script, events, error)) << error;
    ScriptedFrames scripted(events, 1.0 / 60);
    InputState input;
    std::string seen;
    for (int frame = 1; frame <= frames; ++frame) {
        scripted.Drain(input);
        const bool key = input.IsKeyDown(KeyFromName("Space"));
        const bool button = input.IsMouseButtonDown(MouseButtonFromName("Left"));
        seen += key && button ? '*' : key ? 'K' : button ? 'B' : '-';
    }
    return seen;
}

TEST(InputScript, APressShorterThanAFrameIsSeenInThatFrameOnly) {
    const std::pair<const char*, const char*> cases[] = {
        // held across frames: down from its press to the frame before its release
        {"2 key down Space\n5 key up Space\n", "-KKK----"},
        // down and up in one frame: seen in that frame, released in the next
        {"2 key down Space\n2 key up Space\n", "-K------"},
        {"2 mouse down Left\n2 mouse up Left\n", "-B------"},
        // up and down again in one frame: it stays down
        {"2 key down Space\n4 key up Space\n4 key down Space\n6 key up Space\n", "-KKKK---"},
        // released, pressed and released in one frame: one more frame down, then up
        {"2 key down Space\n4 key up Space\n4 key down Space\n4 key up Space\n", "-KKK----"},
        // two taps in two frames are two presses; a key and a button tapped together
        {"2 key down Space\n2 key up Space\n3 key down Space\n3 key up Space\n", "-KK-----"},
        {"6 key down Space\n6 mouse down Left\n6 key up Space\n6 mouse up Left\n", "-----*--"},
    };
    for (const auto& [script, expected] : cases)
        EXPECT_EQ(DownFrames(script, 8), expected) << script;
}

TEST(InputState, LosingTheFocusReleasesWhatIsHeldButKeepsThisFramesPresses) {
    InputState input;
    const int a = KeyFromName("a"), b = KeyFromName("b");
    input.SetKey(a, true);
    input.BeginFrame();
    input.SetKey(b, true);
    input.ReleaseAll();
    EXPECT_FALSE(input.IsKeyDown(a)) << "held from an earlier frame: released";
    EXPECT_TRUE(input.IsKeyDown(b)) << "pressed in this frame: still seen once";
    EXPECT_FALSE(input.IsKeyHeld(b));
    input.BeginFrame();
    EXPECT_FALSE(input.IsKeyDown(b));
}

TEST(Keys, EveryKeyHasOneNameAndOneDesktopCode) {
    std::set<std::string_view> names;
    std::set<int> native;
    for (int key = 0; key < InputState::kKeyCount; ++key) {
        const std::string_view name = KeyName(key);
        EXPECT_EQ(KeyFromName(name), key) << name;
        names.insert(name);
        const sf::Keyboard::Key sfml = SfmlKey(key);
        EXPECT_NE(sfml, sf::Keyboard::Unknown) << name;
        EXPECT_EQ(KeyFromSfml(sfml), key) << name;
        native.insert(sfml);
    }
    EXPECT_EQ(names.size(), 87u);
    EXPECT_EQ(native.size(), 87u);
    EXPECT_EQ(KeyName(87), "");
    EXPECT_EQ(KeyFromSfml(sf::Keyboard::Unknown), -1);
    EXPECT_EQ(KeyFromSfml(sf::Keyboard::Menu), -1) << "a key games cannot name";
    EXPECT_EQ(SfmlKey(KeyFromName("Return")), sf::Keyboard::Enter);
    EXPECT_EQ(SfmlKey(KeyFromName("Back")), sf::Keyboard::BackSpace);
    for (const char* button : {"Left", "Right", "Middle", "XButton1", "XButton2"})
        EXPECT_EQ(ButtonFromSfml(SfmlButton(MouseButtonFromName(button))), MouseButtonFromName(button)) << button;
}

} // namespace
