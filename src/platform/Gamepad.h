// Gamepads in the standard layout (d-pad and left stick, four face buttons, shoulders, Back and Start), and how
// a pad's buttons become the keys a scene reads. Games know only keys: a pad presses the keys its mapping names,
// with the same rule as the keyboard (no press lost). Backends fill PadState from their devices (SFML's
// joysticks, the browser's Gamepad API, input scripts); the run chooses the mapping for each scene.
#pragma once

#include <array>
#include <string>
#include <string_view>
#include <vector>

#include "platform/Input.h"

enum class PadButton : int {
    A,
    B,
    X,
    Y,
    LB,
    RB,
    Back,
    Start,
    LStick,
    RStick,
    DPadUp,
    DPadDown,
    DPadLeft,
    DPadRight,
    Count
};
constexpr int kPadButtonCount = static_cast<int>(PadButton::Count);
constexpr int kMostPads = 8;
// How far the stick must lean for its direction to be pressed.
constexpr float kStickThreshold = 0.5f;

// "A", "B", ... "DPadRight"; -1 for a name that is no button.
int PadButtonFromName(std::string_view name);
std::string_view PadButtonName(int button);

struct PadState {
    bool connected = false;
    std::array<bool, kPadButtonCount> buttons{};
    float x = 0, y = 0; // the left stick, -1 to 1 (y grows downwards)
};

// The key each button presses (-1: none). The stick leans as the d-pad's buttons.
struct PadMapping {
    std::array<int, kPadButtonCount> keys;
    PadMapping() { keys.fill(-1); }
};

// The mapping for a scene that tests `keysTested` (key codes, in any order):
// - the d-pad and the stick: Up, Down, Left, Right, each when the scene reads it;
// - Start: Return when the scene reads it, else Escape; Back: Escape when the scene reads it and Start has
//   another key;
// - A, B, X, Y, then LB and RB: the scene's other keys, Space first, then in the key table's order (a to z, the
//   digits, then the others), one each; a seventh key has no button unless the controls file gives it one.
PadMapping DefaultPadMapping(const std::vector<int>& keysTested);

// The keys held by the pads under `mapping`, given to `input` (which keeps them apart from the keyboard's).
void ApplyPads(const std::array<PadState, kMostPads>& pads, const PadMapping& mapping, InputState& input);

// The pads a window reads and the mapping of the scene being played: backends report each change as it comes
// (so a press and a release within one frame are still a press of that frame), the run sets the mapping when a
// scene starts. A pad that reports anything is connected.
class Pads {
public:
    void SetMapping(const PadMapping& mapping, InputState& input);
    const PadMapping& Mapping() const { return mapping_; }
    void SetConnected(int pad, bool connected, InputState& input);
    void SetButton(int pad, int button, bool down, InputState& input);
    // axis 0 is X, 1 is Y; the value is clamped to -1..1.
    void SetAxis(int pad, int axis, float value, InputState& input);
    // A pad read whole (a backend that samples its pads each frame).
    void SetPad(int pad, const PadState& state, InputState& input);
    bool AnyConnected() const;

private:
    PadState* Pad(int pad);
    std::array<PadState, kMostPads> state_{};
    PadMapping mapping_;
};

// The controls file beside a game: per scene or for the whole game, which key a pad's button presses, and which
// keys a touch screen shows, with their labels and sides.
//   # a comment (also after a line's words)
//   pad A Space          the A button presses Space ("none": nothing)
//   touch Space "Jump" right   an on-screen button for Space labelled Jump on the right ("left" too; the label
//                        and the side may be left out: the key's own name, arrows at the left, others at the right)
//   scene Jeu            the lines that follow are for the scene named Jeu only ("scene *": every scene again)
struct TouchControl {
    int key = -1;
    std::string label; // UTF-8; empty: the page names the key itself
    bool right = true; // the side of the screen; arrows are drawn as one pad, the other keys as one group
};
struct ControlsFile {
    struct Section {
        std::string scene;                    // empty: every scene
        std::vector<std::pair<int, int>> pad; // (button, key or -1)
        std::vector<TouchControl> touch;
    };
    std::vector<Section> sections;
    std::vector<std::string> errors; // "ligne 3 : ..." for each line left out (they go to the player's log)

    // The scene's mapping: the default for its keys, then the whole game's lines, then its own.
    PadMapping MappingFor(const std::string& scene, const std::vector<int>& keysTested) const;
    // The touch controls the file gives the scene that tests `keysTested`: its own lines when it has any, else the
    // whole game's lines for the keys it tests; false when that leaves none (the scene's defaults then apply).
    bool TouchFor(const std::string& scene, const std::vector<int>& keysTested, std::vector<TouchControl>& out) const;
    // The scene names of `scene NAME` lines that are none of `scenes` (their lines apply to no scene).
    std::vector<std::string> UnknownScenes(const std::vector<std::string>& scenes) const;
};
ControlsFile ParseControlsFile(const std::string& text);

// The mapping as one line a person reads: "A: Space  Start: Return  DPadLeft: Left" ("none" when empty).
std::string DescribePadMapping(const PadMapping& mapping);
