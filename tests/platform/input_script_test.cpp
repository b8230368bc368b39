// Input scripts of headless runs: the accepted forms and the errors that name their line.
#include <gtest/gtest.h>

#include "platform/InputScript.h"
#include "platform/Keys.h"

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

} // namespace
