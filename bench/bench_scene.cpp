// Scene frames: N live objects sharing a few images, each with a looping animation and one lasting force,
// moved, animated and drawn in plan order as the frame loop does it. Three measures per N:
//   logic      moving, animating and the draw calls into a window that renders nothing;
//   render     the same frame drawn on an offscreen target (needs an X display: run under xvfb-run);
//   sfml_raw   the baseline: N plain sf::Sprite draws of the same textures on the same kind of target,
//              with positions advanced by a fixed velocity, no game logic at all.
// The render benchmarks print render/sfml_raw ratios. A scene load of N placements is measured too.
#include <benchmark/benchmark.h>

#include <SFML/Graphics/RenderTexture.hpp>
#include <SFML/Graphics/Sprite.hpp>
#include <SFML/Graphics/Texture.hpp>
#include <SFML/Graphics/VertexArray.hpp>
#include <SFML/OpenGL.hpp>

#include <cmath>
#include <cstdio>
#include <map>
#include <memory>
#include <sstream>
#include <string>
#include <unistd.h>
#include <vector>

#include "model/Game.h"
#include "platform/sfml/OffscreenWindow.h"
#include "base/Log.h"
#include "scene/Loading.h"
#include "scene/SceneIG.h"

namespace {

// BuildScene and BM_SfmlRawFrame also use four plans, written as a plain 4. The list of files
// removed at the end of BM_LoadScene is written for four images too.
constexpr int kImages = 4;
constexpr unsigned kWidth = 800, kHeight = 600;
constexpr float kDt = 1.f / 60;

// Sprites keep working from pointers to these elements, so the vector is filled once at the first
// call and must not be resized afterwards.
std::vector<Image>& SharedImages() {
    static std::vector<Image> images = [] {
        std::vector<Image> v(kImages);
        for (int i = 0; i < kImages; ++i) {
            // The factor 60 keeps the tint within a byte, 180 at most: image 2 gets red 120 and
            // blue 135.
            v[i].Create(32, 32, Color(static_cast<uint8_t>(60 * i), 128, 255 - static_cast<uint8_t>(60 * i), 255));
            // Clears every third pixel of the diagonal, 0 to 30, so each image has 11 fully
            // transparent pixels.
            for (unsigned x = 0; x < 32; x += 3)
                v[i].SetPixel(x, x, Color(0, 0, 0, 0));
        }
        return v;
    }();
    return images;
}

// N objects on four plans, each showing the shared images in turn and drifting under one lasting force.
void BuildScene(SceneIG& scene, int n) {
    std::vector<Image>& images = SharedImages();
    Object model;
    model.nom = "Objet";
    Animation anim(0);
    anim.boucle = {true};
    // 0.05 is three steps of kDt, which matches the frame / 3 that changes the textures in the two
    // SFML baselines.
    anim.tempsEntre = {0.05f};
    model.animations.push_back(anim);
    for (Image& image : images)
        model.AddSprite(Sprite(&image), 0, 0);
    // Reserving first avoids moving the objects while the scene grows. The reference o below is
    // used only until the next push_back.
    scene.objects.reserve(static_cast<size_t>(n));
    for (int i = 0; i < n; ++i) {
        scene.objects.push_back(model);
        Object& o = scene.objects.back();
        // Scatters the objects in a fixed pattern: i = 30 lands on 1110 % 800 = 310 and 1590 % 600
        // = 390. The SFML baselines use the same formulas, so all start from the same picture;
        // keep them in step.
        o.x = static_cast<float>((i * 37) % kWidth);
        o.y = static_cast<float>((i * 53) % kHeight);
        o.plan = i % 4;
        Force f;
        // The baselines build their velocities from the same angle in degrees and the same length
        // of 40.
        f.angle = static_cast<float>(i % 360);
        f.longueur = 40;
        f.persistence = 1;
        f.CalculXY();
        o.forces.push_back(f);
    }
}

// Runs one frame: asks the scene for the drawing order, then moves, animates and draws the objects
// one by one in that order. The entries hold indices into scene.objects, so no object may be added
// or removed during the loop.
void Frame(SceneIG& scene, Window& window) {
    std::vector<PlanObjet> order;
    order.reserve(scene.objects.size());
    scene.OrdreAffichageObjets(order);
    for (const PlanObjet& entry : order) {
        Object& o = scene.objects[static_cast<size_t>(entry.objectIndex)];
        o.x += o.TotalForceX() * kDt;
        o.y += o.TotalForceY() * kDt;
        o.PreAffichage();
        o.Afficher(window);
        // Comes last for the object, so the move above used the forces as they stood at the start
        // of the frame.
        o.UpdateForce(kDt);
    }
    // Text is drawn after the objects, and Display closes the frame.
    scene.AfficheTexte(window);
    window.Display();
}

// Shared body of the logic and render measures, which differ only in the flag given to the window,
// so the gap between them is the cost of rendering. The library may call it several times while it
// settles the iteration count; each call builds a new scene and starts from the same positions.
void SceneFrames(benchmark::State& state, bool render) {
    const int n = static_cast<int>(state.range(0));
    OffscreenWindow window(render, kDt, {});
    window.Create(kWidth, kHeight, "");
    SceneIG scene;
    BuildScene(scene, n);
    for (auto _ : state)
        Frame(scene, window);
    state.SetItemsProcessed(state.iterations() * n);
    // Four images of 32 x 32 pixels at 4 bytes make 16384, whatever n is, because the objects
    // share them.
    size_t pixelBytes = 0;
    for (const Image& image : SharedImages())
        pixelBytes += static_cast<size_t>(image.GetWidth()) * image.GetHeight() * 4;
    state.counters["image_bytes"] = static_cast<double>(pixelBytes);
}

void BM_SceneFrameLogic(benchmark::State& state) {
    SceneFrames(state, false);
}
void BM_SceneFrameRender(benchmark::State& state) {
    SceneFrames(state, true);
}

void BM_SfmlRawFrame(benchmark::State& state) {
    const int n = static_cast<int>(state.range(0));
    sf::RenderTexture target;
    target.create(kWidth, kHeight, sf::ContextSettings(24, 8, 0));
    std::vector<sf::Texture> textures(kImages);
    for (int i = 0; i < kImages; ++i) {
        const Image& image = SharedImages()[static_cast<size_t>(i)];
        textures[static_cast<size_t>(i)].create(image.GetWidth(), image.GetHeight());
        textures[static_cast<size_t>(i)].update(image.GetPixelsPtr());
    }
    std::vector<sf::Sprite> sprites(static_cast<size_t>(n));
    std::vector<sf::Vector2f> velocity(static_cast<size_t>(n));
    for (int i = 0; i < n; ++i) {
        sprites[static_cast<size_t>(i)].setTexture(textures[static_cast<size_t>(i % kImages)]);
        sprites[static_cast<size_t>(i)].setPosition(static_cast<float>((i * 37) % kWidth),
                                                    static_cast<float>((i * 53) % kHeight));
        const float a = static_cast<float>(i % 360) * 3.14159265f / 180;
        velocity[static_cast<size_t>(i)] = sf::Vector2f(40 * std::cos(a), 40 * std::sin(a));
    }
    long frame = 0;
    for (auto _ : state) {
        target.clear();
        for (int plan = 0; plan < 4; ++plan)
            for (int i = plan; i < n; i += 4) {
                sf::Sprite& s = sprites[static_cast<size_t>(i)];
                s.move(velocity[static_cast<size_t>(i)] * kDt);
                s.setTexture(textures[static_cast<size_t>((i + frame / 3) % kImages)]);
                target.draw(s);
            }
        target.display();
        glFlush(); // as the offscreen window does: every frame drawn, none left queued for a later clear to drop
        ++frame;
    }
    state.SetItemsProcessed(state.iterations() * n);
}

// The limit of this renderer: the same moving sprites, but every sprite of one texture drawn in a single
// vertex array (one draw call per texture per frame, the order between textures given up).
void BM_SfmlBatchedFrame(benchmark::State& state) {
    const int n = static_cast<int>(state.range(0));
    sf::RenderTexture target;
    target.create(kWidth, kHeight, sf::ContextSettings(24, 8, 0));
    std::vector<sf::Texture> textures(kImages);
    for (int i = 0; i < kImages; ++i) {
        const Image& image = SharedImages()[static_cast<size_t>(i)];
        textures[static_cast<size_t>(i)].create(image.GetWidth(), image.GetHeight());
        textures[static_cast<size_t>(i)].update(image.GetPixelsPtr());
    }
    std::vector<sf::Vector2f> position(static_cast<size_t>(n)), velocity(static_cast<size_t>(n));
    for (int i = 0; i < n; ++i) {
        position[static_cast<size_t>(i)] =
            sf::Vector2f(static_cast<float>((i * 37) % kWidth), static_cast<float>((i * 53) % kHeight));
        const float a = static_cast<float>(i % 360) * 3.14159265f / 180;
        velocity[static_cast<size_t>(i)] = sf::Vector2f(40 * std::cos(a), 40 * std::sin(a));
    }
    std::vector<sf::VertexArray> batches(kImages, sf::VertexArray(sf::Triangles));
    long frame = 0;
    for (auto _ : state) {
        target.clear();
        for (sf::VertexArray& b : batches)
            b.clear();
        for (int i = 0; i < n; ++i) {
            sf::Vector2f& p = position[static_cast<size_t>(i)];
            p += velocity[static_cast<size_t>(i)] * kDt;
            sf::VertexArray& b = batches[static_cast<size_t>((i + frame / 3) % kImages)];
            const sf::Vertex q[4] = {sf::Vertex(p, sf::Vector2f(0, 0)), sf::Vertex(p + sf::Vector2f(32, 0), sf::Vector2f(32, 0)),
                                     sf::Vertex(p + sf::Vector2f(32, 32), sf::Vector2f(32, 32)),
                                     sf::Vertex(p + sf::Vector2f(0, 32), sf::Vector2f(0, 32))};
            for (int k : {0, 1, 2, 0, 2, 3})
                b.append(q[k]);
        }
        for (int t = 0; t < kImages; ++t)
            target.draw(batches[static_cast<size_t>(t)], sf::RenderStates(&textures[static_cast<size_t>(t)]));
        target.display();
        glFlush();
        ++frame;
    }
    state.SetItemsProcessed(state.iterations() * n);
}

// A scene of one object placed N times, loaded from a game whose images are already decoded.
void BM_LoadScene(benchmark::State& state) {
    const int n = static_cast<int>(state.range(0));
    // mkdtemp writes the final name over the X's, so this must be a writable array; dir points
    // into it and is used again for the removal at the end.
    char dirTemplate[] = "/tmp/ludovant-bench-XXXXXX";
    const char* dir = mkdtemp(dirTemplate);
    // The files below are written and loaded by relative names, so the process moves into the new
    // folder first. This affects the whole process, not just this benchmark.
    if (!dir || chdir(dir) != 0) {
        state.SkipWithError("no temporary directory");
        return;
    }
    sf::Image vide;
    vide.create(8, 8, sf::Color::Magenta);
    vide.saveToFile("Vide.png");
    vide.saveToFile("vide.png");
    sf::Image tile;
    tile.create(32, 32, sf::Color::Red);
    Game game;
    // Names and files are parallel lists: entry i of one belongs to entry i of the other.
    for (int i = 0; i < kImages; ++i) {
        const std::string file = "image" + std::to_string(i) + ".png";
        tile.saveToFile(file);
        game.nomsImages.push_back("image" + std::to_string(i));
        game.fichiersImages.push_back(file);
    }
    Scene scene;
    Object o;
    o.nom = "Objet";
    Animation anim(8);
    // One entry per direction: the first has four images, the others one each. The names must be
    // among those put in nomsImages above.
    anim.images = {"image0;image1;image2;image3", "image1", "image2", "image3"};
    anim.boucle = {true, true, true, true};
    anim.tempsEntre = {0.1f, 0.1f, 0.1f, 0.1f};
    o.animations.push_back(anim);
    scene.objets.push_back(o);
    for (int i = 0; i < n; ++i) {
        Position p;
        // Refers to the object by its nom, so it must match the one set on o.
        p.nom = "Objet";
        p.x = static_cast<float>(i);
        scene.positions.push_back(p);
    }
    // Stores a copy, so the scene has to be complete by now.
    game.scenes.push_back(scene);

    std::ostringstream quiet;
    SetLogStream(&quiet);
    GameIG resources;
    // Decoding happens once, before the loop, so only the building of the scene is timed.
    LoadImages(game, resources);
    for (auto _ : state) {
        // A new live scene for each iteration; its destruction is timed too.
        SceneIG live;
        LoadScene(game, 0, &live, nullptr, resources);
        benchmark::DoNotOptimize(live.objects.data());
        // Empties the captured log so that it doesn't grow with the number of iterations.
        quiet.str("");
    }
    // Must come before quiet goes out of scope, or the log would be left pointing at a destroyed
    // stream.
    SetLogStream(nullptr);
    state.SetItemsProcessed(state.iterations() * n);
    // rmdir removes only an empty folder, so the files go first and the process then steps out of
    // the folder.
    for (const char* f : {"Vide.png", "vide.png", "image0.png", "image1.png", "image2.png", "image3.png"})
        std::remove(f);
    if (chdir("/") == 0)
        rmdir(dir);
}

// The arguments become part of the benchmark names, as in BM_SfmlRawFrame/1000. PrintRatios looks
// up these exact names, so a new size has to be added there as well.
BENCHMARK(BM_SceneFrameLogic)->Arg(1000)->Arg(10000)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_SceneFrameRender)->Arg(1000)->Arg(10000)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_SfmlRawFrame)->Arg(1000)->Arg(10000)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_SfmlBatchedFrame)->Arg(1000)->Arg(10000)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_LoadScene)->Arg(1000)->Arg(10000)->Unit(benchmark::kMillisecond);

// Keeps each run's time per iteration so the ratios can be printed at the end.
class RatioReporter : public benchmark::ConsoleReporter {
public:
    // Keeps wall-clock time under the full name, size included. If a name is reported several
    // times, the last run wins.
    void ReportRuns(const std::vector<Run>& runs) override {
        for (const Run& run : runs)
            if (run.run_type == Run::RT_Iteration && !run.error_occurred)
                times_[run.benchmark_name()] = run.GetAdjustedRealTime();
        ConsoleReporter::ReportRuns(runs);
    }
    // Prints a ratio only when both of its runs were recorded, so a filtered or failed benchmark
    // just leaves its line out. A frame of 3000 us against 2000 us prints 1.50; above 1 means the
    // scene is slower than the baseline.
    void PrintRatios() const {
        for (const char* n : {"1000", "10000"}) {
            const auto ours = times_.find(std::string("BM_SceneFrameRender/") + n);
            const auto raw = times_.find(std::string("BM_SfmlRawFrame/") + n);
            const auto batched = times_.find(std::string("BM_SfmlBatchedFrame/") + n);
            if (ours != times_.end() && raw != times_.end() && raw->second > 0)
                std::printf("render frame / raw SFML frame (one draw per sprite), %s objects: %.2f\n", n,
                            ours->second / raw->second);
            if (ours != times_.end() && batched != times_.end() && batched->second > 0)
                std::printf("render frame / batched SFML frame (one draw per texture), %s objects: %.2f\n", n,
                            ours->second / batched->second);
        }
    }

private:
    std::map<std::string, double> times_;
};

} // namespace

int main(int argc, char** argv) {
    benchmark::Initialize(&argc, argv);
    RatioReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    // The times are filled in while the benchmarks run, so this can only come after them.
    reporter.PrintRatios();
    benchmark::Shutdown();
    return 0;
}
