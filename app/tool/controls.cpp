// ludovant-tool controls: what a game's players hold in each scene, the keys a gamepad's buttons press and the
// on-screen controls a touch screen shows, from the keys the scene's conditions test and the game's controls.txt.
#include <cstdio>
#include <string>

#include "base/Latin1.h"
#include "platform/Files.h"
#include "platform/Keys.h"
#include "run/Controls.h"
#include "tool/commands.h"

namespace {

// The rules told here for pads and touch buttons are carried out by the functions of
// run/Controls.h that ToolControls calls, so a change there has to be repeated in this text.
const char* kHelp =
    "Usage: ludovant-tool controls GAME_DIR|GAME.xml|gam.elv\n"
    "\n"
    "Prints, for each scene, the keys a gamepad's buttons press (the d-pad and the left stick give the arrows the\n"
    "scene tests; Start gives Return, else Escape; Back gives Escape when Start has Return; A, B, X, Y, LB and RB\n"
    "give its other keys, Space first, then in the order of the key table) and the on-screen controls a touch\n"
    "screen shows (every key it tests but Escape and the function keys, unless it tests no other). The file\n"
    "controls.txt beside the game changes both, per scene or for the whole game:\n"
    "  pad A Space                 the A button presses Space (none: nothing)\n"
    "  touch Space \"Jump\" right    an on-screen button for Space, labelled Jump, at the right (or left)\n"
    "  scene Jeu                   the lines that follow are for the scene Jeu only (scene *: every scene)\n"
    "Lines of controls.txt that are left out (and scene names the game lacks) are named as the player's log\n"
    "names them. A '#' starts a comment, also after a line's words; the file is UTF-8.\n"
    "\n"
    "Exit status: 0, or 1 when the game cannot be read or controls.txt has lines left out; 2 for a usage error.\n";

// Joins the controls with two spaces, since one control already contains single spaces: a labelled
// Space and a plain Left read as `Space "Jump" (right)  Left (left)`.
std::string Touch(const std::vector<TouchControl>& controls) {
    if (controls.empty())
        return "none";
    std::string out;
    for (const TouchControl& c : controls)
        out += (out.empty() ? "" : "  ") + std::string(KeyName(c.key)) +
               (c.label.empty() ? "" : " \"" + c.label + "\"") + (c.right ? " (right)" : " (left)");
    return out;
}

} // namespace

// Shares folder lookup and loading with the check command, then prints what controls.txt got
// wrong, followed by one block for each scene.
int ToolControls(int argc, char** argv) {
    std::string input;
    for (int i = 1; i < argc; ++i) {
        const std::string arg = argv[i];
        if (arg == "-h" || arg == "--help") {
            std::fputs(kHelp, stdout);
            return 0;
        }
        // The text chosen here may be a temporary string; it lives until the fprintf call ends, so
        // it must not be moved into a pointer variable first.
        if ((!arg.empty() && arg[0] == '-') || !input.empty()) {
            std::fprintf(stderr, "ludovant-tool controls: %s\nRun 'ludovant-tool controls --help' for the usage.\n",
                         input.empty() ? ("unknown option '" + arg + "'").c_str() : "one game at a time");
            return 2;
        }
        input = arg;
    }
    if (input.empty()) {
        std::fprintf(stderr, "ludovant-tool controls: which game? (controls GAME_DIR)\n");
        return 2;
    }
    std::string folder = input, error;
    // Given a folder, `folder` stays as typed and `file` becomes the game inside it. A folder
    // without a single clear game also comes back empty; it is then tried as a file, and the
    // loader's message replaces this one.
    std::string file = ResolveGameFolder(input, false, &error);
    if (file.empty()) { // not a folder: a game file, its folder holding controls.txt
        file = input;
        const size_t slash = input.find_last_of(kPathSeparators);
        // "games/a.xml" gives "games", "a.xml" gives "." and "/a.xml" gives "/".
        folder = slash == std::string::npos ? "." : slash == 0 ? "/" : input.substr(0, slash);
    }
    LoadedGame loaded;
    // The empty name means that no environment variable is named for the pass phrase, as when
    // check is run without --passphrase-env.
    if (!LoadGameForCheck(file, std::string(), &loaded, &error)) {
        if (!error.empty())
            std::fprintf(stderr, "ludovant-tool controls: %s\n", error.c_str());
        // A missing pass phrase ends in 1 here, where check returns 2 for it.
        return 1;
    }
    const ControlsFile controls = ReadControlsFile(folder, false);
    const std::vector<std::string> problems = ControlsProblems(controls, loaded.game);
    // Problems do not stop the listing: the scenes are still printed, and only the exit status
    // records that something was left out.
    for (const std::string& p : problems)
        std::printf("%s\n", p.c_str());
    for (size_t i = 0; i < loaded.game.scenes.size(); ++i) {
        const int scene = static_cast<int>(i);
        // Scene names are held in the game's own ISO-8859-1 and are converted for output; printed
        // raw, an accented letter would be invalid UTF-8.
        std::printf("scene %d \"%s\"\n  gamepad: %s\n  touch:   %s\n", scene,
                    Latin1ToUtf8(loaded.game.scenes[i].nom).c_str(),
                    DescribePadMapping(ScenePadMapping(loaded.game, scene, controls)).c_str(),
                    Touch(SceneTouchControls(loaded.game, scene, controls)).c_str());
    }
    return problems.empty() ? 0 : 1;
}
