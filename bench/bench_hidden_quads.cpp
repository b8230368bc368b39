// The hidden-sprite pass alone, counted in instructions by valgrind's callgrind (a count does not depend on the
// machine's load): the frame of bench_crowd's moving crowd all in view, 10,000 32x32 sprites inside a 640x480
// target, each quad handed to `hidden_quads::HiddenQuads::Find` as the renderers hand it:
//   diagonal     the crowd's tile, opaque but for its diagonal (its opaque parts: a few rectangles of each half);
//   opaque       a tile with no transparent texel (one opaque part, the whole region);
//   translucent  a tile every texel of which is very slightly translucent (no opaque part: nothing can hide).
// Each case is run under callgrind with collection on only around the pass in the frames measured (after one frame
// that lets the buffers grow), and the instructions per quad per frame are printed with the quads found hidden.
//
// Usage: bench_hidden_quads [frames]         (default 20; needs valgrind)
//        bench_hidden_quads run CASE FRAMES  (one case, the child callgrind runs)
#include <valgrind/callgrind.h>

#include <algorithm>
#include <cstddef>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <sstream>
#include <string>
#include <unistd.h>
#include <vector>

#include "Callgrind.h"
#include "Interleaved.h"
#include "platform/HiddenQuads.h"

namespace {

constexpr int kSprites = 10000, kSide = 32, kWidth = 640, kHeight = 480;
const char* const kCases[] = {"diagonal", "opaque", "translucent"};

struct Vertex {
    float x, y, u, v;
};

std::vector<uint8_t> Tile(const std::string& kind) {
    std::vector<uint8_t> pixels(static_cast<size_t>(kSide) * kSide * 4, 255);
    for (int y = 0; y < kSide; ++y)
        for (int x = 0; x < kSide; ++x) {
            uint8_t& alpha = pixels[(static_cast<size_t>(y) * kSide + x) * 4 + 3];
            if (kind == "translucent")
                alpha = 254;
            else if (kind == "diagonal" && x == y)
                alpha = 0;
        }
    return pixels;
}

// Frame `frame` of the crowd: bench_crowd's fixed pseudo-random places, moved a little each frame (60 pixels a
// second round a circle), so that edges fall between pixels as they do while the crowd moves.
void Quads(int frame, std::vector<Vertex>& out) {
    out.clear();
    unsigned s = 12345;
    auto next = [&s] {
        s = s * 1103515245u + 12345u;
        return (s >> 8) & 0xFFFFFF;
    };
    const float dx = static_cast<float>(frame) * 0.37f, dy = static_cast<float>(frame) * 0.21f;
    for (int i = 0; i < kSprites; ++i) {
        const float x = static_cast<float>(next() % (kWidth - kSide + 1 - 8)) + dx;
        const float y = static_cast<float>(next() % (kHeight - kSide + 1 - 8)) + dy;
        const float xs[4] = {x, x + kSide, x + kSide, x}, ys[4] = {y, y, y + kSide, y + kSide};
        const float us[4] = {0, kSide, kSide, 0}, vs[4] = {0, 0, kSide, kSide};
        for (int k : {0, 1, 2, 0, 2, 3})
            out.push_back({xs[k], ys[k], us[k], vs[k]});
    }
}

int Run(const std::string& kind, int frames) {
    const std::vector<uint8_t> pixels = Tile(kind);
    hidden_quads::OpaqueRegions regions;
    const hidden_quads::OpaqueParts* parts = regions.Of(pixels.data(), kSide, kSide, IntRect{0, 0, kSide, kSide});
    const std::vector<const hidden_quads::OpaqueParts*> quadParts(kSprites, parts);
    const View view(FloatRect{0, 0, static_cast<float>(kWidth), static_cast<float>(kHeight)});
    const std::vector<hidden_quads::QuadRun> runs{{0, kSprites, &view}};
    std::vector<Vertex> vertices;
    hidden_quads::HiddenQuads finder;
    size_t hidden = 0;
    for (int frame = 0; frame <= frames; ++frame) {
        Quads(frame, vertices);
        const hidden_quads::QuadVertices layout{vertices.data(), sizeof(Vertex), offsetof(Vertex, x),
                                                offsetof(Vertex, u)};
        if (frame > 0)
            CALLGRIND_TOGGLE_COLLECT;
        const bool any = finder.Find(layout, quadParts.data(), runs, kSprites, kWidth, kHeight);
        if (frame > 0)
            CALLGRIND_TOGGLE_COLLECT;
        if (frame > 0 && any)
            for (size_t q = 0; q < kSprites; ++q)
                hidden += finder.Hidden(q);
    }
    std::printf("%zu\n", hidden);
    return 0;
}

} // namespace

int main(int argc, char** argv) {
    if (argc == 4 && std::string(argv[1]) == "run")
        return Run(argv[2], std::atoi(argv[3]));
    const int frames = argc > 1 ? std::max(1, std::atoi(argv[1])) : 20;
    std::printf("hidden-sprite pass, %d quads %dx%d in %dx%d, %d frames, load %.2f\n", kSprites, kSide, kSide, kWidth,
                kHeight, frames, LoadAverage());
    for (const char* kind : kCases) {
        const std::string result = "/tmp/bench_hidden_quads." + std::to_string(getpid()) + ".hidden";
        const long long instructions =
            CountInstructions(std::string("run ") + kind + " " + std::to_string(frames), result);
        if (instructions < 0)
            return 1;
        std::ifstream hiddenIn(result);
        double hidden = 0;
        hiddenIn >> hidden;
        std::printf("  %-12s %7.1f instructions a quad, %7.1f quads hidden a frame\n", kind,
                    static_cast<double>(instructions) / frames / kSprites, hidden / frames);
        std::remove(result.c_str());
    }
    return 0;
}
