// ludovant: the player. Plays the game packaged in gam.elv in the working directory, in a window.
#include <chrono>

#include "platform/SfmlWindow.h"
#include "runtime/FrameLoop.h"
#include "runtime/Random.h"

int main() {
    SeedRng(static_cast<uint32_t>(std::chrono::system_clock::now().time_since_epoch().count()));
    SfmlWindow window;
    return PlayGame(window, PlayOptions{});
}
