// ludovant: the player. Plays the game packaged in gam.elv in the working directory (or beside the program when
// the working directory has none), in a window. It can record the session as it is played (--record, or
// LUDOVANT_RECORD) and play a recording back for watching (--replay).
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <iostream>
#include <optional>
#include <sstream>
#include <vector>

#include "base/Log.h"
#include "model/Settings.h"
#include "platform/Console.h"
#include "platform/DataDirectory.h"
#include "platform/Display.h"
#include "platform/Files.h"
#include "platform/MessageWindow.h"
#include "platform/ScriptedInputWindow.h"
#include "platform/sfml/ErrorSink.h"
#include "platform/sfml/SfmlRender.h"
#include "platform/sfml/SfmlWindow.h"
#include "run/Desktop.h"
#include "run/FrameLoop.h"
#include "run/Inspector.h"
#include "run/KeptGame.h"
#include "run/PlayerOptions.h"
#include "run/Recording.h"
#include "run/Startup.h"

int main(int argc, char** argv) {
    PrepareConsole();
    InstallErrorSink();
    ApplyVerboseOption(argc, argv);
    // Before anything touches the display: --help and --version need none.
    PlayerCommand command =
        ParsePlayerCommand(argc, argv, std::getenv("LUDOVANT_PLAYER_KEYS"), std::getenv("LUDOVANT_ERROR_WINDOW"));
    if (!command.play) {
        std::fputs(command.output.c_str(), stdout);
        std::fputs(command.error.c_str(), stderr);
        return command.exitStatus;
    }
    if (command.recordPath.empty() && command.replayPath.empty())
        if (const char* path = std::getenv("LUDOVANT_RECORD"))
            command.recordPath = path;

    // Paths are read before the working directory may change.
    Recording replay;
    if (!command.replayPath.empty()) {
        std::ifstream in(command.replayPath, std::ios::binary);
        std::ostringstream text;
        text << in.rdbuf();
        std::string error;
        if (in && ParseRecording(text.str(), replay, error) && replay.frames.empty())
            error = "it holds no frame";
        if (!in || !error.empty()) {
            std::fprintf(stderr, "ludovant: cannot play the recording '%s': %s\n", command.replayPath.c_str(),
                         in ? error.c_str() : "it cannot be read");
            return 2;
        }
    }
    RecordingWriter writer;
    if (!command.recordPath.empty()) {
        // The game files the player may read, here or beside the program: a recording never replaces one.
        std::vector<std::string> games = {"gam.elv", DevGamePath()};
        if (!ProgramDirectory().empty())
            games.insert(games.end(), {ProgramDirectory() + "/gam.elv", ProgramDirectory() + "/" + DevGamePath()});
        for (const std::string& game : games)
            if (SameRegularFile(command.recordPath, game)) {
                std::fprintf(stderr,
                             "ludovant: will not record over '%s': it is the game file the player reads; "
                             "nothing was written, choose another file\n",
                             command.recordPath.c_str());
                return 1;
            }
        std::string error;
        if (!writer.Open(command.recordPath, error)) {
            std::fprintf(stderr, "ludovant: cannot write the recording '%s': %s\n", command.recordPath.c_str(),
                         error.c_str());
            return 1;
        }
    }

    GivenGame given;
    if (!command.gamePath.empty()) {
        std::string error;
        if (!EnterGivenGame(command.gamePath, given, error)) {
            std::fprintf(stderr, "ludovant: the game '%s' %s\n", command.gamePath.c_str(), error.c_str());
            return 2;
        }
    }
    if (command.gamePath.empty())
        EnterGameDirectoryBesideProgram();
    // The game is read (and its identity, which names the kept game and a recording's game, worked out) while the
    // display is probed and the windows open; the graphics driver and the font of the loading window's text are
    // loaded there first.
    GameReadAhead::Sources sources;
    sources.before = [] {
        PreloadGraphicsDriver();
        sfml_render::DefaultFont();
    };
    sources.xmlGameFile = given.xmlFile;
    sources.packagedFile = given.packagedFile;
    if (command.gamePath.empty())
        sources.programFolder = ProgramDirectory();
    sources.identity = true;
    auto readAhead = std::make_shared<GameReadAhead>(sources);
    if (!PlayerDisplayReady())
        return 1;
    const uint32_t seed = command.replayPath.empty()
                              ? static_cast<uint32_t>(std::chrono::system_clock::now().time_since_epoch().count())
                              : replay.seed;
    SfmlWindow window(command.presentation);
    PlayOptions options;
    options.seed = seed;
    options.endOnSignals = true;
    options.packagedFile = given.packagedFile;
    options.xmlGameFile = given.xmlFile;
    options.programFolder = sources.programFolder;
    options.readAhead = readAhead;
    // Started from a file manager or by a double click, nobody sees the log: with no game to play, the player says
    // why in a window too.
    std::optional<NoGame> noGame;
    if (command.errorWindow)
        options.noGame = [&noGame](const NoGame& why) { noGame = why; };
    if (writer.IsOpen())
        RecordRun(options, writer, seed, 0);
    // A session recorded or watched is not kept: it is to be played back from its start.
    if (command.recordPath.empty() && command.replayPath.empty())
        KeepGame(options, UserDataDirectory(), command.resume, command.presentation.playerKeys);
    std::optional<ScriptedInputWindow> watched;
    std::optional<ReplayCheck> check;
    if (!command.replayPath.empty()) {
        ReplayRun(options, replay);
        watched.emplace(window, replay.input);
        check.emplace(replay);
        // What a headless replay would say, in the log, for who watches.
        options.afterIteration = [&check, &replay](const PlaySnapshot& s) {
            if (!check->Difference().empty())
                return;
            if (!check->EndFrame(s))
                EcrireLog("Replay", check->Difference());
            else if (s.iterations == static_cast<long>(replay.frames.size()))
                EcrireLog("Replay", "replay matches all " + std::to_string(s.iterations) + " frames");
        };
    }
    Window& shown = watched ? static_cast<Window&>(*watched) : window;
    // F3: the inspector over the picture (one of the player's keys).
    Inspector inspector;
    if (command.presentation.playerKeys)
        inspector.Attach(options, shown, true);
    const int status = PlayGame(shown, options);
    if (noGame) {
        window.Close(); // the loading window
        noGame->folderGiven = given.folder;
        const PersonMessage message = NoGameMessage(*noGame, ProgramFileName(argv[0]));
        ShowMessageWindow(message.title, message.text);
    }
    std::string error;
    if (writer.IsOpen() && !writer.Close(&error)) {
        std::fprintf(stderr, "ludovant: the recording '%s' was not written (%s)\n", command.recordPath.c_str(),
                     error.c_str());
        return 1;
    }
    return status;
}
