// Parsing the player's options. No option: the game plays in a window of its own size, as it always has.
#include "run/PlayerOptions.h"

#include <cstring>

#ifndef LUDOVANT_VERSION
// The build may define this as a string literal; without it, --version prints "ludovant unknown".
#define LUDOVANT_VERSION "unknown"
#endif
#ifndef LUDOVANT_DEFAULT_DEV_GAME
// This has to be a string literal, because the help text below joins it to its neighbours by
// literal concatenation; any other kind of expression would not compile there.
#define LUDOVANT_DEFAULT_DEV_GAME "game.xml"
#endif

namespace {
// The help text and two error messages spell the range "1 to 16" out, and ParseScale reads two
// digits at most, so all of them change together with this value.
constexpr unsigned kMaxScale = 16;

const char kUsage[] =
    "Usage: ludovant [OPTIONS] [GAME]\n"
    "Plays the game packaged in gam.elv in the working directory (or beside the program when the working\n"
    "directory has none), in a window of the game's size. GAME, a game's folder, its .elv file (a file\n"
    "dropped on the program) or an XML game file, plays that game instead.\n"
    "\n"
    "Options:\n"
    "  --fullscreen       start in full screen, at the desktop's resolution\n"
    "  --scale N          open the window at N times the game's size (1 to 16) and scale the picture by whole\n"
    "                     factors only, so pixel art stays sharp\n"
    "  --pixel-perfect    scale the picture by whole factors only, whatever the window's size\n"
    "  --no-player-keys   leave F3, F7, F8, F11, Alt+Enter and F12 to the game alone\n"
    "  --no-error-window  when there is no game to play (gam.elv missing or damaged), say why in the log only,\n"
    "                     not in a window that waits to be closed (for scripts and tests)\n"
    "  --verbose          also show the graphics and audio libraries' own notices (LUDOVANT_VERBOSE=1 too)\n"
    "  --record FILE      write the session to FILE as it is played: the seed, every frame's time, every input\n"
    "                     change and a digest of the state after each frame (a recording; it is also an input\n"
    "                     script). ludovant-tool run --replay FILE plays it back headless and checks each frame.\n"
    "                     Never the game file the player reads; an earlier FILE is replaced only at the end\n"
    "  --replay FILE      play a recording back in the window, for watching: its seed, frame times and input\n"
    "  --continue         go on with the game where it was when its window last closed (closing the window\n"
    "                     during a game keeps it, in the folder ludovant of your data folder: $XDG_DATA_HOME\n"
    "                     or ~/.local/share; on Windows %APPDATA%\\Ludovant); the log says at the start when\n"
    "                     one is kept\n"
    "  -h, --help         show this help and exit\n"
    "  -V, --version      show the version and exit\n"
    "\n"
    "Keys:\n"
    "  F3                 the inspector on or off: frame times, objects' boxes and names, the object under the\n"
    "                     mouse, the scene's variables and timers, the events run (over the picture, never in\n"
    "                     it)\n"
    "  F11, Alt+Enter     full screen on or off\n"
    "  F7, F8             keep the game there and then (as closing the window does); go back to the kept\n"
    "                     game\n"
    "  F12                save the game's picture, at the game's size, as ludovant-DATE_TIME.png in the folder\n"
    "                     Ludovant of your pictures folder ($XDG_PICTURES_DIR or ~/Pictures); the log says where\n"
    "  Escape             belongs to the game (the games quit with it, or not, as they choose)\n"
    "  The game sees every key, the player's own included.\n"
    "\n"
    "The picture keeps the game's aspect: scaled to fit the window, centred, black bars on the other sides.\n"
    "The game sees the mouse in its own pixels. In the bars the position stops at the picture's edge, and a\n"
    "button pressed there is not given to the game.\n"
    "\n"
    "Environment:\n"
    "  LUDOVANT_PASSPHRASE   pass phrase of gam.elv (default: the one the player was built with)\n"
    "  LUDOVANT_DEV_GAME     unencrypted game file read when gam.elv gives no game (default: " LUDOVANT_DEFAULT_DEV_GAME
    ")\n"
    "  LUDOVANT_PLAYER_KEYS  0 (or off, no, false) turns the player's keys off, as --no-player-keys does;\n"
    "                        1 (or on, yes, true) keeps them (default)\n"
    "  LUDOVANT_RECORD       a file to record the session to, as --record does (the option wins)\n"
    "  LUDOVANT_ERROR_WINDOW 0 (or off, no, false) says why there is no game in the log only, as\n"
    "                        --no-error-window does; 1 (or on, yes, true) in a window too (default)\n";

// Builds the answer that stops the program before any game: `play` is false, and the caller finds
// the texts and the status in the result instead of having them printed here.
PlayerCommand Exit(int status, std::string output, std::string error) {
    PlayerCommand c;
    c.play = false;
    c.exitStatus = status;
    c.output = std::move(output);
    c.error = std::move(error);
    return c;
}

// A command line that cannot be used ends with status 2, where --help and --version end with 0, so
// that a script can tell them apart.
PlayerCommand UsageError(const std::string& what) {
    return Exit(2, std::string(), "ludovant: " + what + " (see ludovant --help)\n");
}

// An on/off environment variable: "0", "off", "no", "false" turn it off; "1", "on", "yes", "true" or an empty
// value turn it on. Unset (nullptr) leaves `value`. False for anything else.
bool ReadSwitch(const char* text, bool& value) {
    // Unset counts as success, so the callers report only a value that was given and not
    // understood; this is also why they can build a std::string from the pointer in their error
    // message.
    if (!text)
        return true;
    const std::string v = text;
    if (v == "0" || v == "off" || v == "no" || v == "false")
        value = false;
    else if (v.empty() || v == "1" || v == "on" || v == "yes" || v == "true")
        value = true;
    else
        return false;
    return true;
}

// A whole number from 1 to kMaxScale, nothing else in the text.
bool ParseScale(const char* text, unsigned& scale) {
    // Two characters at most keep the sum below 100, so the loop cannot overflow however long the
    // argument is.
    if (!text || !*text || std::strlen(text) > 2)
        return false;
    unsigned v = 0;
    for (const char* c = text; *c; ++c) {
        if (*c < '0' || *c > '9')
            return false;
        // For "16", v goes from 0 to 1, then to 1 * 10 + 6 = 16.
        v = v * 10 + static_cast<unsigned>(*c - '0');
    }
    // "0", "00" and "17" stop here; "08" passes as 8.
    if (v < 1 || v > kMaxScale)
        return false;
    // Written only once the whole text is accepted, so a refused value leaves the caller's scale
    // as it was.
    scale = v;
    return true;
}
} // namespace

// Reads the environment first and the arguments after it, left to right, so an option overrides
// the variable that sets the same thing. The first error ends the reading with a UsageError; the
// conflicts between options are checked once all of them are known.
PlayerCommand ParsePlayerCommand(int argc, const char* const* argv, const char* playerKeysEnv,
                                 const char* errorWindowEnv) {
    PlayerCommand command;
    PresentationOptions& p = command.presentation;
    if (!ReadSwitch(playerKeysEnv, p.playerKeys))
        return UsageError("LUDOVANT_PLAYER_KEYS is '" + std::string(playerKeysEnv) +
                          "'; it takes 0 (keys off) or 1 (keys on)");
    if (!ReadSwitch(errorWindowEnv, command.errorWindow))
        return UsageError("LUDOVANT_ERROR_WINDOW is '" + std::string(errorWindowEnv) +
                          "'; it takes 0 (the log only) or 1 (a window too)");
    for (int i = 1; i < argc; ++i) {
        const std::string arg = argv[i];
        // Help and version answer at once and drop what was read before them, but they do not hide
        // an earlier mistake: an unknown option placed before --help is reported instead.
        if (arg == "-h" || arg == "--help")
            return Exit(0, kUsage, std::string());
        if (arg == "-V" || arg == "--version")
            return Exit(0, std::string("ludovant ") + LUDOVANT_VERSION + "\n", std::string());
        if (arg == "--fullscreen") {
            p.fullscreen = true;
        } else if (arg == "--pixel-perfect") {
            p.integerScale = true;
        } else if (arg == "--no-player-keys") {
            p.playerKeys = false;
        } else if (arg == "--no-error-window") {
            command.errorWindow = false;
        } else if (arg == "--record" || arg == "--replay") {
            // The file is the next argument, whatever it looks like; a missing or empty one is
            // refused, so that an empty path can go on meaning "not asked for" in the checks at
            // the end. A repeated option replaces the earlier path.
            if (i + 1 >= argc || !*argv[i + 1])
                return UsageError(arg + " needs a file");
            (arg == "--record" ? command.recordPath : command.replayPath) = argv[++i];
        } else if (arg == "--continue") {
            command.resume = true;
        } else if (arg == "--scale" || arg.rfind("--scale=", 0) == 0) {
            // "--scale" alone is 7 characters long. "--scale=3" has 9, and its value starts at
            // offset 8; "--scale=" gives an empty value, which ParseScale refuses. The separate
            // form takes the next argument and moves `i` past it, or gives nullptr at the end of
            // the line.
            const bool joined = arg.size() > 7;
            const char* value = joined ? argv[i] + 8 : (i + 1 < argc ? argv[++i] : nullptr);
            if (!value)
                return UsageError("--scale needs a whole number from 1 to 16");
            if (!ParseScale(value, p.scale))
                return UsageError("--scale takes a whole number from 1 to 16, not '" + std::string(value) + "'");
            // Asking for a scale also turns on whole factors, as --pixel-perfect does alone.
            p.integerScale = true;
        } else if (arg.empty() || arg[0] != '-') {
            // The emptiness test in the condition above comes first, so that an empty argument
            // reaches this branch and its own message below instead of being taken for an option.
            if (!command.gamePath.empty())
                return UsageError("one game at a time ('" + command.gamePath + "', then '" + arg + "')");
            if (arg.empty())
                return UsageError("the game's path is empty");
            command.gamePath = arg;
        } else {
            // A lone "-" ends here too, since it starts with a dash and matches no option.
            return UsageError("unknown option '" + arg + "'");
        }
    }
    // Tested after the loop, so that the order of the two options does not matter.
    if (!command.recordPath.empty() && !command.replayPath.empty())
        return UsageError("--record and --replay cannot go together");
    if (command.resume && (!command.recordPath.empty() || !command.replayPath.empty()))
        return UsageError("--continue cannot go with --record or --replay: a recording plays from the start");
    return command;
}
