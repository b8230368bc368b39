// The player's command line: options read, --help and --version without a display, errors with status 2.
#include <gtest/gtest.h>

#include <string>
#include <tuple>
#include <vector>

#include "run/PlayerOptions.h"
#include "support/Process.h"

namespace {

// Runs the parser in-process on a made-up command line. The two settings that come from the
// environment are passed as plain parameters, null by default, so a test can vary them without
// touching the process's own environment. Only the last test starts the real binary, to check its
// exit status and its two output streams.
PlayerCommand Parse(std::vector<const char*> args, const char* keysEnv = nullptr,
                    const char* errorWindowEnv = nullptr) {
    // The program name takes the argv[0] slot, so Parse({"--scale", "3"}) hands over three
    // arguments. The vector is a copy, so the caller's list keeps its option at args[0] for
    // failure messages.
    args.insert(args.begin(), "ludovant");
    return ParsePlayerCommand(static_cast<int>(args.size()), args.data(), keysEnv, errorWindowEnv);
}

TEST(PlayerOptions, NoArgumentsPlaysAsAlways) {
    const PlayerCommand c = Parse({});
    EXPECT_TRUE(c.play);
    EXPECT_FALSE(c.presentation.fullscreen);
    EXPECT_EQ(c.presentation.scale, 1u);
    EXPECT_FALSE(c.presentation.integerScale);
    EXPECT_TRUE(c.presentation.playerKeys);
}

TEST(PlayerOptions, PresentationOptionsAndTheKeysSetting) {
    PlayerCommand c = Parse({"--fullscreen", "--scale", "3"});
    ASSERT_TRUE(c.play) << c.error;
    EXPECT_TRUE(c.presentation.fullscreen);
    EXPECT_EQ(c.presentation.scale, 3u);
    EXPECT_TRUE(c.presentation.integerScale) << "--scale keeps whole factors";
    // Both spellings of a value are covered, "--scale 3" and "--scale=16". 16 is the largest
    // factor accepted, as 17 is among the refused ones below.
    c = Parse({"--scale=16", "--pixel-perfect"});
    EXPECT_EQ(c.presentation.scale, 16u);
    c = Parse({"--pixel-perfect"});
    EXPECT_TRUE(c.presentation.integerScale);
    EXPECT_EQ(c.presentation.scale, 1u);
    EXPECT_FALSE(Parse({"--no-player-keys"}).presentation.playerKeys);
    for (const char* off : {"0", "off", "no", "false"})
        EXPECT_FALSE(Parse({}, off).presentation.playerKeys) << off;
    // An empty value counts as on, the same as no value at all.
    for (const char* on : {"1", "on", "", "true"})
        EXPECT_TRUE(Parse({}, on).presentation.playerKeys) << on;
    // The window that says why there is no game: shown unless turned off, by the option or the variable.
    EXPECT_TRUE(Parse({}).errorWindow);
    EXPECT_FALSE(Parse({"--no-error-window"}).errorWindow);
    for (const char* off : {"0", "off", "no", "false"})
        EXPECT_FALSE(Parse({}, nullptr, off).errorWindow) << off;
    EXPECT_TRUE(Parse({}, nullptr, "1").errorWindow);
}

TEST(PlayerOptions, BadArgumentsAreOneLineAndStatusTwo) {
    // 0 and 17 sit just outside the accepted range of 1 to 16, and "2x" starts with a valid number
    // but has a character left over. The last two rows hold options that are valid alone but
    // refused together.
    const std::vector<std::vector<const char*>> bad = {
        {"--bogus"},       {"a.elv", "b.elv"}, {"--scale"},  {"--scale", "0"}, {"--scale", "17"},
        {"--scale", "2x"}, {"--scale=-1"}, {"--scale="}, {"-fullscreen"},
        {"--continue", "--record", "r.txt"}, {"--continue", "--replay", "r.txt"},
    };
    for (const auto& args : bad) {
        const PlayerCommand c = Parse(args);
        EXPECT_FALSE(c.play) << args[0];
        EXPECT_EQ(c.exitStatus, 2) << args[0];
        EXPECT_TRUE(c.output.empty());
        // This has to stop the test: on an empty string, find gives npos and size() - 1 wraps to
        // the same value, so the one-line check below would pass.
        ASSERT_FALSE(c.error.empty());
        // Searching backwards from position 0 can match only at the start, which makes this a
        // prefix test.
        EXPECT_EQ(c.error.rfind("ludovant: ", 0), 0u) << c.error;
        EXPECT_EQ(c.error.find('\n'), c.error.size() - 1) << "one line: " << c.error;
    }
    EXPECT_NE(Parse({"--bogus"}).error.find("'--bogus'"), std::string::npos);
    // Each row has one bad value and one good one, so the error must name the variable actually at
    // fault.
    for (const auto& [keys, window, named] :
         {std::tuple{"maybe", "1", "LUDOVANT_PLAYER_KEYS"}, std::tuple{"1", "sometimes", "LUDOVANT_ERROR_WINDOW"}}) {
        const PlayerCommand env = Parse({}, keys, window);
        EXPECT_EQ(env.exitStatus, 2);
        EXPECT_NE(env.error.find(named), std::string::npos) << env.error;
    }
}

// The real binary, with no display at all: help and version need none, and nothing else is tried.
TEST(PlayerOptions, HelpAndVersionWithoutADisplay) {
    const std::string dir = MakeTempDir();
    const std::map<std::string, std::string> noDisplay = {{"DISPLAY", ""}, {"WAYLAND_DISPLAY", ""}};
    const ProcessResult help = RunProcess({LUDOVANT_PLAYER, "--help"}, dir, noDisplay, 30);
    EXPECT_EQ(help.status, 0) << help.err;
    EXPECT_TRUE(help.err.empty()) << help.err;
    for (const char* word : {"Usage: ludovant", "--fullscreen", "--scale N", "--pixel-perfect", "--no-player-keys",
                             "F11", "Alt+Enter", "F12", "Escape", "LUDOVANT_PASSPHRASE", "LUDOVANT_DEV_GAME",
                             "LUDOVANT_PLAYER_KEYS", "LUDOVANT_ERROR_WINDOW", "--no-error-window", "--version"})
        EXPECT_NE(help.out.find(word), std::string::npos) << word;
    EXPECT_EQ(RunProcess({LUDOVANT_PLAYER, "-h"}, dir, noDisplay, 30).out, help.out);

    const ProcessResult version = RunProcess({LUDOVANT_PLAYER, "--version"}, dir, noDisplay, 30);
    EXPECT_EQ(version.status, 0);
    EXPECT_EQ(version.out.rfind("ludovant 1.", 0), 0u) << version.out;
    EXPECT_EQ(version.out.find('\n'), version.out.size() - 1);

    const ProcessResult bad = RunProcess({LUDOVANT_PLAYER, "--fulscreen"}, dir, noDisplay, 30);
    EXPECT_EQ(bad.status, 2);
    EXPECT_TRUE(bad.out.empty()) << "no banner, no log: nothing was started";
    // Comparing the whole text also proves that nothing else, such as a complaint about the
    // display, reached the error stream.
    EXPECT_EQ(bad.err, "ludovant: unknown option '--fulscreen' (see ludovant --help)\n");
}

} // namespace
