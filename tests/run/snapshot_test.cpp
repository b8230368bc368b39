// Snapshots of a run (ludovant-tool run --snapshot-at / --resume): a run cut after frame K and resumed from its
// snapshot gives the state dump and the per-frame trace (with the state fields after each frame) of the run never
// cut; a snapshot of another game, another version or a damaged one is refused with one line, and the game
// starts anew.
#include <gtest/gtest.h>

#include <cstdio>
#include <map>
#include <sstream>
#include <string>
#include <vector>

#include "support/Process.h"

namespace {

// Every run of the tool gets these settings: OpenAL Soft plays into its null driver, so no sound
// device is needed, and the empty DISPLAY gives it no X display to open.
const std::map<std::string, std::string> kEnv = {{"ALSOFT_DRIVERS", "null"}, {"DISPLAY", ""}};

// One game to play and where to cut it. Each cut lies from 1 to frames - 1, so both halves have at
// least one frame: the demo's last cut, 129 of 130, leaves a single frame to the resumed run.
struct GameCase {
    const char* name;
    // Two cases may share a folder: breakout and pong both use the lint folder, and only xml tells
    // them apart.
    std::string dir;
    std::string xml; // empty: the folder's gam.elv
    const char* script;
    long frames;
    // Chosen around the script's events: in the demo, 13 falls while the mouse button is down, 14
    // on its release, and 53, 70 and 89 while Right is held, so held input has to survive the cut
    // too.
    std::vector<long> cuts;
};

// The demo from its title into its game (timers, created enemies, a sound on a channel, the hero's forces),
// game over and the quit; the games the other fixtures hold, played with the arrows and the mouse.
const char* kDemoScript = "5 mouse move 320 290\n10 mouse down Left\n14 mouse up Left\n30 key down Right\n"
                          "90 key up Right\n130 key down Escape\n";
// Shared by games of different lengths: legacy stops after 60 frames, so it ends with Right still
// down and never reaches the later lines.
const char* kArrows = "5 mouse move 40 30\n10 mouse down Left\n14 mouse up Left\n20 key down Space\n"
                      "24 key up Space\n30 key down Right\n90 key up Right\n95 key down Left\n140 key up Left\n";

// The order counts: the tests below take the demo as [0], breakout as [1] and pong as [2]. A new
// game belongs at the end.
std::vector<GameCase> Games() {
    const std::string fixtures = LUDOVANT_FIXTURES;
    return {
        {"demo", LUDOVANT_SOURCE_DIR "/examples/demo", "", kDemoScript, 130, {1, 13, 14, 53, 70, 89, 100, 129}},
        {"breakout", fixtures + "/lint", fixtures + "/lint/breakout.xml", kArrows, 160, {1, 25, 100}},
        {"pong", fixtures + "/lint", fixtures + "/lint/pong.xml", kArrows, 160, {1, 25, 100}},
        {"taps", fixtures + "/taps", fixtures + "/taps/game.xml", kArrows, 160, {12, 92}},
        {"legacy", fixtures + "/gamefile", fixtures + "/gamefile/legacy.xml", kArrows, 60, {30}},
    };
}

// What one run left behind, read into memory at once because the next run in the same folder
// writes to the same file names.
struct Played {
    ProcessResult process;
    std::string dump;
    std::vector<std::string> trace;
};

// Runs the tool once with the options common to all runs, then those in extra. The caller must
// have written input.txt into tmp beforehand.
Played PlayTool(const GameCase& game, const std::string& tmp, std::vector<std::string> extra) {
    std::vector<std::string> argv = {LUDOVANT_TOOL,   "run",
                                     game.dir,        "--no-render",
                                     "--input",       tmp + "/input.txt",
                                     "--dump-state",  tmp + "/state.json",
                                     "--trace",       tmp + "/trace.jsonl",
                                     "--trace-fields"};
    if (!game.xml.empty())
        argv.insert(argv.end(), {"--xml", game.xml});
    argv.insert(argv.end(), extra.begin(), extra.end());
    // Without this, a run that stops before writing its dump would be judged by the dump of the
    // run before it.
    std::remove((tmp + "/state.json").c_str());
    Played played;
    played.process = RunProcess(argv, tmp, kEnv, 120);
    played.dump = ReadWholeFile(tmp + "/state.json");
    std::istringstream lines(ReadWholeFile(tmp + "/trace.jsonl"));
    // One entry a line, so with one line a frame, trace[k - 1] belongs to frame k of an uncut run.
    // The newline at the file's end adds no empty entry.
    for (std::string line; std::getline(lines, line);)
        played.trace.push_back(line);
    return played;
}

TEST(Snapshot, ARunResumedAfterAnyFrameGoesOnAsTheRunNeverCut) {
    for (const GameCase& game : Games()) {
        const std::string tmp = MakeTempDir();
        WriteWholeFile(tmp + "/input.txt", game.script);
        // The yardstick for all cuts of this game: one run from the first frame to the last.
        const Played whole = PlayTool(game, tmp, {"--frames", std::to_string(game.frames)});
        ASSERT_EQ(whole.process.status, 0) << game.name << whole.process.err;
        // Two empty dumps would compare equal below and prove nothing.
        ASSERT_FALSE(whole.dump.empty()) << game.name;
        for (long k : game.cuts) {
            const std::string snapshot = tmp + "/cut-" + std::to_string(k) + ".snapshot";
            // The first half ends on the very frame its snapshot is taken after.
            const Played first =
                PlayTool(game, tmp, {"--frames", std::to_string(k), "--snapshot-at", std::to_string(k), snapshot});
            ASSERT_EQ(first.process.status, 0) << game.name << " " << k << first.process.err;
            // Here --frames counts from the snapshot, not from the game's start: breakout cut at
            // 25 is asked for 135 more. The whole input script is given again, so its frame
            // numbers must still mean those of the uncut run.
            const Played rest =
                PlayTool(game, tmp, {"--resume", snapshot, "--frames", std::to_string(game.frames - k)});
            ASSERT_EQ(rest.process.status, 0) << game.name << " " << k << rest.process.err;
            // The exit status can't show a refusal, since a refused snapshot also ends with 0
            // after starting the game anew.
            EXPECT_EQ(rest.process.err.find("refused"), std::string::npos) << rest.process.err;
            EXPECT_EQ(rest.dump, whole.dump) << game.name << ", cut after frame " << k;
            // Keeps begin() + k inside the trace.
            ASSERT_LE(static_cast<size_t>(k), whole.trace.size()) << game.name;
            // Drops the first k lines: with k = 25 of 160, 135 remain and the first is frame 26.
            const std::vector<std::string> after(whole.trace.begin() + k, whole.trace.end());
            // Has to stop the test on a mismatch, because the loop below indexes both traces with
            // the same i.
            ASSERT_EQ(rest.trace.size(), after.size()) << game.name << ", cut after frame " << k;
            for (size_t i = 0; i < after.size(); ++i)
                ASSERT_EQ(rest.trace[i], after[i]) << game.name << ", cut after frame " << k;
        }
    }
}

// A recording made by a resumed run carries its snapshot: it replays from there, and an edited frame is found.
TEST(Snapshot, ARecordingMadeAcrossAResumeReplays) {
    // A copy, since the vector Games() returns is gone at the end of this line and a reference to
    // its element would dangle.
    const GameCase demo = Games()[0];
    const std::string tmp = MakeTempDir();
    WriteWholeFile(tmp + "/input.txt", demo.script);
    const std::string snapshot = tmp + "/cut.snapshot", recording = tmp + "/rec.txt";
    // After frame 53 Right is held down; its release at 90 falls into the resumed part, which
    // covers frames 54 to 123.
    ASSERT_EQ(PlayTool(demo, tmp, {"--frames", "53", "--snapshot-at", "53", snapshot}).process.status, 0);
    const Played recorded = PlayTool(demo, tmp, {"--resume", snapshot, "--frames", "70", "--record", recording});
    ASSERT_EQ(recorded.process.status, 0) << recorded.process.err;
    const std::string text = ReadWholeFile(recording);
    EXPECT_NE(text.find("\n# 54 dt "), std::string::npos) << "the frames count on from the snapshot's";

    // Neither the input script nor the snapshot file is named: the replay has the recording alone
    // to go by.
    const std::vector<std::string> replay = {LUDOVANT_TOOL, "run", demo.dir, "--no-render", "--replay", recording};
    const ProcessResult same = RunProcess(replay, tmp, kEnv, 120);
    EXPECT_EQ(same.status, 0) << same.out << same.err;
    EXPECT_NE(same.out.find("replay matches all 70 frames"), std::string::npos) << same.out;

    std::string edited = text;
    // The inner find goes to frame 60's line, the outer one to its state field, and 7 is the
    // length of " state ", so at is the first character of the value. Sixteen characters are
    // overwritten by as many zeros, leaving the length unchanged.
    const size_t at = edited.find(" state ", edited.find("\n# 60 dt ")) + 7;
    edited.replace(at, 16, std::string(16, '0'));
    WriteWholeFile(recording, edited);
    const ProcessResult differs = RunProcess(replay, tmp, kEnv, 120);
    EXPECT_EQ(differs.status, 1);
    EXPECT_NE(differs.out.find("replay differs from the recording at frame 60:"), std::string::npos) << differs.out;
}

// Each refusal is one line on standard error, and the run then plays the game from its start. A snapshot asked
// for after the run's end is said not to be written.
TEST(Snapshot, AnotherGameAnotherVersionOrADamagedFileIsRefusedAndTheGameStartsAnew) {
    const std::vector<GameCase> games = Games();
    // References into games, which therefore has to outlive the cases; the comparison of addresses
    // at the end relies on them too.
    const GameCase& pong = games[2];
    const GameCase& breakout = games[1];
    const std::string tmp = MakeTempDir();
    WriteWholeFile(tmp + "/input.txt", kArrows);
    const std::string good = tmp + "/pong.snapshot";
    ASSERT_EQ(PlayTool(pong, tmp, {"--frames", "40", "--snapshot-at", "40", good}).process.status, 0);
    const std::string text = ReadWholeFile(good);
    // What a pong run of 20 frames from the start looks like; a refused snapshot must lead to the
    // same dump.
    const Played fresh = PlayTool(pong, tmp, {"--frames", "20"});
    // The run ends at 20, before the frame asked for. Unlike a refusal, this gives status 1.
    const Played late = PlayTool(pong, tmp, {"--frames", "20", "--snapshot-at", "30", tmp + "/late.snapshot"});
    EXPECT_EQ(late.process.status, 1);
    EXPECT_NE(late.process.err.find("ludovant-tool run: no snapshot was written to '" + tmp +
                                    "/late.snapshot': the run ended before iteration 30\n"),
              std::string::npos)
        << late.process.err;

    std::string otherVersion = text;
    // Same length before and after, so only the version number differs.
    otherVersion.replace(otherVersion.find(" 1 \n"), 4, " 9 \n");
    std::string changed = text;
    // Picks a digit other than the one there, so the byte is sure to change while the file's size
    // stays the same.
    changed[changed.size() / 2] = changed[changed.size() / 2] == '0' ? '1' : '0';
    struct Refusal {
        const char* what;
        // Must stay a reference: a copy would have another address, and the check against &pong
        // would never hold.
        const GameCase& game;
        std::string content;
        const char* why;
    } cases[] = {
        {"another game", breakout, text, "it is of another game"},
        {"another version", pong, otherVersion,
         "it was written in another version of its format (9; this player "
         "reads 1)"},
        {"cut short", pong, text.substr(0, text.size() / 3), "it is damaged (cut short or changed)"},
        {"a byte changed", pong, changed, "it is damaged (cut short or changed)"},
        {"not a snapshot", pong, "<Game/>\n", "it is not a snapshot"},
        {"empty", pong, "", "it is empty"},
    };
    for (const Refusal& c : cases) {
        const std::string path = tmp + "/refused.snapshot";
        WriteWholeFile(path, c.content);
        const Played r = PlayTool(c.game, tmp, {"--resume", path, "--frames", "20"});
        EXPECT_EQ(r.process.status, 0) << c.what << r.process.err;
        EXPECT_NE(r.process.err.find("ludovant-tool run: the snapshot '" + path + "' is refused: " + c.why +
                                     "; the game starts anew\n"),
                  std::string::npos)
            << c.what << ": " << r.process.err;
        // Breakout has no fresh run to compare with, so only pong's dumps are checked.
        if (&c.game == &pong)
            EXPECT_EQ(r.dump, fresh.dump) << c.what;
    }
}

} // namespace
