// A gamepad plays a game as the keys its mapping names: the d-pad, the stick and a button the controls file gives
// a key each move the demo's hero exactly as the Right key does, in the same frames; a recording of pad input
// replays.
#include <gtest/gtest.h>

#include <filesystem>

#include "support/Process.h"

namespace fs = std::filesystem;

namespace {

const std::map<std::string, std::string> kEnv = {{"ALSOFT_DRIVERS", "null"}, {"DISPLAY", ""}};
const std::string kStart = "5 mouse move 320 290\n10 mouse down Left\n14 mouse up Left\n";

struct Played {
    ProcessResult run;
    std::string dump;
};

Played Play(const std::string& script, const std::string& controls = "", std::vector<std::string> more = {}) {
    const std::string dir = MakeTempDir();
    fs::copy(LUDOVANT_SOURCE_DIR "/examples/demo", dir, fs::copy_options::recursive);
    if (!controls.empty())
        WriteWholeFile(dir + "/controls.txt", controls);
    WriteWholeFile(dir + "/input.txt", kStart + script);
    std::vector<std::string> argv = {
        LUDOVANT_TOOL,      "run", dir, "--no-render", "--frames", "120", "--input", dir + "/input.txt", "--dump-state",
        dir + "/state.json"};
    argv.insert(argv.end(), more.begin(), more.end());
    Played p{RunProcess(argv, dir, kEnv), ""};
    p.dump = ReadWholeFile(dir + "/state.json");
    return p;
}

TEST(GamepadRun, PadsMoveTheHeroAsTheKeyTheirMappingNames) {
    const Played keys = Play("30 key down Right\n90 key up Right\n");
    ASSERT_EQ(keys.run.status, 0) << keys.run.err;
    ASSERT_NE(keys.dump, Play("").dump) << "Right should move the hero";
    const struct {
        const char* what;
        std::string script, controls;
    } cases[] = {
        {"the d-pad", "30 pad 0 button DPadRight down\n90 pad 0 button DPadRight up\n", ""},
        {"the stick of the second pad", "30 pad 1 axis X 0.8\n90 pad 1 axis X 0.1\n", ""},
        {"a button the controls file gives Right", "30 pad 0 button A down\n90 pad 0 button A up\n",
         "# the game scene only\nscene Jeu\npad A Right\n"},
    };
    for (const auto& c : cases) {
        const Played pad = Play(c.script, c.controls);
        EXPECT_EQ(pad.run.status, 0) << c.what << ": " << pad.run.err;
        EXPECT_EQ(pad.dump, keys.dump) << c.what;
    }
    // The file's line is for the game scene only: on the title, A does nothing it did not do before.
    EXPECT_EQ(Play("8 pad 0 button A down\n9 pad 0 button A up\n30 key down Right\n90 key up Right\n",
                   "scene Jeu\npad A Right\n")
                  .dump,
              keys.dump);
}

TEST(GamepadRun, BadPadLinesAreNamedWithTheirLine) {
    const Played script = Play("30 pad 9 button A down\n");
    EXPECT_EQ(script.run.status, 2);
    EXPECT_NE(script.run.err.find("line 4: expected 'pad N ...' with N a pad number from 0 to 7"), std::string::npos)
        << script.run.err;
    const Played controls = Play("", "pad A Space\npad Turbo Space\n");
    EXPECT_EQ(controls.run.status, 0);
    EXPECT_NE(controls.run.out.find("controls.txt, ligne 2 : \"Turbo\" n'est pas un bouton de manette"),
              std::string::npos)
        << controls.run.out;
}

TEST(GamepadRun, ARecordingOfPadInputReplays) {
    const std::string dir = MakeTempDir();
    const Played recorded = Play("30 pad 0 button DPadRight down\n50 pad 0 axis Y -0.9\n90 pad 0 button DPadRight up\n",
                                 "", {"--record", dir + "/pad.rec"});
    ASSERT_EQ(recorded.run.status, 0) << recorded.run.err;
    const ProcessResult replay = RunProcess(
        {LUDOVANT_TOOL, "run", LUDOVANT_SOURCE_DIR "/examples/demo", "--no-render", "--replay", dir + "/pad.rec"}, dir,
        kEnv);
    EXPECT_EQ(replay.status, 0) << replay.out << replay.err;
    EXPECT_NE((replay.out + replay.err).find("replay matches all 120 frames"), std::string::npos)
        << replay.out << replay.err;
}

// What a maker is told of each scene's controls, and what the page is given: the defaults leave Escape off a
// touch screen unless the scene tests no other key; the controls file chooses the keys, labels and sides.
TEST(GamepadRun, EachScenesControlsAreSaidAsThePlayerUsesThem) {
    const std::string dir = MakeTempDir();
    fs::copy(LUDOVANT_SOURCE_DIR "/examples/demo", dir, fs::copy_options::recursive);
    const ProcessResult plain = RunProcess({LUDOVANT_TOOL, "controls", dir}, dir, kEnv);
    EXPECT_EQ(plain.status, 0) << plain.err;
    EXPECT_EQ(plain.out, "scene 0 \"Titre\"\n"
                         "  gamepad: Start: Escape\n"
                         "  touch:   Escape (right)\n"
                         "scene 1 \"Jeu\"\n"
                         "  gamepad: Start: Escape  DPadUp: Up  DPadDown: Down  DPadLeft: Left  DPadRight: Right\n"
                         "  touch:   Right (left)  Down (left)  Left (left)  Up (left)\n"
                         "scene 2 \"Fin\"\n"
                         "  gamepad: Back: Escape  Start: Return\n"
                         "  touch:   Return (right)\n");
    WriteWholeFile(dir + "/controls.txt",
                   "touch Return \"Rejouer\" left\nscene Jeu\ntouch Left\ntouch Right\n"
                   "touch Space \"Saut \xc3\xa9lev\xc3\xa9\"\npad A Space   # jump\npad Z Space\n"
                   "scene Levle\npad X Return\n");
    const ProcessResult chosen = RunProcess({LUDOVANT_TOOL, "controls", dir + "/gam.elv"}, dir, kEnv);
    EXPECT_EQ(chosen.status, 1) << "a line was left out";
    EXPECT_NE(chosen.out.find("controls.txt, ligne 7 : \"Z\" n'est pas un bouton de manette"), std::string::npos)
        << chosen.out;
    EXPECT_NE(chosen.out.find("controls.txt, scene Levle : le jeu n'a pas de sc\xc3\xa8ne de ce nom"),
              std::string::npos)
        << chosen.out;
    // The whole game's Return line serves the scene that tests Return; the title, which does not, keeps Escape.
    EXPECT_NE(chosen.out.find("scene 0 \"Titre\"\n  gamepad: Start: Escape\n  touch:   Escape (right)\n"),
              std::string::npos)
        << chosen.out;
    EXPECT_NE(chosen.out.find("  touch:   Return \"Rejouer\" (left)\n"), std::string::npos) << chosen.out;
    EXPECT_NE(
        chosen.out.find(
            "  gamepad: A: Space  Start: Escape  DPadUp: Up  DPadDown: Down  DPadLeft: Left  "
            "DPadRight: Right\n  touch:   Left (left)  Right (left)  Space \"Saut \xc3\xa9lev\xc3\xa9\" (right)\n"),
        std::string::npos)
        << chosen.out;
}

} // namespace
