// Gamepad buttons, their default keys for a scene, the controls file, and a pad's keys given to the input.
#include "platform/Gamepad.h"

#include <algorithm>
#include <sstream>

#include "platform/Keys.h"

namespace {
// Turns gamepad buttons and the left stick into held keys. A scene's mapping starts from the keys
// it tests (DefaultPadMapping), and the parsed controls file can then override single buttons
// (ControlsFile::MappingFor). Pads holds the last known state of each pad and the mapping in
// force. Every accepted change to either goes through ApplyPads, which works out the whole set of
// held keys again and hands it to InputState, so no setter has to track which key it pressed or
// released.
constexpr std::array<std::string_view, kPadButtonCount> kButtonNames = {
    "A", "B", "X", "Y", "LB", "RB", "Back", "Start", "LStick", "RStick", "DPadUp", "DPadDown", "DPadLeft", "DPadRight"};

constexpr int B(PadButton b) {
    return static_cast<int>(b);
}

bool Reads(const std::vector<int>& keys, Key key) {
    return std::find(keys.begin(), keys.end(), Code(key)) != keys.end();
}

// Where a key comes among the face buttons: Space first, then the key table's order (letters, digits, others).
int FacePriority(int key) {
    // Key codes reaching the sort are 0 or more, so -1 puts Space ahead of them.
    return key == Code(Key::Space) ? -1 : key;
}

// Splits a line into words; a word in double quotes may hold spaces; a '#' outside quotes starts a comment that
// runs to the end of the line. False on an unclosed quote.
bool Words(const std::string& line, std::vector<std::string>& words) {
    words.clear();
    // The index moves inside each branch: one blank, a quoted word with both its quotes, or a bare
    // word at a time.
    for (size_t i = 0; i < line.size();) {
        if (line[i] == ' ' || line[i] == '\t' || line[i] == '\r') {
            ++i;
        } else if (line[i] == '#') {
            break;
        } else if (line[i] == '"') {
            const size_t end = line.find('"', i + 1);
            if (end == std::string::npos)
                return false;
            // Empty quotes still give a word, an empty one, so a label can be left blank while the
            // side after it is given.
            words.push_back(line.substr(i + 1, end - i - 1));
            i = end + 1;
        } else {
            size_t end = i;
            // A bare word ends only at a blank, so a '#' or a quote in its middle belongs to it:
            // a#b is one word, not a word and a comment.
            while (end < line.size() && line[end] != ' ' && line[end] != '\t' && line[end] != '\r')
                ++end;
            words.push_back(line.substr(i, end - i));
            i = end;
        }
    }
    return true;
}
} // namespace

// A button's number is its place in kButtonNames, so that table must keep the order of PadButton.
// The match is exact, case included.
int PadButtonFromName(std::string_view name) {
    for (int i = 0; i < kPadButtonCount; ++i)
        if (kButtonNames[static_cast<size_t>(i)] == name)
            return i;
    return -1;
}

std::string_view PadButtonName(int button) {
    return button >= 0 && button < kPadButtonCount ? kButtonNames[static_cast<size_t>(button)] : std::string_view();
}

PadMapping DefaultPadMapping(const std::vector<int>& keysTested) {
    PadMapping m;
    const std::pair<PadButton, Key> arrows[] = {{PadButton::DPadUp, Key::Up},
                                                {PadButton::DPadDown, Key::Down},
                                                {PadButton::DPadLeft, Key::Left},
                                                {PadButton::DPadRight, Key::Right}};
    for (const auto& [button, key] : arrows)
        if (Reads(keysTested, key))
            m.keys[B(button)] = Code(key);
    // A scene testing both Return and Escape gets Return on Start and Escape on Back; one testing
    // Escape alone gets it on Start, and Back stays without a key.
    if (Reads(keysTested, Key::Return))
        m.keys[B(PadButton::Start)] = Code(Key::Return);
    else if (Reads(keysTested, Key::Escape))
        m.keys[B(PadButton::Start)] = Code(Key::Escape);
    if (Reads(keysTested, Key::Escape) && m.keys[B(PadButton::Start)] != Code(Key::Escape))
        m.keys[B(PadButton::Back)] = Code(Key::Escape);

    std::vector<int> others;
    // Keeps each remaining key once, leaving out codes outside the key table and keys that already
    // have a button, so a key listed twice does not use up two face buttons.
    for (int key : keysTested)
        if (key >= 0 && key < kKeyCodeCount && std::find(m.keys.begin(), m.keys.end(), key) == m.keys.end() &&
            key != Code(Key::Escape) && std::find(others.begin(), others.end(), key) == others.end())
            others.push_back(key);
    std::sort(others.begin(), others.end(), [](int a, int b) { return FacePriority(a) < FacePriority(b); });
    const PadButton faces[] = {PadButton::A, PadButton::B, PadButton::X, PadButton::Y, PadButton::LB, PadButton::RB};
    for (size_t i = 0; i < others.size() && i < std::size(faces); ++i)
        m.keys[B(faces[i])] = others[i];
    return m;
}

void ApplyPads(const std::array<PadState, kMostPads>& pads, const PadMapping& mapping, InputState& input) {
    // Gathered over all pads before anything is written: a key stays held while any pad, button or
    // stick direction mapped to it is down, even if another one mapped to it is released.
    std::array<bool, kKeyCodeCount> held{};
    const auto hold = [&](int button) {
        const int key = mapping.keys[static_cast<size_t>(button)];
        if (key >= 0 && key < kKeyCodeCount)
            held[static_cast<size_t>(key)] = true;
    };
    for (const PadState& pad : pads) {
        if (!pad.connected)
            continue;
        for (int b = 0; b < kPadButtonCount; ++b)
            if (pad.buttons[static_cast<size_t>(b)])
                hold(b);
        // The stick goes through the d-pad's entries, so remapping DPadLeft also changes what
        // leaning left presses. The threshold itself counts (-0.5 is a press), and a diagonal such
        // as x = -0.7, y = 0.6 holds both left and down.
        if (pad.x <= -kStickThreshold)
            hold(B(PadButton::DPadLeft));
        if (pad.x >= kStickThreshold)
            hold(B(PadButton::DPadRight));
        if (pad.y <= -kStickThreshold)
            hold(B(PadButton::DPadUp));
        if (pad.y >= kStickThreshold)
            hold(B(PadButton::DPadDown));
    }
    // Keys not held are written too; that is how a released button, or a key dropped by a new
    // mapping, gets released.
    for (int key = 0; key < kKeyCodeCount; ++key)
        input.SetPadKey(key, held[static_cast<size_t>(key)]);
}

void Pads::SetMapping(const PadMapping& mapping, InputState& input) {
    mapping_ = mapping;
    // A button still down across the change now holds its new key, and its former key is let go
    // unless something else maps to it.
    ApplyPads(state_, mapping_, input);
}

// Null for a number outside 0 to kMostPads - 1; the setters then do nothing.
PadState* Pads::Pad(int pad) {
    return pad >= 0 && pad < kMostPads ? &state_[static_cast<size_t>(pad)] : nullptr;
}

// The state is wiped on connection and disconnection alike, so a button down when the pad goes
// away does not leave its key held.
void Pads::SetConnected(int pad, bool connected, InputState& input) {
    if (PadState* p = Pad(pad)) {
        *p = PadState();
        p->connected = connected;
        ApplyPads(state_, mapping_, input);
    }
}

void Pads::SetButton(int pad, int button, bool down, InputState& input) {
    PadState* p = Pad(pad);
    if (!p || button < 0 || button >= kPadButtonCount)
        return;
    p->connected = true;
    p->buttons[static_cast<size_t>(button)] = down;
    ApplyPads(state_, mapping_, input);
}

void Pads::SetAxis(int pad, int axis, float value, InputState& input) {
    PadState* p = Pad(pad);
    // NaN is the one value not equal to itself. It must be refused before the clamp, where
    // std::min(1.f, NaN) gives 1 and would read as a full lean right or down.
    if (!p || (axis != 0 && axis != 1) || !(value == value))
        return;
    p->connected = true;
    (axis == 0 ? p->x : p->y) = std::max(-1.f, std::min(1.f, value));
    ApplyPads(state_, mapping_, input);
}

// Unlike SetButton and SetAxis, this takes the connected flag as given, so it can also disconnect
// a pad. A NaN axis counts as centred.
void Pads::SetPad(int pad, const PadState& state, InputState& input) {
    if (PadState* p = Pad(pad)) {
        *p = state;
        p->x = std::max(-1.f, std::min(1.f, state.x == state.x ? state.x : 0.f));
        p->y = std::max(-1.f, std::min(1.f, state.y == state.y ? state.y : 0.f));
        ApplyPads(state_, mapping_, input);
    }
}

bool Pads::AnyConnected() const {
    return std::any_of(state_.begin(), state_.end(), [](const PadState& p) { return p.connected; });
}

ControlsFile ParseControlsFile(const std::string& text) {
    ControlsFile file;
    // This first section has no scene name: lines before any scene line apply to the whole game.
    file.sections.emplace_back();
    std::istringstream in(text);
    std::string line;
    std::vector<std::string> w;
    // Blank and comment lines are counted too, so the number in an error matches the text. A bad
    // line is reported and left out, and reading goes on.
    for (int number = 1; std::getline(in, line); ++number) {
        const auto bad = [&](const std::string& why) {
            file.errors.push_back("ligne " + std::to_string(number) + " : " + why);
        };
        if (!Words(line, w)) {
            bad("il manque le guillemet qui ferme un libellé");
            continue;
        }
        if (w.empty())
            continue;
        if (w[0] == "scene" && w.size() == 2) {
            file.sections.emplace_back();
            file.sections.back().scene = w[1] == "*" ? std::string() : w[1];
        } else if (w[0] == "pad" && w.size() == 3) {
            const int button = PadButtonFromName(w[1]);
            // Both "none" and an unknown name can give a negative key, so the word itself is
            // compared again below to tell them apart.
            const int key = w[2] == "none" ? -1 : KeyFromName(w[2]);
            if (button < 0)
                bad("\"" + w[1] +
                    "\" n'est pas un bouton de manette (A B X Y LB RB Back Start LStick RStick DPadUp DPadDown "
                    "DPadLeft DPadRight)");
            else if (key < 0 && w[2] != "none")
                bad("\"" + w[2] + "\" n'est pas un nom de touche (a à z, Left, Return, Space...) ni none");
            else
                file.sections.back().pad.emplace_back(button, key);
        } else if (w[0] == "touch" && w.size() >= 2 && w.size() <= 4) {
            const int key = KeyFromName(w[1]);
            const bool arrow =
                key == Code(Key::Left) || key == Code(Key::Right) || key == Code(Key::Up) || key == Code(Key::Down);
            // The third word is the label whatever it says: touch Left right shows "right" on the
            // left side. Choosing a side therefore takes all four words.
            const std::string side = w.size() == 4 ? w[3] : arrow ? "left" : "right";
            if (key < 0)
                bad("\"" + w[1] + "\" n'est pas un nom de touche (a à z, Left, Return, Space...)");
            else if (side != "left" && side != "right")
                bad("le côté est left ou right, pas \"" + side + "\"");
            else
                file.sections.back().touch.push_back(TouchControl{key, w.size() > 2 ? w[2] : "", side == "right"});
        } else {
            bad("attendu : pad BOUTON TOUCHE, touch TOUCHE \"LIBELLÉ\" left|right, ou scene NOM");
        }
    }
    return file;
}

PadMapping ControlsFile::MappingFor(const std::string& scene, const std::vector<int>& keysTested) const {
    PadMapping m = DefaultPadMapping(keysTested);
    // Two passes, the whole game's lines and then the scene's own, so the scene wins wherever its
    // lines stand in the file. With pad A Return under scene Jeu and pad A Space under a later
    // scene *, Jeu gets Return. Within a pass the last line wins, and a key of -1 takes away a
    // default.
    for (bool own : {false, true})
        for (const Section& s : sections)
            if (own ? (!s.scene.empty() && s.scene == scene) : s.scene.empty())
                for (const auto& [button, key] : s.pad)
                    m.keys[static_cast<size_t>(button)] = key;
    return m;
}

bool ControlsFile::TouchFor(const std::string& scene, const std::vector<int>& keysTested,
                            std::vector<TouchControl>& out) const {
    out.clear();
    // The scene's own lines are taken as written, without checking that it tests their keys.
    // Several sections naming the same scene add up in file order.
    for (const Section& s : sections)
        if (!s.scene.empty() && s.scene == scene)
            out.insert(out.end(), s.touch.begin(), s.touch.end());
    if (!out.empty())
        return true;
    // The whole game's lines give the scenes that test their keys their labels and sides; a scene that tests none
    // of them is not left without controls.
    for (const Section& s : sections)
        if (s.scene.empty())
            for (const TouchControl& c : s.touch)
                if (std::find(keysTested.begin(), keysTested.end(), c.key) != keysTested.end())
                    out.push_back(c);
    return !out.empty();
}

// Each unknown name is given once, in file order, however many sections use it.
std::vector<std::string> ControlsFile::UnknownScenes(const std::vector<std::string>& scenes) const {
    std::vector<std::string> unknown;
    for (const Section& s : sections)
        if (!s.scene.empty() && std::find(scenes.begin(), scenes.end(), s.scene) == scenes.end() &&
            std::find(unknown.begin(), unknown.end(), s.scene) == unknown.end())
            unknown.push_back(s.scene);
    return unknown;
}

std::string DescribePadMapping(const PadMapping& mapping) {
    std::string out;
    for (int b = 0; b < kPadButtonCount; ++b) {
        const int key = mapping.keys[static_cast<size_t>(b)];
        // Buttons without a key are skipped, and the separator goes in only once something has
        // been written.
        if (key >= 0)
            out += (out.empty() ? "" : "  ") + std::string(PadButtonName(b)) + ": " + std::string(KeyName(key));
    }
    return out.empty() ? "none" : out;
}
