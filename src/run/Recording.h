// Recordings of a session: the game's identity, the seed of its random draws, every frame's time, every input
// change in the frame it reached the game (as input-script lines, so a recording is also an input script) and,
// after every frame, a digest of the game state with the state fields that changed. Plain text, written and
// flushed frame by frame. A replay plays it back and says where the state first parts from the recording.
#pragma once

#include <cstdint>
#include <cstdio>
#include <map>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "platform/Input.h"
#include "platform/InputScript.h"
#include "platform/OutputFile.h"
#include "run/GameIdentity.h"

class Game;
struct PlaySnapshot;

// The state a recording follows after each frame, as named fields in a fixed order: the scene, the view, the
// scene's variables and timers, and for each object (named by its name, `Nom#2` for the second of that name)
// its place, plan, animation, direction, image, opacity, visibility and variables (`Nom[var]`).
using StateFields = std::vector<std::pair<std::string, std::string>>;
StateFields RecordedFields(const PlaySnapshot& snapshot);

// Writes a recording as the session is played.
class RecordingWriter {
public:
    RecordingWriter() = default;
    ~RecordingWriter();
    RecordingWriter(const RecordingWriter&) = delete;
    RecordingWriter& operator=(const RecordingWriter&) = delete;

    // Creates the file; false, with the reason, when it cannot be. An existing file is replaced only by a whole
    // recording (written beside it, put in place by Close); a new one grows under its own name.
    bool Open(const std::string& path, std::string& error);
    bool IsOpen() const { return file_.IsOpen(); }
    // The header: written before the first frame.
    void Begin(const std::string& gameIdentity, uint32_t seed, double loadingFrameTime);
    // The header of a run resumed from a snapshot (its text, which the recording carries, and the input it
    // holds): the frames recorded are those after the snapshot's.
    void BeginResumed(const std::string& gameIdentity, uint32_t seed, const std::string& snapshot,
                      const InputState& input);
    // The input the game sees in `iteration`, a frame of `dt` seconds; `closing`: the window was asked to close.
    void Input(long iteration, double dt, const InputState& input, bool closing);
    // The state after the iteration; the line is flushed, so a session that crashes keeps what it played (in
    // FILE, or beside it in FILE.tmp-PID when it was to replace an earlier file).
    void EndFrame(const PlaySnapshot& snapshot);
    // Frames written, and bytes.
    long Frames() const { return frames_; }
    long Bytes() const { return bytes_; }
    // Closes the file and puts it in place; false, with the reason, when anything could not be written (and
    // then nothing is put in place).
    bool Close(std::string* error = nullptr);
    // Closes the file and puts nothing in place: what it was to replace stays as it was.
    void Discard() { file_.Discard(); }

private:
    void Write(const std::string& text);

    OutputFile file_;
    int failure_ = 0;
    InputState previous_;
    std::map<std::string, std::string> fields_;
    long iteration_ = 0;
    double dt_ = 0;
    long frames_ = 0;
    long bytes_ = 0;
};

// A recording read back.
struct Recording {
    struct Frame {
        double dt = 0;
        std::string digest;
        // Fields set (with their value) or gone (no value) after this frame.
        std::vector<std::pair<std::string, std::optional<std::string>>> changes;
    };
    std::string game;
    uint32_t seed = 0;
    // A run resumed from a snapshot: its text, and the iteration of the first frame recorded (after the
    // snapshot's); frames[0] is that iteration's.
    std::string snapshot;
    long firstFrame = 1;
    double loadingFrameTime = 0;
    std::vector<Frame> frames;
    std::vector<ScriptEvent> input;
};

// Reads a recording. A last line cut short (the session was killed while writing it) is left out. False, with
// the reason, when the text is not a recording.
bool ParseRecording(std::string text, Recording& recording, std::string& error);

// Follows a replay against its recording, frame by frame.
class ReplayCheck {
public:
    explicit ReplayCheck(const Recording& recording) : recording_(recording) {}
    // The state after the replay's iteration; false when it differs from the recording's, by its digest or by any
    // field the recording holds (Difference says how).
    bool EndFrame(const PlaySnapshot& snapshot);
    // The first difference: the frame and, one a line, each field that differs (recorded and replayed values).
    const std::string& Difference() const { return difference_; }
    long FramesMatched() const { return matched_; }

private:
    const Recording& recording_;
    std::map<std::string, std::string> recorded_;
    // The replayed fields of the last frame that agreed, where each name first stands among them, and which
    // names stand there twice.
    StateFields last_;
    std::map<std::string, long> where_;
    std::vector<bool> twice_;
    long matched_ = 0;
    std::string difference_;
};

// A recording's field name or value as a person reads it: escapes undone, game bytes (ISO-8859-1) in UTF-8.
std::string ReadableField(const std::string& escaped);
// The same with the escapes undone only: the game's own bytes.
std::string FieldBytes(const std::string& escaped);

struct PlayOptions;

// Makes a run write itself to `writer` (already open): the header once the game is read, then each frame's
// input and state. `loadingFrameTime`: what the run's loading window lasts (PlayOptions::frameTime(0)). The
// callbacks `options` holds already still run.
void RecordRun(PlayOptions& options, RecordingWriter& writer, uint32_t seed, double loadingFrameTime);

// Makes a run play `recording` back: its frame times (the loading window's included) and as many iterations as
// it holds; the seed and the input are the caller's to set (PlayOptions::seed, a scripted window).
void ReplayRun(PlayOptions& options, const Recording& recording);
