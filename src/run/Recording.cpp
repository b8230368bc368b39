// Writing, reading and checking recordings of a session.
#include "run/Recording.h"

#include <algorithm>
#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <sstream>
#include <unordered_map>

#include "model/Game.h"
#include "model/OpenSaveGame.h"
#include "platform/Keys.h"
#include "platform/View.h"
#include "run/FrameLoop.h"
#include "base/Latin1.h"
#include "scene/SceneIG.h"

namespace {
constexpr char kMagic[] = "# ludovant recording 1";

uint64_t Fnv1a(const std::string& bytes, uint64_t h = 1469598103934665603ull) {
    for (unsigned char c : bytes) {
        h ^= c;
        h *= 1099511628211ull;
    }
    return h;
}

std::string Hex(uint64_t v) {
    char s[17];
    std::snprintf(s, sizeof s, "%016llx", static_cast<unsigned long long>(v));
    return s;
}

// The shortest text that reads back as the same number.
std::string Number(double v) {
    char s[32];
    for (int precision = 6; precision <= 17; ++precision) {
        std::snprintf(s, sizeof s, "%.*g", precision, v);
        if (std::strtod(s, nullptr) == v)
            break;
    }
    return s;
}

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
        if (text[i] == '%' && i + 2 < text.size()) {
            out += static_cast<char>(std::strtol(text.substr(i + 1, 2).c_str(), nullptr, 16));
            i += 2;
        } else {
            out += text[i];
        }
    }
    return out;
}

void AddVariables(StateFields& fields, const std::string& prefix, const std::string& open, const std::string& close,
                  const ListVariable& variables) {
    std::unordered_map<std::string, int> seen;
    for (size_t i = 0; i < variables.noms.size(); ++i) {
        const std::string& name = variables.noms[i];
        const int n = ++seen[name];
        std::string key = prefix + open + Escaped(name) + (n > 1 ? "#" + std::to_string(n) : "") + close;
        fields.emplace_back(std::move(key), i < variables.valeurs.size() ? Number(variables.valeurs[i]) : "");
    }
}

bool ParseDouble(const std::string& word, double& v) {
    char* end = nullptr;
    errno = 0;
    v = std::strtod(word.c_str(), &end);
    return !word.empty() && *end == '\0' && errno == 0;
}
} // namespace

std::string GameIdentity(const Game& game) {
    return Hex(Fnv1a(OpenSaveGame("", game, false).Text()));
}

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
    if (bytes_ > 0)
        Close();
}

bool RecordingWriter::Open(const std::string& path, std::string& error) {
    failure_ = 0;
    // A new recording grows under its own name, so that a session killed keeps what it played.
    return file_.Open(path, &error, true);
}

void RecordingWriter::Write(const std::string& text) {
    if (!file_.IsOpen())
        return;
    if (!failure_ &&
        (std::fwrite(text.data(), 1, text.size(), file_.Stream()) != text.size() || std::fflush(file_.Stream()) != 0))
        failure_ = errno ? errno : EIO;
    bytes_ += static_cast<long>(text.size());
}

void RecordingWriter::Begin(const std::string& gameIdentity, uint32_t seed, double loadingFrameTime) {
    Write(std::string(kMagic) +
          "\n# An input script for ludovant-tool run --input; ludovant-tool run --replay "
          "plays it back and checks every frame.\n# game " +
          gameIdentity + "\n# seed " + std::to_string(seed) + "\n# loading " + Number(loadingFrameTime) + "\n");
}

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
        if (name.empty())
            continue;
        if (pressed)
            lines += frame + "key down " + std::string(name) + "\n";
        if (!input.IsKeyHeld(k) && (pressed || previous_.IsKeyHeld(k)))
            lines += frame + "key up " + std::string(name) + "\n";
    }
    if (closing)
        lines += frame + "close\n";
    previous_ = input;
    if (!lines.empty())
        Write(lines);
}

void RecordingWriter::EndFrame(const PlaySnapshot& snapshot) {
    const StateFields fields = RecordedFields(snapshot);
    std::string set, unset;
    std::map<std::string, std::string> now;
    for (const auto& [key, value] : fields) {
        auto was = fields_.find(key);
        if (was == fields_.end() || was->second != value)
            set += " " + key + "=" + value;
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

bool ParseRecording(std::string text, Recording& r, std::string& error) {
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
        if (line.size() < 2 || line[0] != '#')
            continue;
        std::istringstream words(line.substr(1));
        std::vector<std::string> w;
        for (std::string word; words >> word;)
            w.push_back(word);
        auto fail = [&](const std::string& why) {
            error = "line " + std::to_string(lineNumber) + ": " + why;
            return false;
        };
        if (w.size() == 2 && w[0] == "game") {
            r.game = w[1];
        } else if (w.size() == 2 && w[0] == "seed") {
            double seed = 0;
            if (!ParseDouble(w[1], seed) || seed < 0 || seed > 4294967295.0)
                return fail("the seed must be a whole number from 0 to 4294967295");
            r.seed = static_cast<uint32_t>(seed);
        } else if (w.size() == 2 && w[0] == "loading") {
            if (!ParseDouble(w[1], r.loadingFrameTime))
                return fail("the loading time must be a number of seconds");
        } else if (w.size() >= 5 && w[1] == "dt" && w[3] == "state") {
            Recording::Frame f;
            double frame = 0;
            if (!ParseDouble(w[0], frame) || frame != static_cast<double>(r.frames.size() + 1))
                return fail("frame " + w[0] + " out of order (frame " + std::to_string(r.frames.size() + 1) +
                            " expected)");
            if (!ParseDouble(w[2], f.dt) || !(f.dt >= 0))
                return fail("the frame time must be a number of seconds");
            f.digest = w[4];
            bool setting = true;
            for (size_t i = 5; i < w.size(); ++i) {
                if (w[i] == "set" || w[i] == "unset") {
                    setting = w[i] == "set";
                    continue;
                }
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
    if (!ParseInputScript(text, r.input, scriptError)) {
        error = scriptError;
        return false;
    }
    return true;
}

bool ReplayCheck::EndFrame(const PlaySnapshot& snapshot) {
    const size_t index = static_cast<size_t>(snapshot.iterations) - 1;
    if (index >= recording_.frames.size())
        return true; // beyond the recording: nothing to compare with
    const Recording::Frame& frame = recording_.frames[index];
    for (const auto& [key, value] : frame.changes) {
        if (value)
            recorded_[key] = *value;
        else
            recorded_.erase(key);
    }
    const StateFields fields = RecordedFields(snapshot);
    if (Digest(fields) == frame.digest) {
        ++matched_;
        return true;
    }
    std::ostringstream out;
    out << "replay differs from the recording at frame " << snapshot.iterations << ":";
    std::map<std::string, std::string> replayed(fields.begin(), fields.end());
    bool named = false;
    for (const auto& [key, value] : recorded_) {
        auto it = replayed.find(key);
        const std::string now = it == replayed.end() ? "(none)" : ReadableField(it->second);
        if (it == replayed.end() || it->second != value) {
            out << "\n  " << ReadableField(key) << ": recorded " << ReadableField(value) << ", replayed " << now;
            named = true;
        }
    }
    for (const auto& [key, value] : replayed)
        if (!recorded_.count(key)) {
            out << "\n  " << ReadableField(key) << ": recorded (none), replayed " << ReadableField(value);
            named = true;
        }
    if (!named)
        out << "\n  (the recorded fields agree: the recording's state line was edited or is damaged)";
    difference_ = out.str();
    return false;
}

std::string ReadableField(const std::string& escaped) {
    return Latin1ToUtf8(Unescaped(escaped));
}

std::string FieldBytes(const std::string& escaped) {
    return Unescaped(escaped);
}

void RecordRun(PlayOptions& options, RecordingWriter& writer, uint32_t seed, double loadingFrameTime) {
    auto before = options.afterInput;
    options.afterInput = [before, &writer, seed, loadingFrameTime](const PlaySnapshot& s, double dt,
                                                                   const InputState& input, bool closing) {
        if (s.iterations == 1)
            writer.Begin(GameIdentity(s.game), seed, loadingFrameTime);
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

void ReplayRun(PlayOptions& options, const Recording& recording) {
    options.maxIterations = static_cast<long>(recording.frames.size());
    options.frameTime = [&recording](long iteration) {
        if (iteration <= 0)
            return recording.loadingFrameTime;
        const size_t i = std::min(static_cast<size_t>(iteration), recording.frames.size());
        return i == 0 ? 0.0 : recording.frames[i - 1].dt;
    };
}
