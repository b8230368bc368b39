// ludovant: the player. Plays the game packaged in gam.elv in the working directory (or beside the program when
// the working directory has none), in a window.
#include <chrono>
#include <cstdio>
#include <cstdlib>

#include "platform/Console.h"
#include "platform/sfml/ErrorSink.h"
#include "platform/sfml/SfmlWindow.h"
#include "runtime/Desktop.h"
#include "runtime/FrameLoop.h"
#include "runtime/PlayerOptions.h"
#include "runtime/Random.h"

int main(int argc, char** argv) {
    PrepareConsole();
    InstallErrorSink();
    ApplyVerboseOption(argc, argv);
    // Before anything touches the display: --help and --version need none.
    const PlayerCommand command = ParsePlayerCommand(argc, argv, std::getenv("LUDOVANT_PLAYER_KEYS"));
    if (!command.play) {
        std::fputs(command.output.c_str(), stdout);
        std::fputs(command.error.c_str(), stderr);
        return command.exitStatus;
    }
    if (!PlayerDisplayReady())
        return 1;
    EnterGameDirectoryBesideProgram();
    SeedRng(static_cast<uint32_t>(std::chrono::system_clock::now().time_since_epoch().count()));
    SfmlWindow window(command.presentation);
    PlayOptions options;
    options.endOnSignals = true;
    return PlayGame(window, options);
}
