// Snapshots of a run: their size, and the time to take one (GameRun::SnapshotText) and to resume from one
// (GameRun::Resume, the scene loaded again from the game), for a game played headless for some frames first.
// Medians over repeated takes, with the load average read at the start and the end.
//
// Usage: bench_snapshot DIR [frames] [repeats]   (DIR holds gam.elv or game.xml; defaults 120 frames, 15
//        repeats; a crowd of 10,000 objects: bench_crowd game DIR world moving first)
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <sstream>
#include <string>
#include <unistd.h>
#include <vector>

#include "platform/sfml/OffscreenWindow.h"
#include "run/FrameLoop.h"
#include "scene/SceneIG.h"

namespace {
double LoadAverage() {
    double load = -1;
    std::ifstream in("/proc/loadavg");
    in >> load;
    return load;
}

template <class F> double MedianMilliseconds(int repeats, F&& work) {
    std::vector<double> times;
    for (int i = 0; i < repeats; ++i) {
        const auto start = std::chrono::steady_clock::now();
        work();
        times.push_back(std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count());
    }
    std::sort(times.begin(), times.end());
    return times[times.size() / 2];
}
} // namespace

int main(int argc, char** argv) {
    if (argc < 2) {
        std::fprintf(stderr, "usage: bench_snapshot DIR [frames] [repeats]\n");
        return 2;
    }
    const long frames = argc > 2 ? std::max(1, std::atoi(argv[2])) : 120;
    const int repeats = argc > 3 ? std::max(1, std::atoi(argv[3])) : 15;
    if (chdir(argv[1]) != 0) {
        std::fprintf(stderr, "bench_snapshot: cannot enter '%s'\n", argv[1]);
        return 1;
    }
    const double loadBefore = LoadAverage();
    OffscreenWindow window(false, 1.0 / 60, {});
    PlayOptions options;
    options.frameTime = [](long) { return 1.0 / 60; };
    if (access("gam.elv", R_OK) != 0)
        options.xmlGameFile = "game.xml";
    std::ostringstream log;
    options.log = &log;
    GameRun run(window, options);
    if (!run.Start(1.0 / 60))
        return 1;
    for (long i = 0; i < frames && run.Step(1.0 / 60); ++i) {
    }
    std::string text;
    const double take = MedianMilliseconds(repeats, [&] { text = run.SnapshotText(); });
    std::string why;
    bool resumed = true;
    const double resume = MedianMilliseconds(repeats, [&] { resumed = run.Resume(text, &why) && resumed; });
    if (!resumed) {
        std::fprintf(stderr, "bench_snapshot: the snapshot was refused: %s\n", why.c_str());
        return 1;
    }
    std::printf("%s after %ld frames: %zu objects, snapshot %zu bytes; take %.3f ms, resume %.3f ms (medians of %d); "
                "load %.2f -> %.2f\n",
                argv[1], frames, static_cast<size_t>(run.Snapshot().scene.objects.size()), text.size(), take, resume,
                repeats, loadBefore, LoadAverage());
    return 0;
}
