// ludovant-tool play: plays an unpacked game in a real window and reloads it when its XML file or a file it
// names changes on disk: the current scene starts again in the same window. A changed game that the checker
// finds errors in is not loaded: the running game goes on and the findings are printed.
#include <cerrno>
#include <chrono>
#include <climits>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <filesystem>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <sys/stat.h>
#include <unistd.h>

#include "events/EventTables.h"
#include "model/Game.h"
#include "platform/Files.h"
#include "platform/Signals.h"
#include "platform/sfml/SfmlWindow.h"
#include "run/FrameLoop.h"
#include "run/Inspector.h"
#include "run/Recording.h"
#include "tool/FileIo.h"
#include "tool/commands.h"
#include "tool/lint/Lint.h"

namespace {

// Plays an unpacked game from its own directory in a single loop: each pass runs one iteration,
// then looks at the watched files, then at the session's keys. Hot reload and recording both work
// on the same GameRun, taking a snapshot and restarting it, and they do so between iterations,
// never inside one. The recorder and the inspector get their data through hooks in PlayOptions,
// attached before the GameRun is built from it. The process changes directory early, so game files
// are named relative to the new one while recordings go to the folder noted before.
const char* kHelp =
    "Usage: ludovant-tool play GAME_DIR|GAME.xml [--frames N] [--no-player-keys]\n"
    "\n"
    "Plays an unpacked game (its XML file, or the one .xml file of GAME_DIR) in a window, as the player would,\n"
    "from the game's directory. While it plays, the XML file and every image and sound file it names are\n"
    "watched: when one changes on disk, the game is read again and its current scene starts afresh in the same\n"
    "window, within a second of the save. A changed game in which 'ludovant-tool check' finds errors is not\n"
    "loaded: the running game goes on and the findings are printed on standard error, as are warnings.\n"
    "\n"
    "Options:\n"
    "  --frames N         stop after N iterations of the frame loop (default: until the game ends or the\n"
    "                     window is closed)\n"
    "  --no-player-keys   leave the keys below (and the player's F11, Alt+Enter, F12) to the game alone\n"
    "\n"
    "Keys (the game sees them too):\n"
    "  F3                 the inspector on or off: frame times, objects' boxes and names, the object under\n"
    "                     the mouse, the scene's variables and timers, the events run this frame\n"
    "  F5                 pause or resume the game (its window still answers)\n"
    "  F6                 while paused: play exactly one frame\n"
    "  F9                 start a recording: the game starts again from its first scene, and the session is\n"
    "                     written to recording-DATE_TIME.txt in the folder play was started from, frame by\n"
    "                     frame; F9 again ends it. 'ludovant-tool run --replay FILE' checks it (see\n"
    "                     'ludovant-tool run --help')\n"
    "\n"
    "The log goes to standard output as in the player; what play says goes to standard error. Ctrl+C (SIGINT)\n"
    "or SIGTERM ends the session as closing its window does (a recording under way is closed).\n"
    "Exit status: 0 when the game ended, 1 when no game could be read, 2 for a usage error, 130 when SIGINT\n"
    "ended the session.\n";

// Keeps the file system calls rare: at 60 frames a second a frame lasts about 17 ms, so the files
// are looked at about once in 12 frames, still well within the second the help promises.
constexpr auto kPollInterval = std::chrono::milliseconds(200);

int Usage(const std::string& message) {
    std::fprintf(stderr, "ludovant-tool play: %s\nRun 'ludovant-tool play --help' for the options.\n", message.c_str());
    return 2;
}

// What tells that a file changed: its modification time, size and existence.
struct Stamp {
    // A missing file is a valid state, so a file that appears or disappears counts as a change
    // like any other.
    bool exists = false;
    // The raw tick count of the file clock. It is only compared for equality, so its unit and
    // epoch do not matter.
    long long mtime = 0;
    long long size = 0;
    // Any difference counts, not just a later time: putting back an older copy of a file triggers
    // a reload too.
    bool operator!=(const Stamp& o) const { return exists != o.exists || mtime != o.mtime || size != o.size; }
};

Stamp StampOf(const std::string& path) {
    namespace fs = std::filesystem;
    Stamp s;
    std::error_code ec;
    // The error_code overloads are used so that a file missing in the middle of a save gives a
    // stamp instead of an exception.
    const fs::file_time_type written = fs::last_write_time(path, ec);
    if (ec)
        return s;
    const uintmax_t size = fs::file_size(path, ec);
    s.exists = true;
    s.mtime = static_cast<long long>(written.time_since_epoch().count());
    // ec now belongs to file_size: when that call fails its return value is no size, so 0 is
    // stored instead.
    s.size = ec ? 0 : static_cast<long long>(size);
    return s;
}

// The files a game reads: its XML file, the default images, its images and the sound files its actions name.
std::map<std::string, Stamp> WatchedFiles(const std::string& xml, const Game& game) {
    std::map<std::string, Stamp> files;
    // Indexing a map inserts the name with a default stamp. Names used several times collapse into
    // one entry, and the real stamps are taken in one pass at the end.
    files[xml];
    // Both spellings are listed because they are two files where names are case sensitive. The one
    // that does not exist keeps an equal "missing" stamp and causes no reload until it appears.
    files["Vide.png"];
    files["vide.png"];
    for (const std::string& f : game.fichiersImages)
        files[f];
    // Actions and their parameters are parallel lists, so the index stays below the shorter one.
    // An action without a table entry is passed over, and a parameter position the event does not
    // fill is not read.
    for (const Scene& scene : game.scenes)
        for (const Event& e : scene.events)
            for (size_t a = 0; a < e.actions.size() && a < e.actionsParametres.size(); ++a)
                if (const ActionEntry* entry = FindAction(e.actions[a]))
                    for (int k = 0; k < entry->parameters.size(); ++k)
                        if (entry->parameters[k] == ParamKind::SoundFile &&
                            static_cast<size_t>(k) < e.actionsParametres[a].size())
                            files[e.actionsParametres[a][static_cast<size_t>(k)]];
    for (auto& [path, stamp] : files)
        stamp = StampOf(path);
    return files;
}

// Prints the findings; the number of errors among them.
int PrintFindings(const std::vector<Finding>& findings) {
    int errors = 0;
    for (const Finding& f : findings) {
        std::fprintf(stderr, "%s\n", FormatFinding(f).c_str());
        // Warnings are printed but not counted, so a changed game that has only warnings is still
        // loaded.
        errors += f.kind->error ? 1 : 0;
    }
    return errors;
}

std::vector<Finding> Lint(const LoadedGame& loaded) {
    LintInput input;
    input.game = &loaded.game;
    input.xml = loaded.xml;
    // Empty because ToolPlay has already entered the game's directory: the names in the game
    // resolve from the working directory.
    input.dir = "";
    input.readerLines = loaded.readerLines;
    input.readerRows = loaded.readerRows;
    input.attributes = loaded.attributes;
    input.unpairedImages = loaded.unpairedImages;
    input.readerMeanings = loaded.readerMeanings;
    return LintGame(input);
}

// Holds the last seen stamp of each watched file and restarts the run when one differs. The run is
// held by reference and must outlive this object, which is why ToolPlay declares it first.
class HotReload {
public:
    HotReload(GameRun& run, std::string xml, std::map<std::string, Stamp> files)
        : run_(run), xml_(std::move(xml)), files_(std::move(files)), lastPoll_(Clock::now()) {}

    // Called between iterations: looks at the files now and then, and reloads when one changed.
    void Poll() {
        const auto now = Clock::now();
        if (now - lastPoll_ < kPollInterval)
            return;
        lastPoll_ = now;
        std::string changed;
        // Goes through the whole list even after a change is found, so that several files saved
        // together cause one reload. The message names the first of them in the map's order.
        for (auto& [path, stamp] : files_) {
            const Stamp current = StampOf(path);
            if (current != stamp) {
                // Stored before the reload is tried: a game that fails to load is not tried again
                // every 200 ms but only after the next change.
                stamp = current;
                changed = changed.empty() ? path : changed;
            }
        }
        if (!changed.empty())
            Reload(changed, now);
    }

private:
    using Clock = std::chrono::steady_clock;

    void Reload(const std::string& changed, Clock::time_point seen) {
        LoadedGame loaded;
        std::string error;
        // On failure the old watch list stays, so the XML file is still watched and the next save
        // gives another try.
        if (!LoadGameForCheck(xml_, "", &loaded, &error)) {
            std::fprintf(stderr,
                         "ludovant-tool play: '%s' changed but %s; the running game goes on (save again once "
                         "it is fixed)\n",
                         changed.c_str(), error.empty() ? "the game cannot be read" : error.c_str());
            return;
        }
        const std::vector<Finding> findings = Lint(loaded);
        const int errors = PrintFindings(findings);
        files_ = WatchedFiles(xml_, loaded.game); // the changed game may name other files
        // Tested after the watch list is renewed, so that files named only by the refused game are
        // watched already. Adding an image it lacked is then enough to start another try.
        if (errors > 0) {
            std::fprintf(stderr,
                         "ludovant-tool play: '%s' changed but the game has %d error%s (above); the running game "
                         "goes on (save again once they are fixed)\n",
                         changed.c_str(), errors, errors == 1 ? "" : "s");
            return;
        }
        // The scene being played starts again; found by name, so that scenes added before it do not matter.
        const PlaySnapshot before = run_.Snapshot();
        // The index is checked against the old game's scenes before it is used; out of range, the
        // name stays empty.
        const std::vector<Scene>& oldScenes = before.game.scenes;
        const std::string current = before.sceneIndex >= 0 && static_cast<size_t>(before.sceneIndex) < oldScenes.size()
                                        ? oldScenes[static_cast<size_t>(before.sceneIndex)].nom
                                        : std::string();
        int index = ChercherScene(loaded.game.scenes, current);
        // With scenes Menu and Jeu and Jeu playing at index 1, adding Intro in front makes the
        // name search give 2. If Jeu was renamed instead, nothing is found and the old index 1 is
        // used.
        if (index < 0)
            index = before.sceneIndex;
        // loaded.game is moved away here and must not be read afterwards, so the message below
        // takes the scene's name from a new snapshot.
        run_.Restart(std::move(loaded.game), index);
        const PlaySnapshot after = run_.Snapshot();
        // Counts from the poll that noticed the change, so the wait of up to 200 ms before that
        // poll is not included.
        const double ms = std::chrono::duration<double, std::milli>(Clock::now() - seen).count();
        std::fprintf(
            stderr, "ludovant-tool play: '%s' changed: game reloaded, scene \"%s\" restarted (%.0f ms)\n",
            changed.c_str(),
            after.game.scenes.empty() ? "" : after.game.scenes[static_cast<size_t>(after.sceneIndex)].nom.c_str(), ms);
    }

    GameRun& run_;
    std::string xml_;
    std::map<std::string, Stamp> files_;
    Clock::time_point lastPoll_;
};

bool IsDirectory(const std::string& path) {
    struct stat info;
    // A path that does not exist gives false too; it is then treated as a file, and ToolPlay
    // reports the error when it tries to enter the directory or read it.
    return stat(path.c_str(), &info) == 0 && S_ISDIR(info.st_mode);
}

} // namespace

// F9's recordings: each starts the game again from its first scene, on a fresh time, with a new seed.
class SessionRecorder {
public:
    explicit SessionRecorder(std::string folder) : folder_(std::move(folder)) {}
    // Sends the run's input and states to the recording being written, when there is one.
    void Attach(PlayOptions& options) {
        // The hooks capture this, so the recorder must stay in place for as long as the run may
        // call them. They test writer_ on each call, so they are attached once and do nothing
        // between recordings.
        options.afterInput = [this](const PlaySnapshot& s, double dt, const InputState& input, bool closing) {
            if (writer_)
                writer_->Input(s.iterations, dt, input, closing);
        };
        options.afterIteration = [this](const PlaySnapshot& s) {
            if (writer_)
                writer_->EndFrame(s);
        };
    }
    void Toggle(GameRun& run) {
        if (writer_) {
            Stop();
            return;
        }
        // The format gives 19 characters with a four-digit year, so 32 leaves room for the
        // terminator.
        char stamp[32];
        const std::time_t now = std::time(nullptr);
        std::strftime(stamp, sizeof stamp, "%Y-%m-%d_%H-%M-%S", std::localtime(&now));
        path_ = folder_ + "/recording-" + stamp + ".txt";
        // Kept local until everything has succeeded: if the file cannot be opened, writer_ stays
        // null and the game goes on undisturbed.
        auto writer = std::make_unique<RecordingWriter>();
        std::string error;
        if (!writer->Open(path_, error)) {
            std::fprintf(stderr, "ludovant-tool play: cannot write the recording '%s': %s\n", path_.c_str(),
                         error.c_str());
            return;
        }
        // The cast keeps the low 32 bits of the clock. The same value goes to the run and into the
        // recording, since a replay needs the same random numbers.
        const uint32_t seed = static_cast<uint32_t>(std::chrono::system_clock::now().time_since_epoch().count());
        run.Seed(seed);
        Game game = run.Snapshot().game;
        // Has to come before the Restart below, which moves the game away.
        writer->Begin(GameIdentity(game), seed, 0);
        run.Restart(std::move(game), 0, true);
        // Set only after the restart, so that the hooks record nothing before the game stands at
        // its first scene.
        writer_ = std::move(writer);
        std::fprintf(stderr, "ludovant-tool play: recording to '%s' from the first scene (F9 ends it)\n",
                     path_.c_str());
    }
    void Stop() {
        // Makes the call harmless without a recording, so ToolPlay can call Stop unconditionally
        // at the end.
        if (!writer_)
            return;
        // Read now, because the writer is gone by the time the message is printed.
        const long frames = writer_->Frames();
        std::string error;
        const bool written = writer_->Close(&error);
        // Dropped whether or not Close succeeded, so a failed recording does not block the next
        // F9.
        writer_.reset();
        if (!written)
            std::fprintf(stderr, "ludovant-tool play: the recording '%s' was not written: %s\n", path_.c_str(),
                         error.c_str());
        else
            std::fprintf(stderr,
                         "ludovant-tool play: recorded %ld frames to '%s'; check it with: ludovant-tool run GAME_DIR "
                         "--xml GAME.xml --no-render --replay '%s'\n",
                         frames, path_.c_str(), path_.c_str());
    }

private:
    std::string folder_, path_;
    // Null means that nothing is being recorded; Toggle, Stop and both hooks go by this alone.
    std::unique_ptr<RecordingWriter> writer_;
};

// A key's press, seen once.
class KeyEdge {
public:
    explicit KeyEdge(const char* name) : key_(KeyFromName(name)) {}
    // True only on the call where the key goes from up to down: held for three calls it gives
    // true, false, false. It must be called on every pass, even when the answer is not wanted, or
    // wasDown_ goes stale and a held key later looks like a new press.
    bool Pressed(const InputState& input) {
        const bool down = input.IsKeyDown(key_);
        const bool pressed = down && !wasDown_;
        wasDown_ = down;
        return pressed;
    }

private:
    int key_;
    bool wasDown_ = false;
};

int ToolPlay(int argc, char** argv) {
    std::string input;
    // 0 stands for no limit, which is why the option itself accepts nothing below 1.
    long frames = 0;
    bool playerKeys = true;
    for (int i = 1; i < argc; ++i) {
        const std::string arg = argv[i];
        if (arg == "--help" || arg == "-h") {
            std::fputs(kHelp, stdout);
            return 0;
        } else if (arg == "--frames") {
            char* end = nullptr;
            // The comma expression converts the value first and then tests where strtol stopped:
            // "5x" fails on *end, and an empty text gives 0 and fails the lower bound.
            if (i + 1 >= argc || (frames = std::strtol(argv[++i], &end, 10), *end != '\0') || frames < 1)
                return Usage("--frames needs a whole number of iterations, at least 1");
        } else if (arg == "--no-player-keys") {
            playerKeys = false;
        } else if (!arg.empty() && arg[0] == '-') {
            return Usage("unknown option '" + arg + "'");
        } else if (input.empty()) {
            input = arg;
        } else {
            return Usage("one game at a time");
        }
    }
    if (input.empty())
        return Usage("which game? (play GAME_DIR or play GAME.xml)");
    if (IsDirectory(input)) {
        std::string error;
        const std::string file = ResolveGameFolder(input, true, &error);
        if (file.empty()) {
            std::fprintf(stderr,
                         "ludovant-tool play: %s (play reads an unpacked game; 'ludovant-tool unpack' "
                         "gives the XML of a gam.elv)\n",
                         error.c_str());
            return 1;
        }
        input = file;
    }
    std::error_code cwdError;
    // Taken before chdir, as recordings belong in the folder the command was started from.
    const std::string startFolder = std::filesystem::current_path(cwdError).string();
    // The game's files are named relative to its directory: play from there, as the player would.
    const size_t slash = input.find_last_of(kPathSeparators);
    // The three cases: "pong.xml" gives ".", "/pong.xml" gives "/", and "games/pong.xml" gives
    // "games". From the chdir on, files are opened through xml, while input is kept for messages.
    const std::string dir = slash == std::string::npos ? "." : slash == 0 ? "/" : input.substr(0, slash);
    const std::string xml = slash == std::string::npos ? input : input.substr(slash + 1);
    if (chdir(dir.c_str()) != 0) {
        std::fprintf(stderr, "ludovant-tool play: cannot enter the game directory '%s': %s\n", dir.c_str(),
                     std::strerror(errno));
        return 1;
    }
    std::string content, error;
    if (!ReadFileBytes(xml, &content, &error)) {
        std::fprintf(stderr, "ludovant-tool play: cannot read '%s': %s\n", input.c_str(), error.c_str());
        return 1;
    }
    // Skips white space and the bytes of a UTF-8 mark, in any order, to see whether the content
    // starts like XML. A packaged file is base64 text and is turned away here, before a window
    // opens.
    const size_t first = content.find_first_not_of(" \t\r\n\xEF\xBB\xBF");
    if (first == std::string::npos || content[first] != '<') {
        std::fprintf(stderr,
                     "ludovant-tool play: '%s' is no XML game file (a packaged gam.elv? 'ludovant-tool "
                     "unpack' gives its XML)\n",
                     input.c_str());
        return 1;
    }
    if (!ToolDisplayReady("play", "the game plays in a window"))
        return 1;
    std::map<std::string, Stamp> files;
    {
        // Gone before the run starts: the live-object report at the end counts the run's game only.
        LoadedGame loaded;
        if (!LoadGameForCheck(xml, "", &loaded, &error)) {
            if (!error.empty())
                std::fprintf(stderr, "ludovant-tool play: %s\n", error.c_str());
            return 1;
        }
        // The error count is ignored on purpose of the first start: a game with errors is played
        // anyway, and only a reload is refused for them.
        PrintFindings(Lint(loaded));
        files = WatchedFiles(xml, loaded.game);
    }

    PresentationOptions presentation;
    presentation.playerKeys = playerKeys;
    SfmlWindow window(presentation);
    PlayOptions options;
    options.seed = static_cast<uint32_t>(std::chrono::system_clock::now().time_since_epoch().count());
    options.maxIterations = frames;
    options.xmlGameFile = xml;
    SessionRecorder recorder(cwdError ? std::string(".") : startFolder);
    Inspector inspector;
    // Without the player's keys neither hook is attached and the loop skips its key handling, so
    // F3, F5, F6 and F9 reach the game alone.
    if (playerKeys) {
        recorder.Attach(options);
        inspector.Attach(options, window, true);
    }
    GameRun run(window, options);
    // A console signal ends the session at the end of a frame, as its window's close button would.
    std::optional<StopOnSignals> signals;
    // In an optional so that it can be ended before the end of the function. It takes the run's
    // stop flag, so the run has to exist first.
    signals.emplace(run.StopFlag());
    if (!run.Start(0))
        return 1;
    std::fprintf(stderr, "ludovant-tool play: playing '%s'; save it (or an image or sound it names) to reload\n",
                 input.c_str());
    HotReload reload(run, xml, std::move(files));
    KeyEdge record("F9"), pause("F5"), step("F6");
    bool paused = false;
    for (;;) {
        if (paused) {
            // The game stands still; its window still answers, and shows its last picture (and the inspector).
            if (window.DrainEvents() || run.StopFlag().load())
                break;
            const InputState& keys = window.GetInput();
            // Both keys are read on every paused pass. A resume or a single step falls through to
            // Step below; otherwise the pass ends after showing the last picture again.
            const bool resume = pause.Pressed(keys), once = step.Pressed(keys);
            // The answer is dropped: F9 does nothing while paused, but its state is kept up to
            // date so that a held key does not start a recording on resume.
            record.Pressed(keys);
            if (resume) {
                paused = false;
                std::fprintf(stderr, "ludovant-tool play: resumed\n");
            } else if (!once) {
                // Files are watched during a pause too, so a save restarts the scene without
                // resuming first.
                reload.Poll();
                window.ShowAgain();
                continue;
            }
        }
        if (!run.Step(window.GetFrameTime()))
            break;
        reload.Poll();
        if (!playerKeys)
            continue;
        const InputState& keys = window.GetInput();
        if (record.Pressed(keys))
            recorder.Toggle(run);
        // Pressed stands first so that it runs on every pass. After F6 paused is still true, so
        // the new frame is reported and the game stays paused. After F5 the paused branch has
        // already used up the press, so a key still held does not pause again.
        if (pause.Pressed(keys) || paused) {
            if (!paused)
                std::fprintf(stderr, "ludovant-tool play: paused at frame %ld (F6: one frame, F5: resume)\n",
                             run.Snapshot().iterations);
            else
                std::fprintf(stderr, "ludovant-tool play: frame %ld\n", run.Snapshot().iterations);
            paused = true;
        }
        // Only keeps the state current, so that F6 held down while F5 pauses the game is not taken
        // for a step.
        step.Pressed(keys);
    }
    // Read before the reset below destroys the object that knows it.
    const int received = signals->Received();
    // From here on a signal ends the process as by default.
    signals.reset();
    // Closes a recording still under way, however the loop ended, before the run is finished.
    recorder.Stop();
    const int status = run.Finish();
    // 130 is 128 plus 2, the number of SIGINT, as shells report it. After SIGTERM the run's own
    // status is returned.
    return received == SIGINT ? 130 : status;
}
