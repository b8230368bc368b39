// ludovant-tool run: plays a game headless, exactly as the player would, on virtual time and scripted
// input, and reports its state at the end.
#include <cerrno>
#include <chrono>
#include <climits>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <optional>
#include <set>
#include <sstream>
#include <string>
#include <sys/stat.h>
#include <unistd.h>

#include "model/Game.h"
#include "model/Settings.h"
#include "platform/Display.h"
#include "platform/Files.h"
#include "platform/InputScript.h"
#include "platform/OutputFile.h"
#include "platform/sfml/ErrorSink.h"
#include "platform/sfml/OffscreenWindow.h"
#include "base/Fallbacks.h"
#include "run/FrameLoop.h"
#include "base/Latin1.h"
#include "run/Recording.h"
#include "run/StateDump.h"
#include "run/Trace.h"
#include "tool/FileIo.h"
#include "tool/Report.h"
#include "tool/commands.h"

namespace {

// Printed whole to standard output by --help, while a usage error only points to it on standard
// error. An option added to the loop of ToolRun needs its entry here as well, since nothing ties
// the two together.
const char* kHelp =
    "Usage: ludovant-tool run [DIR] [options]\n"
    "\n"
    "Plays the game of DIR (default: the current directory) exactly as the player would, with DIR as the\n"
    "working directory, on virtual time: every frame lasts exactly --dt seconds.\n"
    "\n"
    "Options:\n"
    "  --frames N          stop after N iterations of the frame loop (default: until the game ends)\n"
    "  --dt S              seconds per frame (default 1/60)\n"
    "  --seed N            seed of the game's random generator (default 1)\n"
    "  --input FILE        input script, one event a line: '12 key down Left', '40 key up Left',\n"
    "                      '5 mouse move 320 200', '6 mouse down Left', '7 mouse up Left', '90 close',\n"
    "                      gamepads '12 pad 0 button A down', '13 pad 0 axis X 0.8' (docs/player.md);\n"
    "                      lines may come in any order (events of one frame play in their written order)\n"
    "  --replay FILE       play a recording (ludovant --record FILE) with its seed, frame times and input, and\n"
    "                      check the state after every frame: prints 'replay matches all N frames', or the\n"
    "                      first frame whose state differs with each field that differs, and exits with 1\n"
    "  --record FILE       write the run as a recording, as ludovant --record does\n"
    "  --snapshot-at K FILE  write the whole run's state after iteration K to FILE (a versioned snapshot)\n"
    "  --resume FILE       continue the run a snapshot was taken of, from the iteration after it: --frames\n"
    "                      then counts the iterations played from there; a snapshot of another game or\n"
    "                      version, or a damaged one, is refused with one line and the game starts anew\n"
    "  --xml FILE          read the game from this XML file instead of DIR/gam.elv\n"
    "  --no-render         draw nothing (no display needed)\n"
    "  --screenshot F.png  save the last displayed frame\n"
    "  --dump-state F|-    write the final state as JSON to F, or to standard output after the run\n"
    "  --dump-at N,M,...   write the state after these iterations instead of the final one; to a file F,\n"
    "                      each goes to F with the iteration before its extension (state-60.json)\n"
    "  --dump-every N      write the state after every N-th iteration, likewise\n"
    "  --trace F|-         write one JSON line per iteration to F or standard output: {\"frame\", \"scene\"\n"
    "                      (its index, as in the state dump), \"sceneName\", \"events\" (the events whose\n"
    "                      conditions held and whose actions ran, counted from 0 as the log counts them),\n"
    "                      \"actions\" ({\"event\", \"action\", \"name\"} in the order\n"
    "                      they ran), \"sounds\" (files started), \"created\", \"deleted\" (object names),\n"
    "                      \"sceneChange\" ({\"to\", \"found\"}, when a Scene action ran), \"quit\"}\n"
    "  --trace-fields      each trace line also gives the state after the frame: \"fields\", the state fields a\n"
    "                      recording follows (scene, view, variables, timers, each object's place and\n"
    "                      variables: Balle.y, Heros[vies])\n"
    "  --report F.html     write the run as one self-contained page (no network): a timeline of the frames,\n"
    "                      plots of the --plot fields, the state of the frame clicked (see ludovant-tool report)\n"
    "  --plot FIELD        a field to plot in the report (score, Balle.y); may be repeated\n"
    "  --strict            exit with 1 when the game met a silent fallback (a value ignored or replaced by a\n"
    "                      default, a number the object lacks, a file that did not load); each one is named\n"
    "                      on standard error, once per place in the order first met, with its frame, scene,\n"
    "                      event and condition or action, under the code ludovant-tool check gives it\n"
    "\n"
    "The log goes to standard output as in the player, or to standard error when a state dump or the trace\n"
    "goes to standard output. SIGINT (Ctrl+C) or SIGTERM ends the run as a close request would: the current\n"
    "frame finishes and the state is still dumped. Exit status: 0 when the run ended normally, 1 when no game\n"
    "could be read, no display could be opened (without --no-render) or an output could not be written, or\n"
    "with --strict a fallback was met, 2 for a usage error, 130 when SIGINT ended the run.\n"
    "\n"
    "Every output is written whole or not at all (a temporary file beside it, renamed at the end), and never over\n"
    "a file the run reads (the game, the input script, the recording replayed): the run refuses it at the start.\n";

// The line --strict writes for one fallback met (at one place, perhaps many times).
std::string StrictLine(const FallbackWatcher::Met& met, const std::vector<std::string>& sceneNames) {
    // The place is built from the outside in and each part is left out when it does not apply. A
    // fallback in frame 12, scene "Menu", event 3, slot 'c', index 1 reads: frame 12, scene
    // "Menu", event 3, condition 1.
    std::string where = "frame " + std::to_string(met.frame);
    // A negative scene means none is known. An index beyond the list of names, as when no
    // iteration filled that list, is written as its number instead of reading past the end.
    if (met.scene >= 0)
        where += ", scene " + (static_cast<size_t>(met.scene) < sceneNames.size() ? "\"" + sceneNames[met.scene] + "\""
                                                                                  : std::to_string(met.scene));
    // A negative event marks a fallback met outside the events, which the line reports as loading.
    if (met.event >= 0)
        where += ", event " + std::to_string(met.event);
    else
        where += " (loading)";
    // A zero slot names neither a condition nor an action, so the index is left out with it.
    if (met.slot)
        where += std::string(met.slot == 'c' ? ", condition " : ", action ") + std::to_string(met.index);
    // A count is added only from the second meeting on, so a fallback met once reads as a plain
    // sentence.
    return "ludovant-tool run: strict: " + where + ": " + MistakeCode(met.code) + ": " + Latin1ToUtf8(met.what) +
           (met.times > 1 ? " (met " + std::to_string(met.times) + " times)" : "") + "; see ludovant-tool check";
}

// Returns the usage status itself, so a caller can print the reason and leave in one statement:
// return Usage(...).
int Usage(const std::string& message) {
    std::fprintf(stderr, "ludovant-tool run: %s\nRun 'ludovant-tool run --help' for the options.\n", message.c_str());
    return 2;
}

// An absolute form of a path given on the command line, so it survives the change of directory.
std::string Absolute(const std::string& path) {
    // An empty path stays empty, because later code takes an empty path to mean that the option
    // was not given. "-" gets no special treatment here: callers for which it means standard
    // output must test for it first.
    if (path.empty() || std::filesystem::path(path).is_absolute())
        return path;
    // When the current directory cannot be found the path is given back as it came, through the
    // error code rather than an exception.
    std::error_code ec;
    const std::filesystem::path cwd = std::filesystem::current_path(ec);
    return ec ? path : (cwd / path).string();
}

// An empty regular file counts as read, with empty content; ToolRun depends on this to tell an
// empty snapshot from one that cannot be read.
bool ReadFile(const std::string& path, std::string& content) {
    // A folder opens as a stream that reads as empty; only a regular file is a script.
    struct stat info;
    if (stat(path.c_str(), &info) != 0 || !S_ISREG(info.st_mode))
        return false;
    std::ifstream in(path, std::ios::binary);
    if (!in)
        return false;
    std::ostringstream ss;
    ss << in.rdbuf();
    content = ss.str();
    return true;
}

// "60,120" as iterations, each at least 1.
bool ParseFrames(const std::string& text, std::set<long>* frames) {
    // The loop runs while from is at most the size, not below it, so that the piece after a last
    // comma is looked at too: "60," gives "60" and then an empty piece, which is refused. For
    // "60,120", from goes 0, 3, 7 and stops, as 7 is past the size 6.
    size_t from = 0;
    while (from <= text.size()) {
        const size_t comma = std::min(text.find(',', from), text.size());
        const std::string piece = text.substr(from, comma - from);
        char* end = nullptr;
        const long n = std::strtol(piece.c_str(), &end, 10);
        // The whole piece must be a number: strtol stops at the first character it cannot use, so
        // "60x" leaves end on the x. Pieces before a bad one are already in the set, so on false
        // the caller must not use it.
        if (piece.empty() || *end != '\0' || n < 1)
            return false;
        // Being a set, it keeps an iteration given twice only once.
        frames->insert(n);
        from = comma + 1;
    }
    return true;
}

// F with the iteration before its extension: state.json at 60 is state-60.json.
std::string NumberedPath(const std::string& path, long frame) {
    const size_t slash = path.find_last_of(kPathSeparators);
    const size_t dot = path.rfind('.');
    const std::string n = "-" + std::to_string(frame);
    // A dot before the last separator belongs to a folder's name and is no extension: out.d/state
    // at 60 becomes out.d/state-60, not out-60.d/state.
    if (dot == std::string::npos || (slash != std::string::npos && dot < slash))
        return path + n;
    return path.substr(0, dot) + n + path.substr(dot);
}

// Whether the folder a result will be written to exists and takes files, said before the run rather than
// after it; false with the reason printed.
bool OutputFolderWritable(const std::string& path, const char* what) {
    // An empty path is an output not asked for and "-" is standard output; neither has a folder to
    // test.
    if (path.empty() || path == "-")
        return true;
    // A bare name lies in the current folder, and a path whose only separator is its first
    // character lies in the root, where cutting at the separator would leave an empty name.
    const size_t slash = path.find_last_of(kPathSeparators);
    const std::string folder = slash == std::string::npos ? "." : slash == 0 ? "/" : path.substr(0, slash);
    struct stat info;
    const char* reason = nullptr;
    if (stat(folder.c_str(), &info) != 0)
        reason = std::strerror(errno);
    else if (!S_ISDIR(info.st_mode))
        reason = "not a directory";
    else if (access(folder.c_str(), W_OK) != 0)
        reason = std::strerror(errno);
    if (!reason)
        return true;
    std::fprintf(stderr, "ludovant-tool run: cannot write the %s '%s': folder '%s': %s\n", what, path.c_str(),
                 folder.c_str(), reason);
    return false;
}

// Writes a state dump, whole or not at all, never over one of the run's inputs; false with the reason printed.
// `more` ends the line (what else is not written because of it).
bool WriteDump(const std::string& path, const std::string& state, const std::vector<InputFile>& inputs,
               const char* more = "") {
    // Checked at each write and not only at the start, because the list of inputs grows once the
    // game's images are known, and because the numbered names of --dump-every are not worked out
    // beforehand.
    if (OutputIsInput("run", "state dump", path, inputs))
        return false;
    std::string error;
    if (WriteFileAtomically(path, state, &error))
        return true;
    std::fprintf(stderr, "ludovant-tool run: could not write the state dump '%s': %s%s\n", path.c_str(), error.c_str(),
                 more);
    return false;
}

// The report page's title: the game's name, or its folder's when the game has none.
std::string ReportTitle(const std::string& gameName, const std::string& dir) {
    if (!gameName.empty())
        return gameName;
    // Normalizing turns "/games/balle/." into "/games/balle/", whose file name is empty; its
    // parent path is "/games/balle", which gives "balle".
    std::filesystem::path folder = std::filesystem::absolute(dir).lexically_normal();
    if (folder.filename().empty()) // "dir/" and "." end with a separator
        folder = folder.parent_path();
    return folder.filename().string();
}

// The lines of a trace written during the run, read back for its report.
std::vector<std::string> TraceLines(const std::string& text) {
    // A line counts only once its newline is there: text after the last newline, such as a line
    // cut short, is dropped.
    std::vector<std::string> lines;
    for (size_t from = 0, to; (to = text.find('\n', from)) != std::string::npos; from = to + 1)
        lines.push_back(text.substr(from, to - from));
    return lines;
}

} // namespace

// Probes the display before a window is made, so that the command can end with a plain message.
// The caller gives its own name and the advice that ends the line, and chooses the exit status.
bool ToolDisplayReady(const char* command, const char* advice) {
    const DisplayProbe display = ProbeDisplay();
    if (display.opens)
        return true;
    // Tells a display that is named but cannot be reached from one that was never set, as the two
    // call for different remedies.
    const std::string why =
        display.variableSet ? "the display \"" + display.name + "\" does not answer" : "DISPLAY is not set";
    std::fprintf(stderr, "ludovant-tool %s: no display could be opened (%s); %s\n", command, why.c_str(), advice);
    return false;
}

// Works in an order that matters: options are parsed and checked against each other, inputs read,
// paths made absolute, outputs compared with inputs, and only then is the directory changed and
// the game played. The hooks set on PlayOptions refer to local variables here, so these must
// outlive PlayGame. Afterwards the outputs are finished one by one, each able to turn the exit
// status to 1.
int ToolRun(int argc, char** argv) {
    std::string snapshotPath, resumePath;
    // Zero stands for "not asked for", here as in dumpEvery and frames; the parsing refuses
    // anything below 1, so a given value cannot be mistaken for it.
    long snapshotAt = 0;
    std::string dir = ".", inputPath, xmlPath, screenshotPath, dumpPath, tracePath, replayPath, recordPath, reportPath;
    std::vector<std::string> plots;
    bool traceFields = false;
    std::set<long> dumpAt;
    long dumpEvery = 0;
    long frames = 0;
    double dt = 1.0 / 60.0;
    unsigned long seed = 1;
    bool render = true, dirGiven = false, strict = false;

    for (int i = 1; i < argc; ++i) {
        const std::string arg = argv[i];
        // Takes the next argument as the option's value and moves i past it, so the loop does not
        // read it again as an option. It is taken whatever it looks like, which lets "-" through
        // as a file name.
        auto value = [&](std::string& out) {
            if (i + 1 >= argc)
                return false;
            out = argv[++i];
            return true;
        };
        std::string v;
        if (arg == "--help" || arg == "-h") {
            std::fputs(kHelp, stdout);
            return 0;
        } else if (arg == "--frames") {
            char* end = nullptr;
            // The order of the tests counts: value() fills v, strtol then sets end, and only after
            // that is end read. "12x" fails on the x, and an empty value gives 0, which the last
            // test refuses.
            if (!value(v) || (frames = std::strtol(v.c_str(), &end, 10), *end != '\0') || frames < 1)
                return Usage("--frames needs a whole number of iterations, at least 1");
        } else if (arg == "--dt") {
            char* end = nullptr;
            // Written as !(dt >= 0) rather than dt < 0 so that "nan", which strtod accepts, is
            // refused too: every comparison with it is false. "inf" fails the upper bound.
            if (!value(v) || (dt = std::strtod(v.c_str(), &end), *end != '\0') || !(dt >= 0) || dt > 3600)
                return Usage("--dt needs a number of seconds between 0 and 3600");
        } else if (arg == "--seed") {
            char* end = nullptr;
            // strtoul reports an overflow only through errno and leaves it alone on success, so an
            // older error must be cleared first.
            errno = 0;
            // The sign is tested apart because strtoul takes "-1" and wraps it to a huge value
            // instead of failing. The upper bound keeps the later cast to uint32_t from losing
            // bits.
            if (!value(v) || (seed = std::strtoul(v.c_str(), &end, 10), *end != '\0') || errno || v[0] == '-' ||
                seed > 0xFFFFFFFFul)
                return Usage("--seed needs a whole number from 0 to 4294967295");
        } else if (arg == "--input") {
            if (!value(inputPath))
                return Usage("--input needs a file");
        } else if (arg == "--replay") {
            if (!value(replayPath))
                return Usage("--replay needs a recording");
        } else if (arg == "--record") {
            if (!value(recordPath))
                return Usage("--record needs a file");
        } else if (arg == "--snapshot-at") {
            char* end = nullptr;
            // Two values are taken in turn, first the iteration and then the file. The path is
            // asked for last, so a bad number is refused before the argument after it is consumed.
            if (!value(v) || (snapshotAt = std::strtol(v.c_str(), &end, 10), *end != '\0') || snapshotAt < 1 ||
                !value(snapshotPath))
                return Usage("--snapshot-at needs an iteration, at least 1, and a file: --snapshot-at 120 run.snap");
        } else if (arg == "--resume") {
            if (!value(resumePath))
                return Usage("--resume needs a snapshot");
        } else if (arg == "--xml") {
            if (!value(xmlPath))
                return Usage("--xml needs a file");
        } else if (arg == "--screenshot") {
            if (!value(screenshotPath))
                return Usage("--screenshot needs a file");
        } else if (arg == "--dump-state") {
            if (!value(dumpPath))
                return Usage("--dump-state needs a file, or - for standard output");
        } else if (arg == "--dump-at") {
            if (!value(v) || !ParseFrames(v, &dumpAt))
                return Usage("--dump-at needs iterations separated by commas, each at least 1: --dump-at 60,120");
        } else if (arg == "--dump-every") {
            char* end = nullptr;
            if (!value(v) || (dumpEvery = std::strtol(v.c_str(), &end, 10), *end != '\0') || dumpEvery < 1)
                return Usage("--dump-every needs a whole number of iterations, at least 1");
        } else if (arg == "--trace") {
            if (!value(tracePath))
                return Usage("--trace needs a file, or - for standard output");
        } else if (arg == "--trace-fields") {
            traceFields = true;
        } else if (arg == "--report") {
            if (!value(reportPath))
                return Usage("--report needs a file");
        } else if (arg == "--plot") {
            if (!value(v))
                return Usage("--plot needs a field name");
            plots.push_back(v);
        } else if (arg == "--no-render") {
            render = false;
        } else if (arg == "--strict") {
            strict = true;
        } else if (!arg.empty() && arg[0] == '-') {
            // A lone "-" ends here too: it has a meaning only as the value of an option, not as a
            // game directory.
            return Usage("unknown option '" + arg + "'");
        } else if (!dirGiven) {
            dir = arg;
            dirGiven = true;
        } else {
            return Usage("only one game directory may be given");
        }
    }
    if (!screenshotPath.empty() && !render)
        return Usage("--screenshot needs rendering; drop --no-render");
    // From here on there are two ways to dump: during the run, from the afterIteration hook, or
    // once at the end, through atEnd. This flag picks one, so the final state is not added to the
    // dumps asked for by iteration.
    const bool dumpsDuringRun = !dumpAt.empty() || dumpEvery > 0;
    // Must come before the next test: "--dump-at 60 --trace -" names no dump file, and only with
    // this default is the clash on standard output seen.
    if (dumpsDuringRun && dumpPath.empty())
        dumpPath = "-";
    if (dumpPath == "-" && tracePath == "-")
        return Usage("the state dump and the trace cannot both go to standard output");
    if (traceFields && tracePath.empty() && reportPath.empty())
        return Usage("--trace-fields goes with --trace (or --report)");
    if (!reportPath.empty() && tracePath == "-")
        return Usage("--report reads the trace back: give --trace a file, or leave it out");
    if (!plots.empty() && reportPath.empty())
        return Usage("--plot goes with --report");

    if (!resumePath.empty() && !replayPath.empty())
        return Usage("--resume cannot go with --replay: a recording plays from the start");
    std::string resumed;
    // A snapshot that cannot be read stops the run with 2, unlike one that is read and then
    // refused, after which the game starts anew.
    if (!resumePath.empty() && !ReadFile(resumePath, resumed)) {
        std::fprintf(stderr, "ludovant-tool run: cannot read the snapshot '%s'\n", resumePath.c_str());
        return 2;
    }
    Recording replay;
    if (!replayPath.empty()) {
        // The arguments are searched again because the parsed variables cannot tell: seed and dt
        // hold their defaults whether or not the option was given.
        for (const char* given : {"--input", "--seed", "--dt", "--frames", "--record"})
            for (int i = 1; i < argc; ++i)
                if (given == std::string(argv[i]))
                    return Usage(std::string(given) + " cannot go with --replay: the recording gives it");
        std::string text, error;
        if (!ReadFile(replayPath, text)) {
            std::fprintf(stderr, "ludovant-tool run: cannot read the recording '%s'\n", replayPath.c_str());
            return 2;
        }
        // A recording can parse well and still hold no frame; it is refused, since a replay of
        // nothing would otherwise be declared a match.
        if (ParseRecording(text, replay, error) && replay.frames.empty())
            error = "it holds no frame";
        if (!error.empty()) {
            std::fprintf(stderr, "ludovant-tool run: %s: %s\n", replayPath.c_str(), error.c_str());
            return 2;
        }
        seed = replay.seed;
    }
    // Holds the recorded input when replaying and is empty otherwise. --input is refused with
    // --replay, so the two sources do not mix.
    std::vector<ScriptEvent> script = replay.input;
    if (!inputPath.empty()) {
        std::string text, error;
        if (!ReadFile(inputPath, text)) {
            std::fprintf(stderr, "ludovant-tool run: cannot read the input script '%s'\n", inputPath.c_str());
            return 2;
        }
        if (!ParseInputScript(text, script, error)) {
            std::fprintf(stderr, "ludovant-tool run: %s: %s\n", inputPath.c_str(), error.c_str());
            return 2;
        }
    }
    if (!xmlPath.empty()) {
        xmlPath = Absolute(xmlPath);
        struct stat info;
        // Being readable is not enough: a folder or a named pipe can pass access(), and opening a
        // pipe could wait for a writer without end. The status is 1, as for any game that cannot
        // be read, not 2.
        if (access(xmlPath.c_str(), R_OK) != 0 || stat(xmlPath.c_str(), &info) != 0 || !S_ISREG(info.st_mode)) {
            std::fprintf(stderr, "ludovant-tool run: cannot read the game file '%s'%s\n", xmlPath.c_str(),
                         IsSpecialFile(xmlPath) ? ": it is not a regular file (a named pipe or a device)" : "");
            return 1;
        }
    }
    // The paths are made absolute while the directory is still the one the user typed them in;
    // after chdir the same relative names would point into the game's folder. "-" is kept as it
    // is, or it would become a file of that name.
    screenshotPath = Absolute(screenshotPath);
    if (dumpPath != "-")
        dumpPath = Absolute(dumpPath);
    if (tracePath != "-")
        tracePath = Absolute(tracePath);
    if (!reportPath.empty())
        reportPath = Absolute(reportPath);
    recordPath = Absolute(recordPath);
    // What the run reads: no output is written over it, however the two are named.
    const std::string gameDir = Absolute(dir) + "/";
    // Each entry pairs the words used for an input with its path. --xml takes the place of
    // DIR/gam.elv, and an option not given leaves an empty path. The list is not final: the
    // afterIteration hook adds the game's images to it.
    std::vector<InputFile> inputs = {
        {"game file", xmlPath.empty() ? gameDir + "gam.elv" : xmlPath},
        {"development game", gameDir + DevGamePath()},
        {"input script", Absolute(inputPath)},
        {"recording", Absolute(replayPath)},
        {"snapshot resumed", Absolute(resumePath)},
    };
    snapshotPath = Absolute(snapshotPath);
    // Only the first element spells out the pair type, which the braces after it then follow. It
    // holds the paths by reference, so they are not copied.
    for (const auto& [output, what] : {std::pair<const std::string&, const char*>(recordPath, "recording"),
                                       {dumpPath, "state dump"},
                                       {tracePath, "trace"},
                                       {reportPath, "report"},
                                       {screenshotPath, "screenshot"},
                                       {snapshotPath, "snapshot"}})
        if (OutputIsInput("run", what, output, inputs))
            return 1;
    // The names of --dump-at are known already, so a clash such as state-60.json is found before
    // anything is played. Those of --dump-every have no known end and are left to WriteDump.
    for (long at : dumpAt)
        if (dumpPath != "-" && OutputIsInput("run", "state dump", NumberedPath(dumpPath, at), inputs))
            return 1;
    RecordingWriter writer;
    if (!recordPath.empty()) {
        std::string error;
        // Opened before the directory changes and before the game is read, so a recording that
        // cannot be written costs no run. This is also why it is missing from the folder tests
        // that follow.
        if (!writer.Open(recordPath, error)) {
            std::fprintf(stderr, "ludovant-tool run: cannot write the recording '%s': %s\n", recordPath.c_str(),
                         error.c_str());
            return 1;
        }
    }
    if (!OutputFolderWritable(dumpPath, "state dump") || !OutputFolderWritable(tracePath, "trace") ||
        !OutputFolderWritable(reportPath, "report") || !OutputFolderWritable(screenshotPath, "screenshot") ||
        !OutputFolderWritable(snapshotPath, "snapshot"))
        return 1;
    // From this point a relative path is taken from the game's folder, as the game expects for its
    // own files; this is what makes Absolute(image) right in the hook further down.
    if (chdir(dir.c_str()) != 0) {
        std::fprintf(stderr, "ludovant-tool run: cannot enter the game directory '%s': %s\n", dir.c_str(),
                     std::strerror(errno));
        return 1;
    }

    // With --xml the package does not play, so its age does not matter. This is only a warning:
    // the run goes on with gam.elv as it is.
    if (xmlPath.empty())
        for (const std::string& newer : NewerXmlBeside("gam.elv"))
            std::fprintf(stderr,
                         "ludovant-tool run: warning stale-package: '%s' is newer than gam.elv, which is what plays; "
                         "pack it again: ludovant-tool pack %s\n",
                         newer.c_str(), newer.c_str());

    if (render) {
        // Drawing offscreen still needs a display.
        if (!ToolDisplayReady("run", "--no-render plays without one"))
            return 1;
    }

    // Ends up as standard output, the file of --trace, the report's temporary file, or null. Null
    // means that no trace is kept, and the hooks below test for it.
    std::FILE* traceFile = tracePath == "-" ? stdout : nullptr;
    OutputFile traceOutput;
    if (!tracePath.empty() && tracePath != "-") {
        std::string error;
        if (!traceOutput.Open(tracePath, &error)) {
            std::fprintf(stderr, "ludovant-tool run: cannot write the trace '%s': %s\n", tracePath.c_str(),
                         error.c_str());
            return 1;
        }
        traceFile = traceOutput.Stream();
    }
    // The report reads the trace back: without --trace it goes to a file of its own, gone at the end.
    std::FILE* reportTrace = !reportPath.empty() && tracePath != "-" && !traceFile ? std::tmpfile() : nullptr;
    // A report was asked for and there is still no stream for its trace, so tmpfile() failed;
    // errno tells why.
    if (!reportPath.empty() && !traceFile && !reportTrace && tracePath != "-") {
        std::fprintf(stderr, "ludovant-tool run: cannot make the report's trace: %s\n", std::strerror(errno));
        return 1;
    }
    if (reportTrace)
        traceFile = reportTrace;
    // The recorder wants a stream even when there is no trace. It is hooked into the run only
    // where traceFile is set, so standard output gets no trace lines in that case.
    TraceRecorder recorder(traceFile ? traceFile : stdout);
    // The report plots fields and shows the state of a frame, and reads both from the trace, so it
    // needs the fields even without --trace-fields.
    recorder.WithFields(traceFields || !reportPath.empty());
    FallbackWatcher fallbacks;

    // The script is moved into the window, so it must not be used after this line.
    OffscreenWindow window(render, dt, std::move(script));
    std::string dump;
    bool dumpFailed = false, snapshotFailed = false, snapshotTaken = false;
    std::vector<std::string> sceneNames;
    PlayOptions options;
    options.seed = static_cast<uint32_t>(seed);
    // JSON on standard output is meant to be piped: the run's log moves out of its way.
    if (dumpPath == "-" || tracePath == "-")
        options.log = &std::cerr;
    if (traceFile)
        options.trace = &recorder;
    if (strict)
        options.fallbacks = &fallbacks;
    options.maxIterations = frames;
    options.xmlGameFile = xmlPath;
    options.resume = resumed;
    if (traceFile)
        options.afterInput = [&recorder](const PlaySnapshot& s, double, const InputState&, bool) {
            // Gives the recorder the scene as it stands after the input, ahead of the EndFrame
            // call that closes the iteration.
            recorder.PlaysScene(s.sceneIndex);
        };
    options.resumeRefused = [&](const std::string& why) {
        std::fprintf(stderr, "ludovant-tool run: the snapshot '%s' is refused: %s; the game starts anew\n",
                     resumePath.c_str(), why.c_str());
    };
    // An empty file leaves options.resume empty, just as when --resume is not given, so the
    // refusal is reported from here; otherwise the game would start anew without a word.
    if (!resumePath.empty() && resumed.empty())
        options.resumeRefused("it is empty");
    // Virtual time: every frame, the loading window's included, lasts exactly the frame step.
    options.frameTime = [dt](long) { return dt; };
    bool imagesKnown = false;
    std::string gameName; // the report's title
    // Runs after each iteration, in a fixed order: images, trace, snapshot, fallbacks, dump. It
    // works on the local variables by reference and tells the code after PlayGame what happened
    // through flags such as dumpFailed and snapshotTaken.
    options.afterIteration = [&](const PlaySnapshot& snapshot) {
        // The game's images are read too: known once the game is, they are kept off as the other inputs are.
        if (!imagesKnown) {
            // The flag limits this to the first call, or the same images would be added to the
            // inputs at every iteration.
            imagesKnown = true;
            gameName = Latin1ToUtf8(snapshot.game.nom);
            for (const std::string& image : snapshot.game.fichiersImages)
                inputs.push_back({"image of the game", Absolute(image)});
            for (const char* image : {"Vide.png", "vide.png"})
                inputs.push_back({"default image", Absolute(image)});
        }
        if (traceFile)
            recorder.EndFrame(snapshot);
        if (snapshotAt == snapshot.iterations && snapshot.gameRun) {
            std::string error;
            // Set before the writing is tried: it says that the iteration was reached, not that
            // the file exists. A failed write thus gives its own message and not also the one for
            // a run that ended too soon.
            snapshotTaken = true;
            if (OutputIsInput("run", "snapshot", snapshotPath, inputs)) {
                snapshotFailed = true;
            } else if (!WriteFileAtomically(snapshotPath, snapshot.gameRun->SnapshotText(), &error)) {
                std::fprintf(stderr, "ludovant-tool run: could not write the snapshot '%s': %s\n", snapshotPath.c_str(),
                             error.c_str());
                snapshotFailed = true;
            }
        }
        if (strict)
            fallbacks.EndFrame(snapshot.sceneIndex);
        // The names are copied because the strict lines are printed after PlayGame has returned,
        // when no snapshot is at hand to ask.
        if (strict && sceneNames.empty())
            for (const Scene& s : snapshot.game.scenes)
                sceneNames.push_back(s.nom);
        // Leaves early on iterations without a dump, so work meant for every iteration must stand
        // above this line. With --dump-at 60 and --dump-every 50 the dumps fall at 50, 60 and 100;
        // an iteration named by both is written once. The test dumpEvery > 0 also guards the
        // modulo from a division by zero.
        if (!dumpsDuringRun ||
            !(dumpAt.count(snapshot.iterations) || (dumpEvery > 0 && snapshot.iterations % dumpEvery == 0)))
            return;
        const std::string state = StateDumpJson(snapshot, window.LastFrameTexts());
        if (dumpPath == "-") {
            std::fwrite(state.data(), 1, state.size(), stdout);
            // Flushed at once so that a program reading the pipe gets each state while the game
            // still runs.
            std::fflush(stdout);
            return;
        }
        // After one dump could not be written the others are not tried: one line says what was lost.
        if (!dumpFailed && !WriteDump(NumberedPath(dumpPath, snapshot.iterations), state, inputs,
                                      "; the later dumps are not written either"))
            dumpFailed = true;
    };
    // The state is only kept in memory here and is written as the last step of ToolRun, after the
    // verdicts and messages.
    if (!dumpsDuringRun && !dumpPath.empty()) // the final state is written only when asked for
        options.atEnd = [&](const PlaySnapshot& snapshot) { dump = StateDumpJson(snapshot, window.LastFrameTexts()); };
    // The seed and the frame step go with the recording, since a replay takes both from it and
    // refuses them on the command line.
    if (writer.IsOpen())
        RecordRun(options, writer, static_cast<uint32_t>(seed), dt);
    std::optional<ReplayCheck> check;
    std::string gameIdentity;
    long replayed = 0;
    if (!replayPath.empty()) {
        ReplayRun(options, replay);
        // --resume is refused with --replay, so resumePath is empty and the earlier handler would
        // name no file. This one names the recording instead.
        options.resumeRefused = [&](const std::string& why) {
            std::fprintf(stderr, "ludovant-tool run: the snapshot the recording '%s' starts from is refused: %s\n",
                         replayPath.c_str(), why.c_str());
        };
        check.emplace(replay);
        auto after = options.afterIteration;
        // The earlier hook is captured by copy: the variable is gone when this block ends, long
        // before PlayGame calls it. The wrapper does the replay's checks and then hands the same
        // snapshot on, so traces and dumps work in a replay too.
        options.afterIteration = [&, after](const PlaySnapshot& s) {
            if (gameIdentity.empty())
                gameIdentity = GameIdentity(s.game);
            // Counts from the recording's own first frame. With firstFrame 121, iteration 180 is
            // the 60th frame replayed; with firstFrame 1 the two numbers are equal.
            replayed = s.iterations - (replay.firstFrame - 1);
            // Checking stops at the first difference, so that one is what gets reported, while the
            // game itself plays on.
            if (check->Difference().empty())
                check->EndFrame(s);
            after(s);
        };
    }
    options.endOnSignals = true;
    const auto started = std::chrono::steady_clock::now();
    int status = PlayGame(window, options);
    if (check) {
        const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - started).count();
        const long frameCount = static_cast<long>(replay.frames.size());
        // Compared only when both identities are known; the second stays empty if no iteration
        // finished. It is a remark that helps explain a difference and does not change the status.
        if (!replay.game.empty() && !gameIdentity.empty() && replay.game != gameIdentity)
            std::printf("ludovant-tool run: the recording was made with another game (game %s; this one is %s)\n",
                        replay.game.c_str(), gameIdentity.c_str());
        // A difference in state is reported ahead of a run that was too short, as it came first.
        // In both cases only a status of 0 becomes 1, so the 130 of an interrupted run is kept.
        if (!check->Difference().empty()) {
            std::printf("%s\n", check->Difference().c_str());
            if (status == 0)
                status = 1;
        } else if (replayed < frameCount) {
            // If 40 of 60 frames were replayed, the first one lacking is frame 41, hence the plus
            // one.
            std::printf("replay differs from the recording at frame %ld: the game ended there, the recording goes "
                        "on to frame %ld\n",
                        replayed + 1, frameCount);
            if (status == 0)
                status = 1;
        } else {
            std::printf("replay matches all %ld frames\n", frameCount);
        }
        // The speed changes from one run to the next, so it goes to standard error and leaves the
        // verdict on standard output the same each time.
        std::fprintf(stderr, "ludovant-tool run: replayed %ld frames in %.3f s (%.0f frames/s)\n", replayed, seconds,
                     seconds > 0 ? static_cast<double>(replayed) / seconds : 0.0);
    }
    // The outputs opened before the game was read, against its images.
    if (writer.IsOpen() && OutputIsInput("run", "recording", recordPath, inputs)) {
        // Thrown away instead of closed, since finishing it would put the recording in the place
        // of an image the game reads.
        writer.Discard();
        status = 1;
    }
    if (traceOutput.IsOpen() && OutputIsInput("run", "trace", tracePath, inputs)) {
        traceOutput.Discard();
        status = 1;
    }
    std::string recordError;
    if (writer.IsOpen() && !writer.Close(&recordError)) {
        std::fprintf(stderr, "ludovant-tool run: the recording '%s' was not written: %s\n", recordPath.c_str(),
                     recordError.c_str());
        status = 1;
    }
    // Trace lines may still wait in the buffer of standard output; they are pushed out before the
    // recorder is asked whether a write failed.
    std::fflush(stdout);
    // The trace is put in place first: the report reads it back.
    const int traceFailure = recorder.WriteFailure();
    // The failure is an errno value, with 0 for none. The text is kept for the trace's own message
    // and for the report's.
    std::string traceError = traceFailure ? std::strerror(traceFailure) : "";
    bool traceWritten = false;
    if (traceOutput.IsOpen()) {
        // A trace with a failed write is discarded, so a part of one does not take the final name.
        // traceWritten becomes true only through a successful Commit, and the report relies on it.
        if (traceFailure)
            traceOutput.Discard();
        else
            traceWritten = traceOutput.Commit(&traceError);
        if (!traceWritten) {
            std::fprintf(stderr, "ludovant-tool run: could not write the trace '%s': %s\n", tracePath.c_str(),
                         traceError.c_str());
            status = 1;
        }
    } else if (tracePath == "-" && traceFailure) {
        std::fprintf(stderr, "ludovant-tool run: could not write the trace to standard output: %s\n",
                     traceError.c_str());
        status = 1;
    }
    if (!reportPath.empty()) {
        std::string traced, error;
        if (reportTrace) {
            // The recorder left the position at the end of the file, so reading without going back
            // would find nothing.
            std::rewind(reportTrace);
            // c is an int because fgetc returns EOF outside the range of a byte; in a char, the
            // byte 0xFF could pass for the end of the file.
            for (int c; (c = std::fgetc(reportTrace)) != EOF;)
                traced += static_cast<char>(c);
            // Closing a file made by tmpfile() also removes it, so it has to be read in full
            // before this.
            std::fclose(reportTrace);
            if (traceFailure)
                error = std::string("its trace could not be kept (") + traceError + ")";
        } else if (!traceWritten) {
            error = "its trace was not written";
        } else if (!ReadFileBytes(tracePath, &traced, &error)) {
            error = "its trace cannot be read back: " + error;
        }
        // An error from reading the trace keeps WriteReport from running, and one set by
        // WriteReport is printed by the same message below.
        if (OutputIsInput("run", "report", reportPath, inputs))
            status = 1;
        else if (error.empty())
            WriteReport(reportPath, ReportTitle(gameName, dir), TraceLines(traced), plots, error);
        if (!error.empty()) {
            std::fprintf(stderr, "ludovant-tool run: could not write the report '%s': %s\n", reportPath.c_str(),
                         error.c_str());
            status = 1;
        }
    }
    // Covers a run that was over too early: with --snapshot-at 120 and a game that ends at 90, the
    // hook never met its iteration.
    if (snapshotAt > 0 && !snapshotTaken) {
        std::fprintf(stderr, "ludovant-tool run: no snapshot was written to '%s': the run ended before iteration %ld\n",
                     snapshotPath.c_str(), snapshotAt);
        snapshotFailed = true;
    }
    if (dumpFailed || snapshotFailed)
        status = 1;

    std::string screenshotError;
    // The screenshot is saved only while the status is still 0, so a replay that differs, a failed
    // output or an interrupted run leaves none. The strict check comes later and does not hold it
    // back.
    if (!screenshotPath.empty() && status == 0 && OutputIsInput("run", "screenshot", screenshotPath, inputs))
        status = 1;
    else if (!screenshotPath.empty() && status == 0 && !window.SaveScreenshot(screenshotPath, &screenshotError)) {
        std::fprintf(stderr, "ludovant-tool run: could not save the screenshot '%s': %s\n", screenshotPath.c_str(),
                     screenshotError.c_str());
        status = 1;
    }
    // The watcher is attached only with --strict, so without that option there is nothing to list.
    if (fallbacks.First()) {
        for (const FallbackWatcher::Met& met : fallbacks.Distinct())
            std::fprintf(stderr, "%s\n", StrictLine(met, sceneNames).c_str());
        // The list holds a limited number of places; the rest are only counted, so that the reader
        // knows it is not complete.
        if (fallbacks.Unlisted() > 0)
            std::fprintf(stderr, "ludovant-tool run: strict: and %ld more fallbacks met elsewhere (only the first %zu "
                         "places are listed)\n", fallbacks.Unlisted(), FallbackWatcher::kMaxDistinct);
        if (status == 0)
            status = 1;
    }
    // The dump is empty when the end hook never ran, in which case nothing is written. Otherwise
    // it is written whatever the status, so a failed or interrupted run still leaves its state; a
    // dump that cannot be written sets the status to 1.
    if (!dumpPath.empty() && !dump.empty()) {
        if (dumpPath == "-") {
            std::fwrite(dump.data(), 1, dump.size(), stdout);
            std::fflush(stdout);
        } else if (!WriteDump(dumpPath, dump, inputs)) {
            status = 1;
        }
    }
    return status;
}
