// A crowd of static sprites, played by the real frame loop (GameRun on the offscreen window, as
// `ludovant-tool run` plays it) against plain SFML drawing the same sprites from one vertex array built once:
//   world  10,000 32x32 sprites spread over a 2560x1920 world, a 640x480 window, the camera at (0,0): about
//          1/16 of them in view;
//   view   the same 10,000 sprites all inside the 640x480 window.
// A still crowd is drawn once and then shown as it is (a frame like the last one is not drawn again); each case
// is also measured with every frame drawn, as when anything on screen moves.
// A moving crowd: every frame one AddForceXY action on the sprites' name pushes all 10,000 of them (persistence
// 0) round a small circle; plain SFML moves the same sprites by the same velocity and rewrites its one vertex
// array, drawn whole, every frame. The moving cases also print how many sprites a frame leaves out as wholly hidden
// by opaque sprites drawn after them, and a third side, the floor: plain SFML drawing only the sprites that can
// meet the window, the rasteriser's work for the picture alone, which no player can go under by culling.
// The translucent crowd is the moving crowd all in view with a tile whose every pixel is very slightly
// translucent (alpha 254): nothing can hide anything, so both sides blend all 10,000 sprites every frame and the
// difference is the engine's own drawing work.
// The two are measured interleaved, block after block, in one run, so that the load of the machine weighs on
// both alike; the figures printed are medians over the blocks, with the load average read at the start and the
// end. The moving cases give the process's CPU time too (the rasteriser's threads included), which other work on
// the machine disturbs much less than the wall clock (with LP_NUM_THREADS=0 llvmpipe rasterises on the calling
// thread, and the CPU time is the frame's work alone). A counting operator new also gives the allocations per frame of
// the frame loop at two crowd sizes (the few left are SFML's own: the context lock it takes around a clear, a draw and
// a display).
//
// Usage: bench_crowd [blocks] [frames per block] [moving [world|view|translucent]]   (defaults 9 and 30; "moving":
//        the moving crowd only, "world", "view" or "translucent" its one case; needs an X display: run under
//        xvfb-run)
//        bench_crowd game DIR [world|view] [still|moving|first-frame] [opaque|translucent] [N]   (writes the crowd
//            game in DIR, as game.xml; first-frame: still, and it quits once its first frame is shown, for timing
//            the start-up; translucent: the translucent tile; N: moving, it quits at its N-th frame)
//        bench_crowd profile [frames] [ours|ours-every-frame|plain|plain-floor] [world|view] [still|moving]
//            [translucent]   (one side alone, for a profiler; under valgrind --tool=callgrind
//            --collect-atstart=no only the frames asked for are counted, after three that warm up)
//        bench_crowd instructions [frames] [keep]   (default 20; needs valgrind, no display)
//            the moving crowd all in view with drawing off, as `ludovant-tool run --no-render` plays it, counted
//            in instructions by callgrind with collection on only around the frames measured (after the loading
//            and two frames that let the buffers grow): prints the instructions per object per frame, the cost
//            of moving, animating, preparing and pushing the objects with nothing drawn. "keep" keeps the
//            callgrind output file for callgrind_annotate and prints its path.
//        bench_crowd count FRAMES   (the child callgrind runs)
#include <SFML/Graphics/Image.hpp>
#include <SFML/Graphics/RenderTexture.hpp>
#include <SFML/Graphics/Texture.hpp>
#include <SFML/Graphics/VertexArray.hpp>
#include <SFML/OpenGL.hpp>
#include <valgrind/callgrind.h>

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <fstream>
#include <new>
#include <sstream>
#include <string>
#include <unistd.h>
#include <vector>

#include "AllocationCounter.h"
#include "Callgrind.h"
#include "Interleaved.h"
#include "base/Log.h"
#include "model/Event.h"
#include "model/Game.h"
#include "model/OpenSaveGame.h"
#include "platform/sfml/OffscreenWindow.h"
#include "platform/sfml/SfmlRender.h"
#include "run/FrameLoop.h"

// Every allocation of the program is counted by AllocationCounter.h (the frame loop runs on this thread only).

namespace {

constexpr int kSprites = 10000;
constexpr int kSide = 32;
constexpr unsigned kWindowW = 640, kWindowH = 480;
constexpr double kFrameStep = 1.0 / 60;
// The moving crowd's velocity at frame t (the frame loop's own count, from 1): 60 pixels a second, turning
// once every 2*pi*30 frames. The game computes it with the same expressions.
constexpr const char* kPushX = "60*cos(VAL(t[])/30)";
constexpr const char* kPushY = "60*sin(VAL(t[])/30)";

struct Place {
    float x, y;
};

// Fixed pseudo-random places with the sprite wholly inside a world of the given size.
std::vector<Place> Places(int n, int worldW, int worldH) {
    std::vector<Place> places;
    unsigned s = 12345;
    auto next = [&s] {
        s = s * 1103515245u + 12345u;
        return (s >> 8) & 0xFFFFFF;
    };
    for (int i = 0; i < n; ++i) {
        const float x = static_cast<float>(next() % static_cast<unsigned>(worldW - kSide + 1));
        const float y = static_cast<float>(next() % static_cast<unsigned>(worldH - kSide + 1));
        places.push_back({x, y});
    }
    return places;
}

using Seconds = std::chrono::duration<double>;
double Now() {
    return Seconds(std::chrono::steady_clock::now().time_since_epoch()).count();
}

// The CPU time of the whole process, the rasteriser's threads included: what a frame costs the machine, much less
// disturbed than the wall clock by other work on it.
double CpuNow() {
    timespec t{};
    clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &t);
    return static_cast<double>(t.tv_sec) + static_cast<double>(t.tv_nsec) * 1e-9;
}

// The crowd's tile: opaque but for its transparent diagonal, or, translucent, every other pixel of alpha 254.
sf::Image Tile(bool translucent) {
    sf::Image tile;
    tile.create(kSide, kSide, sf::Color(200, 80, 40, translucent ? 254 : 255));
    for (unsigned i = 0; i < kSide; ++i)
        tile.setPixel(i, i, sf::Color(0, 0, 0, 0));
    return tile;
}

// The rasteriser may keep frames queued (plain SFML never flushes; a frame of ours is flushed when shown) and do
// them at the next flush, whoever's it is: each side's frames are finished before its clock stops, so that no side
// pays for another's.
void FinishQueuedWork() {
    glFinish();
}

// Writes the crowd game in `dir`: its file `name`, the tile's image and the placeholder images. Returns the
// game file's path.
std::string WriteCrowdGame(const std::string& dir, const std::vector<Place>& places, bool moving,
                           const std::string& name, bool quitAfterFirstFrame = false, bool translucent = false,
                           int quitAtFrame = 0) {
    Tile(translucent).saveToFile(dir + "/tile.png");
    sf::Image placeholder;
    placeholder.create(8, 8, sf::Color::Magenta);
    placeholder.saveToFile(dir + "/Vide.png");
    placeholder.saveToFile(dir + "/vide.png");
    Game game;
    game.windowW = kWindowW;
    game.windowH = kWindowH;
    game.nomsImages = {"tile"};
    game.fichiersImages = {"tile.png"};
    Scene scene;
    scene.nom = "crowd";
    Object o;
    o.nom = "Tile";
    Animation anim(0);
    anim.images = {"tile"};
    anim.boucle = {true};
    anim.tempsEntre = {1.f};
    o.animations.push_back(anim);
    scene.objets.push_back(o);
    for (const Place& p : places) {
        Position pos;
        pos.nom = "Tile";
        pos.x = p.x;
        pos.y = p.y;
        scene.positions.push_back(pos);
    }
    if (moving) {
        // t counts the frames; every frame one action pushes every tile (a force that lasts one frame).
        Event count;
        count.conditions = {"Toujours"};
        count.conditionsParametres = {{}};
        count.conditionsLoc = {false};
        count.conditionsContraire = {false};
        Event push = count;
        count.actions = {"ModVarScene"};
        count.actionsParametres = {{"t", "VAL(t[])+1", "="}};
        count.actionsLoc = {false};
        push.actions = {"AddForceXY"};
        push.actionsParametres = {{"Tile", kPushX, kPushY, "0"}};
        push.actionsLoc = {false};
        scene.events = {count, push};
        if (quitAtFrame > 0) {
            // For timing a whole process over many frames: the frame that counts quitAtFrame quits.
            Event quit = count;
            quit.conditions = {"VarScene"};
            quit.conditionsParametres = {{"t", std::to_string(quitAtFrame - 1), ">="}};
            quit.actions = {"Quit"};
            quit.actionsParametres = {{}};
            scene.events.insert(scene.events.begin(), quit);
        }
    }
    if (quitAfterFirstFrame) {
        // The first frame sets `shown` and is drawn; the second quits before drawing.
        Event quit;
        quit.conditions = {"VarScene"};
        quit.conditionsParametres = {{"shown", "1", "="}};
        quit.conditionsLoc = {false};
        quit.conditionsContraire = {false};
        quit.actions = {"Quit"};
        quit.actionsParametres = {{}};
        quit.actionsLoc = {false};
        Event shown;
        shown.conditions = {"Toujours"};
        shown.conditionsParametres = {{}};
        shown.conditionsLoc = {false};
        shown.conditionsContraire = {false};
        shown.actions = {"ModVarScene"};
        shown.actionsParametres = {{"shown", "1", "="}};
        shown.actionsLoc = {false};
        scene.events = {quit, shown};
    }
    game.scenes.push_back(scene);
    const std::string file = dir + "/" + name;
    OpenSaveGame writer(file, game, false);
    writer.Save();
    return file;
}

// A game of one scene holding the sprites, written to a folder with its image, played by GameRun.
class LudovantCrowd {
public:
    // `render` false: nothing is drawn, as `ludovant-tool run --no-render` plays.
    LudovantCrowd(const std::string& dir, const std::vector<Place>& places, bool moving = false,
                  bool translucent = false, bool render = true)
        : window_(render, kFrameStep, {}) {
        const std::string file = WriteCrowdGame(dir, places, moving, "crowd.xml", false, translucent);
        PlayOptions options;
        options.xmlGameFile = file;
        run_ = std::make_unique<GameRun>(window_, options);
        ok_ = run_->Start(1.0 / 60);
    }
    bool Ok() const { return ok_; }
    void Frames(int n) {
        for (int i = 0; i < n; ++i)
            run_->Step(1.0 / 60);
        FinishQueuedWork();
    }
    sf::Image Picture(const std::string& path) const {
        sf::Image image;
        if (window_.SaveScreenshot(path))
            image.loadFromFile(path);
        return image;
    }

private:
    OffscreenWindow window_;
    std::unique_ptr<GameRun> run_;
    bool ok_ = false;
};

// Plain SFML: one texture, one vertex array of all the sprites built once, drawn whole every frame. Moving, it
// moves every sprite by the velocity of the frame and rewrites the array's positions in place.
class SfmlCrowd {
public:
    // `onlyInView`: only the sprites that meet the window are put in the array (the floor: the rasteriser's
    // work alone). Moving, the sprites that can enter it are kept too: the crowd turns on a circle of 30 pixels.
    explicit SfmlCrowd(const std::vector<Place>& places, bool onlyInView = false, bool moving = false,
                       bool translucent = false)
        : vertices_(sf::Triangles), moving_(moving) {
        target_.create(kWindowW, kWindowH);
        texture_.loadFromImage(Tile(translucent));
        const float s = kSide;
        for (const Place& p : places) {
            const float reach = moving ? 64 : 0;
            if (onlyInView && (p.x >= kWindowW + reach || p.y >= kWindowH + reach))
                continue;
            const sf::Vertex q[4] = {sf::Vertex({p.x, p.y}, {0, 0}), sf::Vertex({p.x + s, p.y}, {s, 0}),
                                     sf::Vertex({p.x + s, p.y + s}, {s, s}), sf::Vertex({p.x, p.y + s}, {0, s})};
            for (int k : {0, 1, 2, 0, 2, 3})
                vertices_.append(q[k]);
            places_.push_back(p);
        }
    }
    void Frames(int n) {
        for (int i = 0; i < n; ++i)
            Frame();
        FinishQueuedWork();
    }
    void Frame() {
        if (moving_)
            Move();
        target_.clear(sf::Color(125, 125, 125));
        target_.draw(vertices_, sf::RenderStates(&texture_));
        target_.display();
    }
    sf::Image Picture() const { return target_.getTexture().copyToImage(); }

private:
    void Move() {
        // The game's frame time is one frame step from the first frame on.
        ++t_;
        const float dt = static_cast<float>(kFrameStep);
        const float vx = static_cast<float>(60 * std::cos(t_ / 30.0)),
                    vy = static_cast<float>(60 * std::sin(t_ / 30.0));
        const float s = kSide;
        for (std::size_t i = 0; i < places_.size(); ++i) {
            Place& p = places_[i];
            p.x += vx * dt;
            p.y += vy * dt;
            sf::Vertex* q = &vertices_[6 * i];
            q[0].position = q[3].position = {p.x, p.y};
            q[1].position = {p.x + s, p.y};
            q[2].position = q[4].position = {p.x + s, p.y + s};
            q[5].position = {p.x, p.y + s};
        }
    }

    sf::RenderTexture target_;
    sf::Texture texture_;
    sf::VertexArray vertices_;
    std::vector<Place> places_;
    bool moving_;
    long t_ = 0;
};

struct Figures {
    double ours, plain, ratio;
};

// Blocks of frames, the two sides alternating (which goes first alternates too); medians per frame.
Figures Compare(LudovantCrowd& ours, SfmlCrowd& plain, int blocks, int frames) {
    ours.Frames(frames); // warm up: textures made, buffers grown
    plain.Frames(frames);
    std::vector<double> a, b, r;
    for (int k = 0; k < blocks; ++k) {
        double ta = 0, tb = 0;
        for (int side = 0; side < 2; ++side) {
            const bool oursNow = (side == 0) == (k % 2 == 0);
            const double t0 = Now();
            if (oursNow)
                ours.Frames(frames);
            else
                plain.Frames(frames);
            (oursNow ? ta : tb) = (Now() - t0) / frames;
        }
        a.push_back(ta);
        b.push_back(tb);
        r.push_back(ta / tb);
    }
    return {Median(a), Median(b), Median(r)};
}

// The moving comparison: ours, plain SFML and the floor (plain SFML drawing only the sprites that can meet the
// window) in blocks, the starting side turning each block; medians of wall and process CPU time per frame, and of
// the per-block ratios against plain SFML.
struct ThreeWay {
    double wall[3], cpu[3], wallRatio[3], cpuRatio[3];
};

ThreeWay CompareWithFloor(LudovantCrowd& ours, SfmlCrowd& plain, SfmlCrowd& floor, int blocks, int frames) {
    const auto run = [&](int side, int n) {
        if (side == 0)
            ours.Frames(n);
        else
            (side == 1 ? plain : floor).Frames(n);
    };
    for (int side = 0; side < 3; ++side)
        run(side, frames); // warm up
    std::vector<double> wall[3], cpu[3], wallRatio[3], cpuRatio[3];
    for (int k = 0; k < blocks; ++k) {
        double w[3], c[3];
        for (int i = 0; i < 3; ++i) {
            const int side = (k + i) % 3;
            const double w0 = Now(), c0 = CpuNow();
            run(side, frames);
            c[side] = (CpuNow() - c0) / frames;
            w[side] = (Now() - w0) / frames;
        }
        for (int side = 0; side < 3; ++side) {
            wall[side].push_back(w[side]);
            cpu[side].push_back(c[side]);
            wallRatio[side].push_back(w[side] / w[1]);
            cpuRatio[side].push_back(c[side] / c[1]);
        }
    }
    ThreeWay t{};
    for (int side = 0; side < 3; ++side) {
        t.wall[side] = Median(wall[side]);
        t.cpu[side] = Median(cpu[side]);
        t.wallRatio[side] = Median(wallRatio[side]);
        t.cpuRatio[side] = Median(cpuRatio[side]);
    }
    return t;
}

// "identical", or how many pixels differ between the two last pictures.
std::string SamePicture(const LudovantCrowd& ours, const SfmlCrowd& plain, const std::string& dir) {
    const sf::Image a = ours.Picture(dir + "/shot.png"), b = plain.Picture();
    long differing = a.getSize() == b.getSize() ? 0 : -1;
    for (unsigned y = 0; differing >= 0 && y < a.getSize().y; ++y)
        for (unsigned x = 0; x < a.getSize().x; ++x)
            differing += a.getPixel(x, y) != b.getPixel(x, y);
    return differing == 0 ? "identical" : "DIFFER in " + std::to_string(differing) + " pixels";
}

// Allocations per frame of the frame loop, after a warm-up, for a crowd of n sprites.
double AllocationsPerFrame(const std::string& dir, int n, bool moving = false) {
    LudovantCrowd crowd(dir, Places(n, 2560, 1920), moving);
    if (!crowd.Ok())
        return -1;
    crowd.Frames(10);
    const long before = gAllocations.load();
    constexpr int kFrames = 50;
    crowd.Frames(kFrames);
    return static_cast<double>(gAllocations.load() - before) / kFrames;
}

// Makes a fresh folder from `dirTemplate` (ending in XXXXXX) and enters it; nullptr when it cannot.
const char* EnterNewFolder(char* dirTemplate) {
    const char* dir = mkdtemp(dirTemplate);
    return dir && chdir(dir) == 0 ? dir : nullptr;
}

// The child of `instructions`: the moving crowd all in view, drawing off, collected only around `frames` frames.
int CountFrames(int frames) {
    char dirTemplate[] = "/tmp/ludovant-crowd-XXXXXX";
    const char* dir = EnterNewFolder(dirTemplate);
    if (!dir)
        return 1;
    std::ostringstream quiet;
    SetLogStream(&quiet);
    int status = 1;
    {
        LudovantCrowd ours(dir, Places(kSprites, kWindowW, kWindowH), true, false, false);
        if (ours.Ok()) {
            ours.Frames(2);
            CALLGRIND_TOGGLE_COLLECT;
            ours.Frames(frames);
            CALLGRIND_TOGGLE_COLLECT;
            status = 0;
        }
    }
    SetLogStream(nullptr);
    for (const char* f : {"tile.png", "crowd.xml", "Vide.png", "vide.png"})
        std::remove(f);
    if (chdir("/") == 0)
        rmdir(dir);
    return status;
}

int CountCrowdInstructions(int frames, bool keep) {
    std::printf("moving crowd all in view, drawing off: %d objects, %d frames, load %.2f\n", kSprites, frames,
                LoadAverage());
    const std::string out = "/tmp/bench_crowd." + std::to_string(getpid()) + ".callgrind";
    const long long instructions = CountInstructions("count " + std::to_string(frames), "/dev/null", keep ? out : "");
    if (instructions < 0) {
        std::fprintf(stderr, "bench_crowd: valgrind failed or collected nothing\n");
        return 1;
    }
    std::printf("  %.1f instructions per object per frame (%lld in all)\n",
                static_cast<double>(instructions) / frames / kSprites, instructions);
    if (keep)
        std::printf("  callgrind output kept: %s\n", out.c_str());
    return 0;
}

// Plays `n` frames of one side for a profiler, after a few that make its textures and grow its buffers. Under
// callgrind (--collect-atstart=no) only those n frames are counted, their rasteriser's work included.
template <typename Frames> void Profiled(Frames frames, int n) {
    frames(3);
    CALLGRIND_TOGGLE_COLLECT;
    frames(n);
    CALLGRIND_TOGGLE_COLLECT;
}

} // namespace

int main(int argc, char** argv) {
    if (argc == 3 && std::string(argv[1]) == "count")
        return CountFrames(std::max(1, std::atoi(argv[2])));
    if (argc > 1 && std::string(argv[1]) == "instructions")
        return CountCrowdInstructions(argc > 2 ? std::max(1, std::atoi(argv[2])) : 20,
                                      argc > 3 && std::string(argv[3]) == "keep");
    if (argc > 2 && std::string(argv[1]) == "game") {
        // The crowd game alone, for the web benchmark to export.
        const bool inView = argc > 3 && std::string(argv[3]) == "view";
        const bool moving = argc > 4 && std::string(argv[4]) == "moving";
        const bool firstFrame = argc > 4 && std::string(argv[4]) == "first-frame";
        const bool translucent = argc > 5 && std::string(argv[5]) == "translucent";
        const int quitAtFrame = argc > 6 ? std::atoi(argv[6]) : 0;
        // Written from inside the folder, as the game is played: an animation reads its placeholder image
        // ("vide.png") from the working directory, once per process.
        if (chdir(argv[2]) != 0) {
            std::fprintf(stderr, "bench_crowd: cannot enter the folder %s: %s\n", argv[2], std::strerror(errno));
            return 1;
        }
        WriteCrowdGame(".", inView ? Places(kSprites, kWindowW, kWindowH) : Places(kSprites, 2560, 1920), moving,
                       "game.xml", firstFrame, translucent, quitAtFrame);
        return 0;
    }
    if (argc > 1 && std::string(argv[1]) == "profile") {
        std::ostringstream quiet;
        SetLogStream(&quiet);
        char dirTemplate[] = "/tmp/ludovant-crowd-XXXXXX";
        const char* dir = EnterNewFolder(dirTemplate);
        if (!dir)
            return 1;
        const int n = argc > 2 ? std::atoi(argv[2]) : 20;
        const bool plainSide = argc > 3 && std::string(argv[3]).rfind("plain", 0) == 0;
        const bool floorSide = argc > 3 && std::string(argv[3]) == "plain-floor";
        const bool inView = argc > 4 && std::string(argv[4]) == "view";
        const bool moving = argc > 5 && std::string(argv[5]) == "moving";
        const bool translucent = argc > 6 && std::string(argv[6]) == "translucent";
        const std::vector<Place> places = inView ? Places(kSprites, kWindowW, kWindowH) : Places(kSprites, 2560, 1920);
        if (plainSide) {
            SfmlCrowd plain(places, floorSide, moving, translucent);
            Profiled([&](int frames) { plain.Frames(frames); }, n);
            return 0;
        }
        if (argc > 3 && std::string(argv[3]) == "ours-every-frame")
            sfml_render::ReuseUnchangedFrames(false);
        LudovantCrowd ours(dir, places, moving, translucent);
        Profiled([&](int frames) { ours.Frames(frames); }, n);
        SetLogStream(nullptr);
        return ours.Ok() ? 0 : 1;
    }
    const int blocks = argc > 1 ? std::max(1, std::atoi(argv[1])) : 9;
    const int frames = argc > 2 ? std::max(1, std::atoi(argv[2])) : 30;
    std::ostringstream quiet;
    SetLogStream(&quiet);
    char dirTemplate[] = "/tmp/ludovant-crowd-XXXXXX";
    const char* dir = EnterNewFolder(dirTemplate);
    if (!dir) {
        std::fprintf(stderr, "bench_crowd: no temporary folder\n");
        return 1;
    }
    std::printf("load average at start: %.2f; %d blocks of %d frames each side\n", LoadAverage(), blocks, frames);

    const std::pair<const char*, std::vector<Place>> cases[] = {
        {"10,000 sprites, world 2560x1920, 640x480 view at (0,0)", Places(kSprites, 2560, 1920)},
        {"10,000 sprites, all inside the 640x480 view", Places(kSprites, kWindowW, kWindowH)},
    };
    int status = 0;
    const bool movingOnly = argc > 3 && std::string(argv[3]) == "moving";
    for (const auto& [what, places] : cases) {
        if (movingOnly)
            break;
        LudovantCrowd ours(dir, places);
        if (!ours.Ok()) {
            std::fprintf(stderr, "bench_crowd: the crowd game could not be read:\n%s", quiet.str().c_str());
            status = 1;
            break;
        }
        SfmlCrowd plain(places);
        // The two must show the same picture for the comparison to mean anything.
        ours.Frames(1);
        plain.Frames(1);
        std::printf("%s: pictures %s\n", what, SamePicture(ours, plain, dir).c_str());
        const Figures f = Compare(ours, plain, blocks, frames);
        std::printf("%s: Ludovant %.3f ms/frame, plain SFML one vertex array %.3f ms/frame, ratio %.2f (median)\n",
                    what, f.ours * 1e3, f.plain * 1e3, f.ratio);
        // The same with every frame drawn, as when anything on screen moves: the culling and the batching alone.
        sfml_render::ReuseUnchangedFrames(false);
        const Figures g = Compare(ours, plain, blocks, frames);
        sfml_render::ReuseUnchangedFrames(true);
        std::printf("%s, every frame drawn: Ludovant %.3f ms/frame, plain SFML %.3f ms/frame, ratio %.2f (median)\n",
                    what, g.ours * 1e3, g.plain * 1e3, g.ratio);
        std::fflush(stdout);
    }
    // The moving crowd: every frame differs, so every frame is drawn on both sides.
    const std::string onlyCase = movingOnly && argc > 4 ? argv[4] : "";
    struct MovingCase {
        const char* name;
        std::string what;
        const std::vector<Place>& places;
        bool translucent;
    };
    const MovingCase movingCases[] = {
        {"world", cases[0].first, cases[0].second, false},
        {"view", cases[1].first, cases[1].second, false},
        {"translucent", std::string(cases[1].first) + ", translucent", cases[1].second, true},
    };
    for (const MovingCase& c : movingCases) {
        if (status != 0)
            break;
        if (!onlyCase.empty() && onlyCase != c.name)
            continue;
        const char* what = c.what.c_str();
        LudovantCrowd ours(dir, c.places, true, c.translucent);
        SfmlCrowd plain(c.places, false, true, c.translucent);
        ours.Frames(20);
        plain.Frames(20);
        std::printf("%s, moving: pictures after 20 frames %s\n", what, SamePicture(ours, plain, dir).c_str());
        const uint64_t hiddenBefore = sfml_render::HiddenSpritesLeftOut();
        ours.Frames(frames);
        const double hidden = static_cast<double>(sfml_render::HiddenSpritesLeftOut() - hiddenBefore) / frames;
        SfmlCrowd floor(c.places, true, true, c.translucent);
        floor.Frames(20);
        const ThreeWay t = CompareWithFloor(ours, plain, floor, blocks, frames);
        std::printf("%s, moving: Ludovant %.3f ms/frame (CPU %.3f), plain SFML moving one vertex array %.3f ms/frame "
                    "(CPU %.3f), floor %.3f ms/frame (CPU %.3f); ratio to plain SFML %.2f (CPU %.2f), floor's %.2f "
                    "(CPU %.2f) (medians); sprites left out as hidden: %.0f a frame\n",
                    what, t.wall[0] * 1e3, t.cpu[0] * 1e3, t.wall[1] * 1e3, t.cpu[1] * 1e3, t.wall[2] * 1e3,
                    t.cpu[2] * 1e3, t.wallRatio[0], t.cpuRatio[0], t.wallRatio[2], t.cpuRatio[2], hidden);
        std::fflush(stdout);
    }
    if (status == 0) {
        for (const bool moving : {false, true}) {
            const double small = AllocationsPerFrame(dir, 1000, moving);
            const double large = AllocationsPerFrame(dir, kSprites, moving);
            std::printf("frame loop allocations per frame%s: %.2f with 1,000 sprites, %.2f with 10,000 "
                        "(per object per frame: %.5f)\n",
                        moving ? ", moving crowd" : "", small, large, (large - small) / (kSprites - 1000));
        }
    }
    std::printf("load average at end: %.2f\n", LoadAverage());
    SetLogStream(nullptr);
    for (const char* f : {"tile.png", "crowd.xml", "Vide.png", "vide.png", "shot.png"})
        std::remove(f);
    if (chdir("/") == 0)
        rmdir(dir);
    return status;
}
