// Writing, reading and checking recordings of a session.
#include "run/Recording.h"

#include <algorithm>
#include <cerrno>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <sstream>
#include <unordered_map>

#include "base/Latin1.h"
#include "model/Game.h"
#include "platform/Keys.h"
#include "platform/View.h"
#include "run/FrameLoop.h"
#include "run/Snapshot.h"
#include "scene/SceneIG.h"

namespace {
// ParseRecording refuses a text that does not start with exactly these characters, so changing
// them makes the recordings already written unreadable.
constexpr char kMagic[] = "# ludovant recording 1";

// The shortest text that reads back as the same number.
std::string Number(double v) {
    // Tries 6 significant digits, then one more at a time until strtod gives the same double: 0.1
    // stays "0.1", 1234567 needs 7 digits. 17 digits are enough for any finite double, so the loop
    // ends on an exact text; a NaN never equals itself and simply runs through to the last
    // precision.
    char s[32];
    for (int precision = 6; precision <= 17; ++precision) {
        std::snprintf(s, sizeof s, "%.*g", precision, v);
        if (std::strtod(s, nullptr) == v)
            break;
    }
    return s;
}

// The float version reads back with strtof and stops at 9 digits, enough for any finite float.
// Going through the double version would write the digits of the widened value: 0.1f would become
// "0.10000000149011612" instead of "0.1".
std::string Number(float v) {
    char s[32];
    for (int precision = 6; precision <= 9; ++precision) {
        std::snprintf(s, sizeof s, "%.*g", precision, static_cast<double>(v));
        if (std::strtof(s, nullptr) == v)
            break;
    }
    return s;
}

// Names and texts keep to printable ASCII in the file: spaces, '%', '=' and other bytes are written %XX.
std::string Escaped(const std::string& text) {
    std::string out;
    for (unsigned char c : text) {
        // A state line is split at spaces and each field at its first '=', so neither may appear
        // inside a name; '%' is escaped because it starts an escape. "my life" becomes
        // "my%20life".
        if (c > 0x20 && c < 0x7F && c != '%' && c != '=') {
            out += static_cast<char>(c);
        } else {
            char hex[4];
            std::snprintf(hex, sizeof hex, "%%%02X", c);
            out += hex;
        }
    }
    return out;
}

std::string Unescaped(const std::string& text) {
    std::string out;
    for (size_t i = 0; i < text.size(); ++i) {
        // An escape needs two characters after the '%'; a '%' nearer the end than that is copied
        // as it stands.
        if (text[i] == '%' && i + 2 < text.size()) {
            out += static_cast<char>(std::strtol(text.substr(i + 1, 2).c_str(), nullptr, 16));
            i += 2;
        } else {
            out += text[i];
        }
    }
    return out;
}

// Adds one field per variable, in list order. A scene variable is written as its bare name, an
// object's as "hero[life]".
void AddVariables(StateFields& fields, const std::string& prefix, const std::string& open, const std::string& close,
                  const ListVariable& variables) {
    std::unordered_map<std::string, int> seen;
    for (size_t i = 0; i < variables.noms.size(); ++i) {
        const std::string& name = variables.noms[i];
        // The first variable of a name keeps it bare and the next ones are numbered, so two called
        // "life" on "hero" give "hero[life]" and "hero[life#2]".
        const int n = ++seen[name];
        std::string key = prefix + open + Escaped(name) + (n > 1 ? "#" + std::to_string(n) : "") + close;
        // A name without a value at the same index still gives a field, with an empty value, so
        // the names stay complete.
        fields.emplace_back(std::move(key), i < variables.valeurs.size() ? Number(variables.valeurs[i]) : "");
    }
}

bool ParseDouble(const std::string& word, double& v) {
    char* end = nullptr;
    // strtod sets errno only on a range error and never clears it, so an earlier failure elsewhere
    // would otherwise refuse a good number. With it cleared, "1e999" is refused for overflowing.
    errno = 0;
    v = std::strtod(word.c_str(), &end);
    return !word.empty() && *end == '\0' && errno == 0;
}

// The numbers of a recording, read by one rule whichever line holds them: a count is written in digits only; a
// time is a finite number of seconds, 0 or more.
bool ParseCount(const std::string& word, double max, double& v) {
    // The digits test comes before strtod, which would also accept a sign, "1e3", "0x10" or "inf".
    return !word.empty() && word.find_first_not_of("0123456789") == std::string::npos && ParseDouble(word, v) &&
           v <= max;
}

bool ParseSeconds(const std::string& word, double& v) {
    // strtod reads "inf" and "nan" without an error, hence the test for a finite value.
    return ParseDouble(word, v) && std::isfinite(v) && v >= 0;
}
} // namespace

// Flattens the state into named texts, used both when recording and when replaying. The order, the
// names and the number format all go into the digest, so changing any of them makes every
// recording already written fail its check.
StateFields RecordedFields(const PlaySnapshot& s) {
    StateFields fields;
    fields.emplace_back("scene", std::to_string(s.sceneIndex));
    const FloatRect view = s.view.GetRect();
    fields.emplace_back("view", Number(view.left) + "," + Number(view.top));
    AddVariables(fields, "", "", "", s.scene.variables);
    std::string timers;
    for (const std::string& name : s.scene.timerNames)
        timers += (timers.empty() ? "" : ",") + Escaped(name);
    fields.emplace_back("timers", timers);
    fields.emplace_back("objects", std::to_string(s.scene.objects.size()));
    std::unordered_map<std::string, int> seen;
    for (const Object& o : s.scene.objects) {
        // Objects sharing a name are told apart by their rank in the scene's list: the second
        // "enemy" is "enemy#2". If their order changes, their fields change with it.
        const int n = ++seen[o.nom];
        const std::string name = Escaped(o.nom) + (n > 1 ? "#" + std::to_string(n) : "");
        fields.emplace_back(name + ".x", Number(o.x));
        fields.emplace_back(name + ".y", Number(o.y));
        fields.emplace_back(name + ".plan", std::to_string(o.plan));
        fields.emplace_back(name + ".anim", std::to_string(o.anim));
        fields.emplace_back(name + ".direc", std::to_string(o.direc));
        fields.emplace_back(name + ".sprite", std::to_string(o.sprite));
        fields.emplace_back(name + ".opacity", std::to_string(o.opacity));
        fields.emplace_back(name + ".invisible", o.invisible ? "1" : "0");
        AddVariables(fields, name, "[", "]", o.variables);
    }
    return fields;
}

namespace {
// Hashes "key=value" and a line end for each field, each call going on from the hash of the one
// before, so a change of order counts as a change of state. The '=' and the line end keep a
// character from moving between a key and its value unnoticed.
std::string Digest(const StateFields& fields) {
    uint64_t h = 1469598103934665603ull;
    for (const auto& [key, value] : fields)
        h = Fnv1a(value + "\n", Fnv1a(key + "=", h));
    return Hex(h);
}
} // namespace

// A recording never closed is put in place when it holds what was played; one given up before anything was
// written (a player that could not start) leaves the file it was to replace as it was.
RecordingWriter::~RecordingWriter() {
    // Close commits or discards according to what happened; without it here, a session that ended
    // without an explicit Close would not replace the file. Its result is dropped, so a caller who
    // wants the reason for a failure has to call Close first.
    if (bytes_ > 0)
        Close();
}

bool RecordingWriter::Open(const std::string& path, std::string& error) {
    failure_ = 0;
    // A new recording grows under its own name, so that a session killed keeps what it played.
    return file_.Open(path, &error, true);
}

void RecordingWriter::Write(const std::string& text) {
    // Without an open file everything is ignored and bytes_ stays as it is, so the destructor has
    // nothing to close.
    if (!file_.IsOpen())
        return;
    // Each piece is flushed at once, which is what leaves the played frames on disk if the process
    // is killed. After the first failure nothing more is written, so no later line can follow a
    // gap; failure_ keeps the first cause, or EIO when errno says nothing.
    if (!failure_ &&
        (std::fwrite(text.data(), 1, text.size(), file_.Stream()) != text.size() || std::fflush(file_.Stream()) != 0))
        failure_ = errno ? errno : EIO;
    // Counted even after a failure, so that the destructor still calls Close, which then discards
    // the file.
    bytes_ += static_cast<long>(text.size());
}

// Writes the header. Every line starts with '#', the mark by which ParseRecording tells its own
// lines from the input lines.
void RecordingWriter::Begin(const std::string& gameIdentity, uint32_t seed, double loadingFrameTime) {
    Write(std::string(kMagic) +
          "\n# An input script for ludovant-tool run --input; ludovant-tool run --replay "
          "plays it back and checks every frame.\n# game " +
          gameIdentity + "\n# seed " + std::to_string(seed) + "\n# loading " + Number(loadingFrameTime) + "\n");
}

// Like Begin, with the snapshot on one more line. That line has to come before the first frame,
// because ParseRecording takes a snapshot only while it has read no frame. The loading time is 0,
// as the run goes on from a saved state.
void RecordingWriter::BeginResumed(const std::string& gameIdentity, uint32_t seed, const std::string& snapshot,
                                   const InputState& input) {
    Begin(gameIdentity, seed, 0);
    static const char kDigits[] = "0123456789abcdef";
    // Two lower-case digits a byte, so the snapshot stays a single word on a single line whatever
    // bytes it holds; the byte 0x4F becomes "4f".
    std::string hex;
    hex.reserve(snapshot.size() * 2);
    for (unsigned char c : snapshot) {
        hex += kDigits[c >> 4];
        hex += kDigits[c & 15];
    }
    Write("# snapshot " + hex + "\n");
    // The first Input call is compared with the input held in the snapshot, so a key that was
    // already down is not recorded as a new press.
    previous_ = input;
}

// Writes only what changed since the previous call and keeps the iteration and frame time for
// EndFrame, so it has to be called once a frame, before EndFrame.
void RecordingWriter::Input(long iteration, double dt, const InputState& input, bool closing) {
    iteration_ = iteration;
    dt_ = dt;
    std::string lines;
    const std::string frame = std::to_string(iteration) + " ";
    if (input.GetMouseX() != previous_.GetMouseX() || input.GetMouseY() != previous_.GetMouseY())
        lines +=
            frame + "mouse move " + std::to_string(input.GetMouseX()) + " " + std::to_string(input.GetMouseY()) + "\n";
    // The state a script line gives back exactly: a press of this frame is a down (then an up when it is not
    // held any more); a hold that ended is an up.
    const std::vector<std::string_view> buttons = MouseButtonNames();
    // A button seen down and still held is a "down"; in the next frame, held in both, it gives no
    // line. Down but no longer held is a click shorter than a frame and gives a "down" followed by
    // an "up". Held before and neither down nor held now gives an "up" alone. The keys below
    // follow the same rule.
    for (int b = 0; b < InputState::kButtonCount && b < static_cast<int>(buttons.size()); ++b) {
        const bool pressed =
            input.IsMouseButtonDown(b) && !(previous_.IsMouseButtonHeld(b) && input.IsMouseButtonHeld(b));
        if (pressed)
            lines += frame + "mouse down " + std::string(buttons[static_cast<size_t>(b)]) + "\n";
        if (!input.IsMouseButtonHeld(b) && (pressed || previous_.IsMouseButtonHeld(b)))
            lines += frame + "mouse up " + std::string(buttons[static_cast<size_t>(b)]) + "\n";
    }
    for (int k = 0; k < InputState::kKeyCount; ++k) {
        const bool pressed = input.IsKeyDown(k) && !(previous_.IsKeyHeld(k) && input.IsKeyHeld(k));
        const std::string_view name = KeyName(k);
        // A script names keys by text, so a key without a name has no line that could give it back
        // and is left out.
        if (name.empty())
            continue;
        if (pressed)
            lines += frame + "key down " + std::string(name) + "\n";
        if (!input.IsKeyHeld(k) && (pressed || previous_.IsKeyHeld(k)))
            lines += frame + "key up " + std::string(name) + "\n";
    }
    if (closing)
        lines += frame + "close\n";
    // Replaced only after all the comparisons above, which need the previous frame's input.
    previous_ = input;
    if (!lines.empty())
        Write(lines);
}

// Writes the frame's state line: the digest of the whole state, then only the fields that changed.
// On the first frame fields_ is empty, so every field is listed. If hero.x then goes from 3 to 4
// and a variable "tmp" disappears, the line ends with "set hero.x=4 unset tmp".
void RecordingWriter::EndFrame(const PlaySnapshot& snapshot) {
    const StateFields fields = RecordedFields(snapshot);
    std::string set, unset;
    std::map<std::string, std::string> now;
    for (const auto& [key, value] : fields) {
        auto was = fields_.find(key);
        if (was == fields_.end() || was->second != value)
            set += " " + key + "=" + value;
        // A key that appears twice keeps its first value here. The digest is taken from `fields`,
        // which still holds both, in order.
        now.emplace(key, value);
    }
    for (const auto& [key, value] : fields_)
        if (!now.count(key))
            unset += " " + key;
    fields_.swap(now);
    ++frames_;
    Write("# " + std::to_string(iteration_) + " dt " + Number(dt_) + " state " + Digest(fields) +
          (set.empty() ? "" : " set" + set) + (unset.empty() ? "" : " unset" + unset) + "\n");
}

// Puts the recording in place, or drops it if any write failed, so an incomplete one never
// replaces an earlier file. With no file open there is nothing to lose and the result is true.
bool RecordingWriter::Close(std::string* error) {
    if (!file_.IsOpen())
        return true;
    std::string reason;
    if (failure_) {
        reason = std::strerror(failure_);
        file_.Discard();
    } else if (file_.Commit(&reason)) {
        return true;
    }
    if (error)
        *error = reason;
    return false;
}

// Goes through the text twice: here for the '#' lines (header, snapshot, frames), and at the end
// through ParseInputScript for the input lines. On failure `r` may be partly filled, so it is
// usable only when the result is true.
bool ParseRecording(std::string text, Recording& r, std::string& error) {
    // A byte-order mark, as some editors put before UTF-8 text, says nothing here.
    constexpr char kByteOrderMark[] = "\xEF\xBB\xBF";
    if (text.compare(0, 3, kByteOrderMark) == 0)
        text.erase(0, 3);
    if (text.compare(0, std::strlen(kMagic), kMagic) != 0) {
        error = "not a recording (its first line is not '" + std::string(kMagic) + "')";
        return false;
    }
    // A line being written when the session was killed is left out.
    if (!text.empty() && text.back() != '\n')
        text.erase(text.find_last_of('\n') + 1);
    std::istringstream in(text);
    std::string line;
    int lineNumber = 0;
    while (std::getline(in, line)) {
        ++lineNumber;
        // Input lines are passed over here but still counted, so the line numbers in the errors
        // match the text.
        if (line.size() < 2 || line[0] != '#')
            continue;
        std::istringstream words(line.substr(1));
        std::vector<std::string> w;
        for (std::string word; words >> word;)
            w.push_back(word);
        // Always returns false, so that an error can be set and returned in one statement;
        // `seconds` below relies on this too.
        auto fail = [&](const std::string& why) {
            error = "line " + std::to_string(lineNumber) + ": " + why;
            return false;
        };
        auto seconds = [&](const std::string& word, const char* what, double& v) {
            return ParseSeconds(word, v) ||
                   fail(std::string(what) + " must be a number of seconds, 0 or more (got '" + word + "')");
        };
        if (w.size() == 2 && w[0] == "game") {
            r.game = w[1];
        } else if (w.size() == 2 && w[0] == "seed") {
            double seed = 0;
            if (!ParseCount(w[1], 4294967295.0, seed))
                return fail("the seed must be a whole number from 0 to 4294967295 (got '" + w[1] + "')");
            r.seed = static_cast<uint32_t>(seed);
        } else if (w.size() == 2 && w[0] == "loading") {
            if (!seconds(w[1], "the loading time", r.loadingFrameTime))
                return false;
        } else if (w.size() == 2 && w[0] == "snapshot" && r.frames.empty()) {
            // The even length and the digits test are what let the loop below take two characters
            // at a time and call std::stoi without its throwing.
            if (w[1].size() % 2 || w[1].find_first_not_of("0123456789abcdef") != std::string::npos)
                return fail("the snapshot must be written in hexadecimal digits, two a byte");
            r.snapshot.clear();
            for (size_t i = 0; i < w[1].size(); i += 2)
                r.snapshot += static_cast<char>(std::stoi(w[1].substr(i, 2), nullptr, 16));
        } else if (w.size() >= 5 && w[1] == "dt" && w[3] == "state") {
            // "# 12 dt 0.02 state D set a=1" splits into "12", "dt", "0.02", "state", "D", "set",
            // "a=1", so the changes start at index 5.
            Recording::Frame f;
            double frame = 0;
            // After a snapshot the frames count on from the snapshot's.
            if (r.frames.empty() && !r.snapshot.empty() && ParseCount(w[0], 1e15, frame) && frame >= 1)
                r.firstFrame = static_cast<long>(frame);
            // Frames have to follow one another without a gap, because ReplayCheck finds them by
            // position. If the first line after a snapshot is frame 301, firstFrame becomes 301
            // and the next one expected is 301 + 1 = 302. Without a snapshot, firstFrame keeps the
            // value it came with.
            const long expected = r.firstFrame + static_cast<long>(r.frames.size());
            if (!ParseCount(w[0], 1e15, frame) || frame != static_cast<double>(expected))
                return fail("frame " + w[0] + " out of order (frame " + std::to_string(expected) + " expected)");
            if (!seconds(w[2], "the frame time", f.dt))
                return false;
            f.digest = w[4];
            // Each "set" or "unset" applies to the words after it until the next one; words before
            // either are read as set.
            bool setting = true;
            for (size_t i = 5; i < w.size(); ++i) {
                if (w[i] == "set" || w[i] == "unset") {
                    setting = w[i] == "set";
                    continue;
                }
                // Names are written with '=' escaped, so the first one always ends the name. What
                // follows may be empty, which is a field with an empty value, unlike an unset
                // field, kept as nullopt.
                const size_t eq = w[i].find('=');
                if (setting && eq != std::string::npos)
                    f.changes.emplace_back(w[i].substr(0, eq), w[i].substr(eq + 1));
                else if (!setting)
                    f.changes.emplace_back(w[i], std::nullopt);
                else
                    return fail("expected NAME=VALUE after 'set' (got '" + w[i] + "')");
            }
            r.frames.push_back(std::move(f));
        }
    }
    std::string scriptError;
    // The whole text is handed over, '#' lines included, so that a recording and an input script
    // remain one format.
    if (!ParseInputScript(text, r.input, scriptError)) {
        error = scriptError;
        return false;
    }
    return true;
}

namespace {
// The fields whose recorded and replayed values differ, one a line, in the order of their names. A name the state
// holds twice (a scene variable called `scene`, say) has no single recorded value: the digest alone checks it.
std::string DifferingFields(const std::map<std::string, std::string>& recorded, StateFields fields) {
    // The map is already in name order; sorting the fields the same way lets the loop walk both
    // lists side by side.
    std::stable_sort(fields.begin(), fields.end(), [](const auto& a, const auto& b) { return a.first < b.first; });
    std::string differing;
    auto differs = [&](const std::string& key, const std::string& was, const std::string& now) {
        differing += "\n  " + ReadableField(key) + ": recorded " + was + ", replayed " + now;
    };
    auto r = recorded.begin();
    for (size_t i = 0; i < fields.size() || r != recorded.end();) {
        // Above 0 the name is only in the recording, below 0 only in the replay, 0 in both. With a
        // and c recorded and a and b replayed, a is compared, b is reported as recorded "(none)",
        // and c, once the fields run out, as replayed "(none)".
        const int order = i == fields.size() ? 1 : r == recorded.end() ? -1 : fields[i].first.compare(r->first);
        if (order > 0) {
            differs(r->first, ReadableField(r->second), "(none)");
            ++r;
            continue;
        }
        // Steps over all the fields of one name together; only a name found once is compared, and
        // the recorded entry is passed once for the whole group.
        size_t next = i + 1;
        while (next < fields.size() && fields[next].first == fields[i].first)
            ++next;
        const bool once = next == i + 1;
        if (once && (order < 0 || r->second != fields[i].second))
            differs(fields[i].first, order < 0 ? "(none)" : ReadableField(r->second), ReadableField(fields[i].second));
        if (order == 0)
            ++r;
        i = next;
    }
    return differing;
}
} // namespace

// Compares one replayed frame with the recorded one. The recording holds changes only, so
// recorded_ builds up the full state from frame to frame: the calls have to follow the frames in
// order, without skipping any.
bool ReplayCheck::EndFrame(const PlaySnapshot& snapshot) {
    // With firstFrame at 301, iteration 305 is compared with frames[4].
    const long at = snapshot.iterations - recording_.firstFrame;
    const size_t index = static_cast<size_t>(at);
    if (at < 0 || index >= recording_.frames.size())
        return true; // beyond the recording: nothing to compare with
    const Recording::Frame& frame = recording_.frames[index];
    // Applied before any comparison and whatever its outcome, so that recorded_ stays in step even
    // after a frame that differs.
    for (const auto& [key, value] : frame.changes) {
        if (value)
            recorded_[key] = *value;
        else
            recorded_.erase(key);
    }
    StateFields fields = RecordedFields(snapshot);
    const bool digestAgrees = Digest(fields) == frame.digest;
    // The positions in where_ and twice_ hold only for the list of names they were built from.
    // last_ is empty at the start and after a difference, which sends the next frame to the full
    // comparison.
    bool sameNames = fields.size() == last_.size();
    for (size_t i = 0; sameNames && i < fields.size(); ++i)
        sameNames = fields[i].first == last_[i].first;
    bool agrees = digestAgrees;
    if (agrees && sameNames) {
        // Every field agreed after the last frame: only one replayed or recorded anew may differ now.
        auto agreesAt = [&](long at) {
            // Two fields share this name, so recorded_ has no single value for it; the digest has
            // already covered them.
            if (twice_[static_cast<size_t>(at)])
                return true;
            const auto was = recorded_.find(fields[static_cast<size_t>(at)].first);
            return was != recorded_.end() && was->second == fields[static_cast<size_t>(at)].second;
        };
        // A field with the same text as last time needs no lookup: it agreed then, and if its
        // recorded value has changed since, the loop over the frame's changes finds it.
        for (size_t i = 0; agrees && i < fields.size(); ++i)
            agrees = fields[i].second == last_[i].second || agreesAt(static_cast<long>(i));
        for (size_t i = 0; agrees && i < frame.changes.size(); ++i) {
            // A recorded change to a name the state does not have agrees only if it was an unset,
            // which leaves nothing in recorded_.
            const auto at = where_.find(frame.changes[i].first);
            agrees = at == where_.end() ? !recorded_.count(frame.changes[i].first) : agreesAt(at->second);
        }
    } else if (agrees) {
        // The names changed or the last frame differed: rebuild the positions, then compare every
        // field.
        where_.clear();
        twice_.assign(fields.size(), false);
        for (size_t i = 0; i < fields.size(); ++i) {
            // emplace keeps the first position and reports a repeated name, and then both places
            // are marked.
            const auto [at, first] = where_.emplace(fields[i].first, static_cast<long>(i));
            if (!first)
                twice_[i] = twice_[static_cast<size_t>(at->second)] = true;
        }
        agrees = DifferingFields(recorded_, fields).empty();
    }
    if (agrees) {
        ++matched_;
        last_ = std::move(fields);
        return true;
    }
    std::string differing = DifferingFields(recorded_, std::move(fields));
    last_.clear(); // a later call compares every field again
    if (differing.empty())
        differing = "\n  (the recorded fields agree: the recording's state line was edited or is damaged)";
    else if (digestAgrees)
        differing += "\n  (the state's digest agrees: the recorded values were edited or are damaged)";
    difference_ = "replay differs from the recording at frame " + std::to_string(snapshot.iterations) + ":" + differing;
    return false;
}

// For messages: the stored bytes are Latin-1, turned into UTF-8 for display. FieldBytes gives the
// same name or value in its own bytes.
std::string ReadableField(const std::string& escaped) {
    return Latin1ToUtf8(Unescaped(escaped));
}

std::string FieldBytes(const std::string& escaped) {
    return Unescaped(escaped);
}

// Adds the writer to the run's callbacks and keeps those already set. The writer is held by
// reference, so it has to outlive the run.
void RecordRun(PlayOptions& options, RecordingWriter& writer, uint32_t seed, double loadingFrameTime) {
    auto before = options.afterInput;
    // A run resumed from a snapshot begins after the snapshot's iteration: the recording carries the snapshot.
    const std::string resumed = options.resume;
    // Shared, because a std::function copies its callable when it is copied itself: a plain bool
    // would give each copy its own flag, and the header could be written twice.
    auto begun = std::make_shared<bool>(false);
    options.afterInput = [before, &writer, seed, loadingFrameTime, resumed,
                          begun](const PlaySnapshot& s, double dt, const InputState& input, bool closing) {
        // The header waits for the first frame, since the game's identity and the iteration the
        // run starts from are read from the snapshot passed there.
        if (!*begun) {
            *begun = true;
            SnapshotReader snapshot;
            const std::string identity = s.gameRun ? s.gameRun->Identity() : GameIdentity(s.game);
            // A run that starts anew shows iteration 1 in its first frame, so a higher number
            // means it was resumed. If the snapshot cannot be read for this game, the plain header
            // is written.
            if (s.iterations > 1 && snapshot.Read(resumed, identity, s.game, nullptr))
                writer.BeginResumed(identity, seed, resumed, snapshot.Run().input);
            else
                writer.Begin(identity, seed, loadingFrameTime);
        }
        // Recorded before the earlier callback runs; it also sets the iteration and frame time
        // that EndFrame writes once the frame is over.
        writer.Input(s.iterations, dt, input, closing);
        if (before)
            before(s, dt, input, closing);
    };
    auto after = options.afterIteration;
    options.afterIteration = [after, &writer](const PlaySnapshot& s) {
        writer.EndFrame(s);
        if (after)
            after(s);
    };
}

// Gives the run the recording's length, starting snapshot and frame times; the seed and the input
// are left to the caller. The recording is held by reference and has to outlive the run.
void ReplayRun(PlayOptions& options, const Recording& recording) {
    options.maxIterations = static_cast<long>(recording.frames.size());
    options.resume = recording.snapshot;
    // The driver counts its iterations from 1, the first one after the snapshot's when the run resumes one.
    options.frameTime = [&recording](long iteration) {
        if (iteration <= 0)
            return recording.loadingFrameTime;
        // Iteration 1 takes frames[0]. An iteration past the end repeats the last frame's time,
        // and a recording without frames gives 0, so the index never leaves the list.
        const size_t i = std::min(static_cast<size_t>(iteration), recording.frames.size());
        return i == 0 ? 0.0 : recording.frames[i - 1].dt;
    };
}
