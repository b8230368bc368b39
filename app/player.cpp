// ludovant: the player. Plays the game packaged in gam.elv in the working directory, in a window.
#include <chrono>

#include "platform/ErrorSink.h"
#include "platform/SfmlWindow.h"
#include "runtime/Desktop.h"
#include "runtime/FrameLoop.h"
#include "runtime/Random.h"

int main() {
    InstallErrorSink();
    if (!PlayerDisplayReady())
        return 1;
    SeedRng(static_cast<uint32_t>(std::chrono::system_clock::now().time_since_epoch().count()));
    SfmlWindow window;
    PlayOptions options;
    options.endOnSignals = true;
    return PlayGame(window, options);
}
