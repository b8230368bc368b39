// What the inspector (F3) costs a frame in a real window: the demo's title played in three windows taking turns,
// one without the inspector, one with it off, one with it on, at no frame-rate limit. Prints the median
// wall-clock time of a frame for each and the ratios to the window without it. Needs an X display (xvfb-run).
//   bench_inspector [DEMO_DIR] [ROUNDS]
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "platform/sfml/SfmlWindow.h"
#include "run/FrameLoop.h"
#include "run/Inspector.h"
#include "base/Log.h"

namespace {
constexpr int kFrames = 120;

struct Player {
    explicit Player(int mode) {
        options.seed = 1;
        if (mode > 0)
            inspector.Attach(options, window, false);
        run = std::make_unique<GameRun>(window, options);
        ok = run->Start(0);
        window.SetFramerateLimit(0);
        if (mode == 2)
            inspector.SetOn(true);
    }
    // Seconds a frame took, over kFrames frames.
    double Frames() {
        const auto start = std::chrono::steady_clock::now();
        for (int i = 0; i < kFrames; ++i)
            run->Step(1.0 / 60);
        return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count() / kFrames;
    }
    SfmlWindow window;
    PlayOptions options;
    Inspector inspector;
    std::unique_ptr<GameRun> run;
    bool ok = false;
};

double Median(std::vector<double> v) {
    std::sort(v.begin(), v.end());
    return v[v.size() / 2];
}
} // namespace

int main(int argc, char** argv) {
    const std::string dir = argc > 1 ? argv[1] : "examples/demo";
    const int rounds = argc > 2 ? std::max(1, std::atoi(argv[2])) : 15;
    if (chdir(dir.c_str()) != 0) {
        std::fprintf(stderr, "bench_inspector: no folder '%s'\n", dir.c_str());
        return 1;
    }
    std::ostringstream quiet;
    SetLogStream(&quiet);
    const char* names[] = {"no inspector", "inspector off", "inspector on"};
    std::vector<std::unique_ptr<Player>> players;
    for (int mode = 0; mode < 3; ++mode) {
        players.push_back(std::make_unique<Player>(mode));
        if (!players.back()->ok) {
            std::fprintf(stderr, "bench_inspector: the demo could not be played from '%s'\n", dir.c_str());
            return 1;
        }
    }
    std::vector<double> times[3];
    for (int r = 0; r < rounds; ++r)
        for (int mode = 0; mode < 3; ++mode)
            times[mode].push_back(players[static_cast<size_t>(mode)]->Frames());
    SetLogStream(nullptr);
    const double base = Median(times[0]);
    for (int mode = 0; mode < 3; ++mode)
        std::printf("%-14s %8.1f us a frame  (%.3f x no inspector)\n", names[mode], Median(times[mode]) * 1e6,
                    Median(times[mode]) / base);
    return 0;
}
