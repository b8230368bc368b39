// Recordings: the input a game saw comes back exactly from the recording's script lines; a headless run and the
// demo played by hand in the real player (on a private Xvfb screen, with synthetic clicks and arrows, on real
// frame times) replay frame for frame; an edited recording (its input or its recorded values) is reported at its
// first differing frame, with the fields that differ; a player killed mid-game leaves a recording that replays up
// to where it got; the numbers of the file are read by one rule.
#include <gtest/gtest.h>

#include <signal.h>

#include <sstream>

#include "model/Game.h"
#include "platform/ScriptedFrames.h"
#include "platform/View.h"
#include "run/FrameLoop.h"
#include "run/Recording.h"
#include "scene/SceneIG.h"
#include "support/Process.h"
#include "support/TestDisplay.h"

namespace {

const std::string kDemo = LUDOVANT_SOURCE_DIR "/examples/demo";

// What the game sees of Space, the left button and the mouse, frame by frame.
std::string Seen(const InputState& in) {
    const int space = KeyFromName("Space"), left = MouseButtonFromName("Left");
    std::ostringstream s;
    s << in.IsKeyDown(space) << in.IsKeyHeld(space) << in.IsMouseButtonDown(left) << in.IsMouseButtonHeld(left) << "@"
      << in.GetMouseX() << "," << in.GetMouseY() << " ";
    return s.str();
}

TEST(Recording, InputComesBackAsTheGameSawIt) {
    const char* cases[] = {
        "2 key down Space\n5 key up Space\n",
        "2 key down Space\n2 key up Space\n3 key down Space\n3 key up Space\n",
        "2 key down Space\n4 key up Space\n4 key down Space\n4 key up Space\n",
        "2 key down Space\n4 key up Space\n4 key down Space\n6 key up Space\n",
        "1 mouse move 5 6\n3 mouse down Left\n3 mouse up Left\n3 mouse down Left\n7 mouse move -2 300\n8 close\n",
    };
    for (const char* script : cases) {
        SCOPED_TRACE(script);
        std::vector<ScriptEvent> events;
        std::string error;
        ASSERT_TRUE(ParseInputScript(script, events, error)) << error;
        const std::string path = MakeTempDir() + "/rec.txt";
        std::string live;
        {
            RecordingWriter writer;
            ASSERT_TRUE(writer.Open(path, error)) << error;
            writer.Begin("0", 7, 0);
            ScriptedFrames frames(events, 0);
            InputState input;
            for (long frame = 1; frame <= 9; ++frame) {
                const bool closing = frames.Drain(input);
                writer.Input(frame, 0, input, closing);
                live += Seen(input) + (closing ? "close " : "");
            }
        }
        Recording recording;
        ASSERT_TRUE(ParseRecording(ReadWholeFile(path), recording, error)) << error;
        EXPECT_EQ(recording.seed, 7u);
        ScriptedFrames replayed(recording.input, 0);
        InputState input;
        std::string again;
        for (long frame = 1; frame <= 9; ++frame) {
            const bool closing = replayed.Drain(input);
            again += Seen(input) + (closing ? "close " : "");
        }
        EXPECT_EQ(again, live);
    }
}

std::string Replace(std::string text, const std::string& from, const std::string& to) {
    const size_t at = text.find(from);
    EXPECT_NE(at, std::string::npos) << from;
    return at == std::string::npos ? text : text.replace(at, from.size(), to);
}

// A byte-order mark before the first line is skipped; the seed, the loading time and each frame's number and time
// are refused, on their line, when they are not what they must be: no number slips through as nan or infinity.
TEST(Recording, AByteOrderMarkIsSkippedAndEveryNumberIsReadByOneRule) {
    const std::string text = "# ludovant recording 1\n# game 0\n# seed 7\n# loading 0\n# 1 dt 0.5 state 0\n"
                             "# 2 dt 0.25 state 0\n";
    const struct {
        const char* from;
        const char* to;
        const char* error; // empty: read
    } cases[] = {
        {"# ludovant", "\xEF\xBB\xBF# ludovant", ""},
        {"# ludovant", "\xEF\xBB\xBF\xEF\xBB\xBF# ludovant",
         "not a recording (its first line is not '# ludovant recording 1')"},
        {"state 0\n# 2", "state 0 set x=1 y\n# 2", "line 5: expected NAME=VALUE after 'set' (got 'y')"},
        {"# seed 7", "# seed 4294967295", ""},
        {"# seed 7", "# seed 4294967296",
         "line 3: the seed must be a whole number from 0 to 4294967295 (got '4294967296')"},
        {"# seed 7", "# seed nan", "line 3: the seed must be a whole number from 0 to 4294967295 (got 'nan')"},
        {"# seed 7", "# seed 7.5", "line 3: the seed must be a whole number from 0 to 4294967295 (got '7.5')"},
        {"# seed 7", "# seed -1", "line 3: the seed must be a whole number from 0 to 4294967295 (got '-1')"},
        {"# loading 0", "# loading nan", "line 4: the loading time must be a number of seconds, 0 or more (got 'nan')"},
        {"# loading 0", "# loading inf", "line 4: the loading time must be a number of seconds, 0 or more (got 'inf')"},
        {"# loading 0", "# loading -0.1",
         "line 4: the loading time must be a number of seconds, 0 or more (got '-0.1')"},
        {"# 2 dt 0.25", "# 2 dt nan", "line 6: the frame time must be a number of seconds, 0 or more (got 'nan')"},
        {"# 2 dt 0.25", "# 2 dt -inf", "line 6: the frame time must be a number of seconds, 0 or more (got '-inf')"},
        {"# 2 dt 0.25", "# 2 dt 1e999", "line 6: the frame time must be a number of seconds, 0 or more (got '1e999')"},
        {"# 2 dt", "# nan dt", "line 6: frame nan out of order (frame 2 expected)"},
        {"# 2 dt", "# 2.0 dt", "line 6: frame 2.0 out of order (frame 2 expected)"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.to);
        Recording recording;
        std::string error;
        EXPECT_EQ(ParseRecording(Replace(text, c.from, c.to), recording, error), !*c.error);
        EXPECT_EQ(error, c.error);
        if (!*c.error) {
            ASSERT_EQ(recording.frames.size(), 2u);
            EXPECT_EQ(recording.frames[1].dt, 0.25);
        }
    }
}

// A name the state holds twice (a scene variable called "scene", two called "n") has no one recorded value: such
// a state still replays, its digest checking it.
TEST(Recording, AStateHoldingANameTwiceReplays) {
    Game game;
    SceneIG scene;
    scene.variables.noms = {"scene", "n", "n"};
    scene.variables.valeurs = {3, 1, 2};
    const View view(FloatRect{0, 0, 640, 480});
    const std::vector<std::vector<float>> frames = {{3, 1, 2}, {5, 2, 1}, {5, 2, 2}, {0, 2, 2}};
    const std::string path = MakeTempDir() + "/rec.txt";
    std::string error;
    {
        RecordingWriter writer;
        ASSERT_TRUE(writer.Open(path, error)) << error;
        writer.Begin("0", 1, 0);
        for (size_t i = 0; i < frames.size(); ++i) {
            scene.variables.valeurs = frames[i];
            writer.Input(static_cast<long>(i + 1), 0.5, InputState(), false);
            writer.EndFrame(PlaySnapshot{game, scene, view, 0, static_cast<long>(i + 1), false});
        }
    }
    Recording recording;
    ASSERT_TRUE(ParseRecording(ReadWholeFile(path), recording, error)) << error;
    ReplayCheck check(recording);
    for (size_t i = 0; i < frames.size(); ++i) {
        scene.variables.valeurs = frames[i];
        EXPECT_TRUE(check.EndFrame(PlaySnapshot{game, scene, view, 0, static_cast<long>(i + 1), false}))
            << check.Difference();
    }
    EXPECT_EQ(check.FramesMatched(), 4);
}

ProcessResult Tool(const std::vector<std::string>& args, const std::string& dir) {
    std::vector<std::string> argv = {LUDOVANT_TOOL, "run"};
    argv.insert(argv.end(), args.begin(), args.end());
    return RunProcess(argv, dir, {{"ALSOFT_DRIVERS", "null"}, {"DISPLAY", ""}}, 120);
}

TEST(Recording, AHeadlessRunReplaysAndAnEditedOneIsReportedWhereItParts) {
    const std::string tmp = MakeTempDir();
    WriteWholeFile(tmp + "/input.txt", "5 mouse move 320 290\n10 mouse down Left\n14 mouse up Left\n"
                                       "30 key down Right\n90 key up Right\n");
    const ProcessResult made = Tool({kDemo, "--no-render", "--frames", "150", "--seed", "9", "--input",
                                     tmp + "/input.txt", "--record", tmp + "/rec.txt"},
                                    tmp);
    ASSERT_EQ(made.status, 0) << made.err;
    const std::string recording = ReadWholeFile(tmp + "/rec.txt");
    EXPECT_NE(recording.find("\n30 key down Right\n"), std::string::npos) << recording.substr(0, 2000);

    const ProcessResult same = Tool({kDemo, "--no-render", "--replay", tmp + "/rec.txt"}, tmp);
    EXPECT_EQ(same.status, 0) << same.out << same.err;
    EXPECT_NE(same.out.find("replay matches all 150 frames\n"), std::string::npos) << same.out;

    const struct {
        const char* from;
        const char* to;
        const char* difference;
    } edits[] = {
        // The hero starts moving ten frames later: the replay parts at frame 30, on the hero's place.
        {"\n30 key down Right\n", "\n40 key down Right\n",
         "replay differs from the recording at frame 30:\n  Heros.x: recorded "},
        // Recorded values edited, their digests left as they were: the values are checked too.
        {" Bouton.x=220 ", " Bouton.x=221 ",
         "replay differs from the recording at frame 1:\n  Bouton.x: recorded 221, replayed 220\n  (the state's "
         "digest agrees: the recorded values were edited or are damaged)\n"},
        {" Bouton.y=260 ", " Bouton.y=260 Fantome.x=1 ",
         "replay differs from the recording at frame 1:\n  Fantome.x: recorded 1, replayed (none)\n"},
        // The digest edited, the values left: said as such.
        {"state ad932498ec27e46e set", "state ad932498ec27e46f set",
         "replay differs from the recording at frame 1:\n  (the recorded fields agree: the recording's state line was "
         "edited or is damaged)\n"},
        {" set Bouton.opacity=160\n", " set Bouton.opacity=160 Bouton.x=221\n",
         "replay differs from the recording at frame 10:\n  Bouton.x: recorded 221, replayed 220\n"},
        {" set Bouton.opacity=160\n", " set Bouton.opacity=160 unset Bouton.y\n",
         "replay differs from the recording at frame 10:\n  Bouton.y: recorded (none), replayed 260\n"},
        {" set Bouton.opacity=160\n", "\n",
         "replay differs from the recording at frame 10:\n  Bouton.opacity: recorded "
         "255, replayed 160\n"},
    };
    for (const auto& edit : edits) {
        SCOPED_TRACE(edit.to);
        WriteWholeFile(tmp + "/edited.txt", Replace(recording, edit.from, edit.to));
        const ProcessResult edited = Tool({kDemo, "--no-render", "--replay", tmp + "/edited.txt"}, tmp);
        EXPECT_EQ(edited.status, 1) << edited.out << edited.err;
        EXPECT_NE(edited.out.find(edit.difference), std::string::npos) << edited.out;
        EXPECT_EQ(edited.out.find("replay matches"), std::string::npos);
    }

    // The recording is an input script too: it plays the same run.
    const ProcessResult asScript =
        Tool({kDemo, "--no-render", "--frames", "150", "--seed", "9", "--input", tmp + "/rec.txt"}, tmp);
    EXPECT_EQ(asScript.status, 0) << asScript.err;
}

#define NEEDS_XVFB(x)                                                                                                  \
    if (!(x).Ok())                                                                                                     \
    GTEST_SKIP() << "Xvfb could not be started"

struct HandPlay {
    TestDisplay* x;
    bool kill;
};

// Start the demo with a click on its button, walk right, then down and left, a few seconds of real time; then
// close the window with Escape... or kill the player where it is.
void PlayByHand(int pid, void* user) {
    auto* play = static_cast<HandPlay*>(user);
    TestDisplay& x = *play->x;
    const unsigned long id = x.WaitForWindow(640, 480);
    ASSERT_NE(id, 0u);
    x.MoveResize(id, 0, 0, 640, 480);
    x.Focus(id);
    TestDisplay::Sleep(0.5);
    x.Click(320, 290, 0.1);
    TestDisplay::Sleep(0.5);
    x.PressKey("Right", true);
    TestDisplay::Sleep(0.6);
    x.PressKey("Right", false);
    x.PressKey("Down", true);
    TestDisplay::Sleep(0.4);
    x.PressKey("Left", true);
    TestDisplay::Sleep(0.3);
    x.PressKey("Down", false);
    x.PressKey("Left", false);
    x.MoveMouse(100, 100);
    TestDisplay::Sleep(0.5);
    if (play->kill)
        kill(pid, SIGKILL);
    else
        x.TapKey("Escape", 0.1);
}

TEST(Recording, TheDemoPlayedByHandReplaysFrameForFrame) {
    for (const bool killed : {false, true}) {
        SCOPED_TRACE(killed ? "killed mid-game" : "quit with Escape");
        TestDisplay x(640, 480);
        NEEDS_XVFB(x);
        const std::string tmp = MakeTempDir();
        HandPlay play{&x, killed};
        // The recording is asked for through the environment variable in one run, the option in the other.
        std::vector<std::string> argv = {LUDOVANT_PLAYER};
        std::map<std::string, std::string> env = {{"DISPLAY", x.Name()}, {"ALSOFT_DRIVERS", "null"}};
        if (killed)
            env["LUDOVANT_RECORD"] = tmp + "/rec.txt";
        else
            argv.insert(argv.end(), {"--record", tmp + "/rec.txt"});
        const ProcessResult player = RunProcess(argv, kDemo, env, 60, PlayByHand, &play);
        EXPECT_EQ(player.signal, killed ? SIGKILL : 0);
        const std::string recording = ReadWholeFile(tmp + "/rec.txt");
        Recording parsed;
        std::string error;
        ASSERT_TRUE(ParseRecording(recording, parsed, error)) << error;
        // Some seconds of real frames, with their measured (and so unequal) times, and the input that was played.
        EXPECT_GT(parsed.frames.size(), 60u);
        EXPECT_NE(recording.find(" mouse down Left\n"), std::string::npos);
        EXPECT_NE(recording.find(" key down Right\n"), std::string::npos);
        EXPECT_NE(recording.find(" key down Down\n"), std::string::npos);
        bool unequal = false;
        for (const auto& f : parsed.frames)
            unequal = unequal || f.dt != parsed.frames.back().dt;
        EXPECT_TRUE(unequal);

        const ProcessResult replay = Tool({kDemo, "--no-render", "--replay", tmp + "/rec.txt"}, tmp);
        EXPECT_EQ(replay.status, 0) << replay.out << replay.err;
        EXPECT_NE(replay.out.find("replay matches all " + std::to_string(parsed.frames.size()) + " frames\n"),
                  std::string::npos)
            << replay.out;
    }
}

} // namespace
