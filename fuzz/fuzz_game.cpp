// Fuzz target of whole games: the input becomes a small game (images, scenes, objects with animations,
// placements, and events whose conditions and actions are drawn from the name tables, with parameters drawn
// from names, numbers, expressions and raw bytes), played headless for a few frames on virtual time with the
// no-render backend and a scripted input. The frame loop below takes the player's steps in the player's order
// (run/FrameLoop.cpp); it only adds a bound on the object count, since a game that doubles its objects
// every frame is bounded by nothing but itself.
#include <fuzzer/FuzzedDataProvider.h>

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <string>
#include <sys/stat.h>
#include <vector>

#include <SFML/Audio/SoundBuffer.hpp>
#include <SFML/Graphics/Image.hpp>
#include <SFML/System/Err.hpp>

#include "FuzzSupport.h"
#include "events/AppelEvent.h"
#include "events/EventTables.h"
#include "model/Game.h"
#include "motion/Son.h"
#include "platform/Clock.h"
#include "platform/InputScript.h"
#include "platform/Keys.h"
#include "platform/View.h"
#include "platform/sfml/OffscreenWindow.h"
#include "base/Random.h"
#include "base/RunContext.h"
#include "scene/Loading.h"
#include "scene/SceneIG.h"

namespace {

// Play tests this bound before an iteration, not inside one, so a frame that pushes the count past
// 2000 still finishes and the run stops at the next test.
constexpr size_t kMaxObjects = 2000;
constexpr int kMaxFrames = 12;

// Both name lists are filled once in LLVMFuzzerInitialize and only read afterwards. MakeEvent
// draws an index up to size() - 1, so neither may be empty: on an empty list that bound would wrap
// to the largest size_t.
std::vector<std::string> g_conditionNames;
std::vector<std::string> g_actionNames;

const char* const kImageNames[] = {"img0", "img1", "img2", "img3", ""};
// These names are relative to the working directory that LLVMFuzzerInitialize fills and enters.
// Besides real images they give a file with only a PNG signature, one never written, an empty
// name, a directory, an endless device and a named pipe.
const char* const kImageFiles[] = {"a.png", "b.png", "bad.png",   "missing.png", "Vide.png",
                                   "",      ".",     "/dev/zero", "tube"};
const char* const kObjectNames[] = {"o0", "o1", "o2", "o3"};
const char* const kSceneNames[] = {"S0", "S1", "S2"};
// "nope" matches no entry of kImageNames, and the entries with a stray or doubled semicolon hold
// empty items.
const char* const kDirections[] = {"img0", "img1;img0", "", "nope", "img2;img3;img1", ";", "img0;;img1"};
const char* const kOperators[] = {"=", "!=", "<", ">", "<=", ">=", "+", "-", "*", "/", "", "=="};
const char* const kKeys[] = {"Left", "Right", "Up", "a", "Space", "Return", "Count", "nokey"};
const char* const kButtons[] = {"Left", "Right", "Middle", "XButton2", "Bouton"};
const char* const kSounds[] = {"s.wav", "missing.wav", "bad.png",   "lie.wav", "",
                               "a.png", ".",           "/dev/zero", "tube",    "avant.wav"};
const char* const kVariables[] = {"v", "w", "score", ""};
// Several entries sit just past a numeric limit: -2147483649 is one below the smallest 32-bit int,
// 4294967296 is one above the largest 32-bit unsigned, 3.4E38*10 fits a double but not a float,
// and 1E308*10 overflows even a double. Others divide by zero or break off inside a parenthesis.
const char* const kExpressions[] = {
    "OBJ(o0[x])+1",
    "VAL(v)*2",
    "VAL(random[10])",
    "1/0",
    "OBJ(o1[v])-OBJ(o2[y])",
    "VAL(TempsFrame)",
    "sqrt(-1)",
    "1E308*10",
    "VAL(SourisX)",
    "OBJ(o0[forceX])",
    "OBJ(o3[longueur])/0",
    "-2147483649",
    "4294967296",
    "((((1",
    "OBJ(",
    "VAL(VueY)+OBJ(o2[anim])",
    "0.5",
    "-1",
    "16",
    "1e10",
    "3.4E38*10",
    "atan(1,0)",
    "2^1024",
    "VAL(random[-5])",
};
// The second CAL has no closing quote and the third is empty. The last text holds lone 0xE9 bytes,
// which are not valid UTF-8.
const char* const kTexts[] = {"Bonjour", "Score CAL\"VAL(score)\"", "CAL\"OBJ(o0[x])", "CAL\"\"", "\xE9t\xE9"};

// N is deduced from the array, so adding a name to a pool widens the draw by itself. The range is
// inclusive, hence N - 1. Once the input is used up the provider returns the low bound, so each
// later pick is the pool's first entry.
template <size_t N> std::string Pick(FuzzedDataProvider& in, const char* const (&pool)[N]) {
    return pool[in.ConsumeIntegralInRange<size_t>(0, N - 1)];
}

// The kind is drawn without regard to what the condition or action expects, so a number may land
// where an object name belongs. Object names and expressions take two of the fourteen cases each;
// the default case, 13, gives up to 40 raw bytes.
std::string Parameter(FuzzedDataProvider& in) {
    switch (in.ConsumeIntegralInRange(0, 13)) {
    case 0:
    case 1:
        return Pick(in, kObjectNames);
    case 2:
        return std::to_string(in.ConsumeIntegralInRange(-100, 1000));
    case 3:
    case 4:
        return Pick(in, kExpressions);
    case 5:
        return Pick(in, kOperators);
    case 6:
        return Pick(in, kKeys);
    case 7:
        return Pick(in, kButtons);
    case 8:
        return Pick(in, kSceneNames);
    case 9:
        return Pick(in, kSounds);
    case 10:
        return Pick(in, kTexts);
    case 11:
        return Pick(in, kVariables);
    case 12:
        return Pick(in, kImageNames);
    default:
        return in.ConsumeRandomLengthString(40);
    }
}

// The parameter count the name reads, give or take one.
std::vector<std::string> Parameters(FuzzedDataProvider& in, int expected) {
    // With an expected count of 0 the draws -1, 0 and 1 give 0, 0 and 1 parameters; the clamp
    // keeps the count from going negative.
    const int n = std::max(0, expected + in.ConsumeIntegralInRange(-1, 1));
    std::vector<std::string> params;
    for (int i = 0; i < n; ++i)
        params.push_back(Parameter(in));
    return params;
}

// A name its table lacks, such as one made up by this target, counts as taking one parameter.
// Scene is answered before the action table is asked.
int ExpectedParameters(const std::string& name, bool condition) {
    if (condition) {
        const ConditionEntry* e = FindCondition(name);
        return e ? e->parameters : 1;
    }
    if (name == "Scene")
        return 1;
    const ActionEntry* e = FindAction(name);
    return e ? e->parameters : 1;
}

// The vectors of an event run in parallel: entry i of the names, parameters and flags describes
// the same condition or action, so every pass of a loop must push to each of them once.
Event MakeEvent(FuzzedDataProvider& in) {
    // AND is listed twice to double its odds. Dossier and DossierFin are drawn independently, so
    // nothing guarantees that they pair up.
    static const char* const kTypes[] = {"AND", "AND", "OR", "Commentaire", "Dossier", "DossierFin", "XOR"};
    Event e;
    e.type = Pick(in, kTypes);
    const int conditions = in.ConsumeIntegralInRange(0, 3);
    for (int i = 0; i < conditions; ++i) {
        std::string name = in.ConsumeBool()
                               ? std::string("Inconnue")
                               : g_conditionNames[in.ConsumeIntegralInRange<size_t>(0, g_conditionNames.size() - 1)];
        // The parameters are built before the name is moved into the event, because the expected
        // count is looked up by that name.
        e.conditionsParametres.push_back(Parameters(in, ExpectedParameters(name, true)));
        e.conditions.push_back(std::move(name));
        e.conditionsLoc.push_back(in.ConsumeBool());
        e.conditionsContraire.push_back(in.ConsumeBool());
    }
    const int actions = in.ConsumeIntegralInRange(0, 3);
    for (int i = 0; i < actions; ++i) {
        std::string name = g_actionNames[in.ConsumeIntegralInRange<size_t>(0, g_actionNames.size() - 1)];
        e.actionsParametres.push_back(Parameters(in, ExpectedParameters(name, false)));
        e.actions.push_back(std::move(name));
        e.actionsLoc.push_back(in.ConsumeBool());
    }
    return e;
}

Object MakeObject(FuzzedDataProvider& in) {
    Object o;
    o.nom = Pick(in, kObjectNames);
    const int animations = in.ConsumeIntegralInRange(0, 2);
    for (int a = 0; a < animations; ++a) {
        Animation anim(8);
        anim.typeNormal = in.ConsumeBool();
        // Zero is possible here, which leaves an animation with empty lists. Otherwise images,
        // tempsEntre and boucle get one entry each per direction.
        const int directions = in.ConsumeIntegralInRange(0, 3);
        for (int d = 0; d < directions; ++d) {
            anim.images.push_back(Pick(in, kDirections));
            // The times include zero, a negative one and 1e-30, so small that subtracting it from
            // a float of 1/60 changes nothing.
            static const float kTimes[] = {0.f, 0.05f, 1.f, -1.f, 1e-30f};
            anim.tempsEntre.push_back(kTimes[in.ConsumeIntegralInRange(0, 4)]);
            anim.boucle.push_back(in.ConsumeBool());
        }
        o.animations.push_back(std::move(anim));
    }
    return o;
}

// The index must stay below the three entries of kSceneNames; MakeGame passes 0 to 2.
Scene MakeScene(FuzzedDataProvider& in, int index) {
    Scene s;
    s.nom = kSceneNames[index];
    s.r = in.ConsumeIntegralInRange(-10, 300);
    s.v = 10;
    s.b = 20;
    const int objects = in.ConsumeIntegralInRange(0, 4);
    for (int i = 0; i < objects; ++i)
        s.objets.push_back(MakeObject(in));
    const int positions = in.ConsumeIntegralInRange(0, 6);
    for (int i = 0; i < positions; ++i) {
        Position p;
        // One position in eight names zz, which no object bears. The others may also miss, since
        // the scene's objects drew their names independently.
        p.nom = in.ConsumeIntegralInRange(0, 7) == 0 ? std::string("zz") : Pick(in, kObjectNames);
        p.x = static_cast<float>(in.ConsumeIntegralInRange(-50, 400));
        p.y = static_cast<float>(in.ConsumeIntegralInRange(-50, 300));
        p.direction = in.ConsumeIntegralInRange(-1, 9);
        // MakeObject gives at most two animations, so -1 and 3 never match one.
        p.animation = in.ConsumeIntegralInRange(-1, 3);
        p.plan = in.ConsumeIntegralInRange(-3, 3);
        s.positions.push_back(p);
    }
    const int events = in.ConsumeIntegralInRange(0, 6);
    for (int i = 0; i < events; ++i)
        s.events.push_back(MakeEvent(in));
    return s;
}

Game MakeGame(FuzzedDataProvider& in) {
    Game g;
    // The width is either 320 or any int at all, zero and negative values included. Play clamps it
    // for the window, while GameView takes it as it is.
    g.windowW = in.ConsumeBool() ? 320 : in.ConsumeIntegral<int>();
    g.windowH = 240;
    const int images = in.ConsumeIntegralInRange(0, 4);
    for (int i = 0; i < images; ++i) {
        g.nomsImages.push_back(Pick(in, kImageNames));
        g.fichiersImages.push_back(Pick(in, kImageFiles));
    }
    // With a single image this leaves the file list empty while the name list still has one entry.
    if (images > 0 && in.ConsumeIntegralInRange(0, 7) == 0)
        g.fichiersImages.pop_back(); // a name without a file
    // At least one scene is needed, because Play loads scene 0 without asking how many there are.
    const int scenes = in.ConsumeIntegralInRange(1, 3);
    for (int i = 0; i < scenes; ++i)
        g.scenes.push_back(MakeScene(in, i));
    return g;
}

std::vector<ScriptEvent> MakeScript(FuzzedDataProvider& in, int frames) {
    std::vector<ScriptEvent> script;
    const int n = in.ConsumeIntegralInRange(0, 6);
    for (int i = 0; i < n; ++i) {
        ScriptEvent e;
        e.frame = in.ConsumeIntegralInRange(1, frames);
        e.kind = static_cast<ScriptEvent::Kind>(in.ConsumeIntegralInRange(0, 4)); // never Close
        if (e.kind == ScriptEvent::KeyDown || e.kind == ScriptEvent::KeyUp)
            e.code = KeyFromName(Pick(in, kKeys));
        else
            e.code = MouseButtonFromName(Pick(in, kButtons));
        e.x = in.ConsumeIntegralInRange(-10, 400);
        e.y = in.ConsumeIntegralInRange(-10, 300);
        script.push_back(e);
    }
    // Events come out in frame order, and those of the same frame keep the order they were drawn
    // in: frames 3, 1, 3 become 1, 3, 3 with the first-drawn 3 still ahead of the other.
    std::stable_sort(script.begin(), script.end(),
                     [](const ScriptEvent& a, const ScriptEvent& b) { return a.frame < b.frame; });
    return script;
}

View GameView(const Game& game) {
    return View(FloatRect{0.f, 0.f, static_cast<float>(game.windowW), static_cast<float>(game.windowH)});
}

// Objects are moved, drawn and only then have their forces updated, so a frame's movement uses the
// forces as they stood before that update. A total of 60 over a frame time of 0.25 moves an object
// by 15.
void DrawFrame(SceneIG& scene, Window& window, const View& view, float frameTime) {
    window.SetView(view);
    std::vector<PlanObjet> order;
    order.reserve(scene.objects.size());
    scene.OrdreAffichageObjets(order);
    for (const PlanObjet& entry : order) {
        // The order holds indexes into scene.objects, and this is a reference into that vector, so
        // no object may be added or removed while the loop runs.
        Object& o = scene.objects[static_cast<size_t>(entry.objectIndex)];
        o.x += o.TotalForceX() * frameTime;
        o.y += o.TotalForceY() * frameTime;
        o.PreAffichage();
        o.Afficher(window);
        o.UpdateForce(frameTime);
    }
    scene.AfficheTexte(window);
    window.Display();
}

// Images are loaded once and shared by all scenes of the run, while one SceneIG is reset and
// refilled at each scene change. Every way out of the loop is a break or its condition, so the
// music is stopped at the end in each case.
void Play(const Game& game, int frames, double dt, std::vector<ScriptEvent> script) {
    OffscreenWindow window(false, dt, std::move(script));
    GameIG resources;
    window.Create(170, 50, "Chargement en cours...");
    LoadImages(game, resources);
    SceneIG scene;
    LoadScene(game, 0, &scene, &window, resources);
    // The clamp comes before the cast, so a width of -5 becomes 1 instead of wrapping to a huge
    // unsigned value, and 2000000000 becomes 8192.
    window.Create(static_cast<unsigned>(std::clamp(game.windowW, 1, 8192)),
                  static_cast<unsigned>(std::clamp(game.windowH, 1, 8192)), "");
    View view = GameView(game);
    window.SetView(view);

    // The game's time moves by one frame step at each displayed frame, as in ludovant-tool run.
    RunContext run;
    // The scope has to last as long as the loop, which calls CurrentRun() in each iteration.
    const RunScope inForce(run);
    GameTime& time = run.time;
    bool firstFrame = true;
    float frameTime = 0;
    float timeCorrection = 0;
    // A scene change uses up an iteration too, so a game that jumps between scenes without ever
    // showing a frame still ends.
    for (int iteration = 0; iteration < frames && scene.objects.size() <= kMaxObjects; ++iteration) {
        if (window.DrainEvents())
            break;
        const InputState& input = window.GetInput();
        scene.MettreAJourDatas(input, view);
        scene.MettreAJourTemps(frameTime, timeCorrection, static_cast<float>(dt));
        GestionMusique(&scene);
        const EventsResult result =
            GestionEvent(&scene, input, view, window, firstFrame, timeCorrection, &game, CurrentRun());
        if (result.next == EventsResult::Next::Quit)
            break;
        if (result.next == EventsResult::Next::Frame) {
            DrawFrame(scene, window, view, frameTime);
            // Only a displayed frame moves the clock; a scene change leaves it where it was, and
            // so does a step of 0.
            time.Advance(dt);
            firstFrame = false;
        } else {
            // The old scene's music is stopped and its state reset before the new one is loaded
            // into the same object. The view and the cursor are then put back, so that nothing the
            // old scene did to them carries over.
            scene.StopMusic();
            ResetSceneIG(scene);
            LoadScene(game, static_cast<unsigned>(result.scene), &scene, &window, resources);
            firstFrame = true;
            view = GameView(game);
            window.ShowMouseCursor(true);
        }
    }
    scene.StopMusic();
}

// With holes, rows 0, 2, 4 and so on become fully transparent; a 1 by 1 image is then transparent
// altogether. A failed write traps, so the target never runs without its files.
void WriteImage(const std::string& path, unsigned w, unsigned h, bool holes) {
    sf::Image image;
    image.create(w, h, sf::Color(200, 30, 30, 255));
    if (holes)
        for (unsigned y = 0; y < h; y += 2)
            for (unsigned x = 0; x < w; ++x)
                image.setPixel(x, y, sf::Color(0, 0, 0, 0));
    if (!image.saveToFile(path))
        __builtin_trap();
}

} // namespace

// Files are written by full path first and the directory is entered afterwards, which is what
// makes the relative names in the pools resolve during the runs.
extern "C" int LLVMFuzzerInitialize(int*, char***) {
    fuzz_support::QuietProcess();
    fuzz_support::SilenceLog();
    sf::err().rdbuf(nullptr);
    const std::string dir = fuzz_support::MakeWorkDir("game");
    WriteImage(dir + "/Vide.png", 1, 1, true);
    WriteImage(dir + "/vide.png", 1, 1, true);
    WriteImage(dir + "/a.png", 8, 8, false);
    WriteImage(dir + "/b.png", 6, 10, true);
    fuzz_support::WriteFile(dir + "/bad.png", "\x89PNG\r\n\x1a\nnot really");
    fuzz_support::WriteFile(dir + "/s.wav", fuzz_support::SilentWav(8));
    std::string lie = fuzz_support::SilentWav(8);
    // Bytes 40 to 43 hold the data chunk's size, low byte first, so these four make 0x7fffffff, or
    // 2147483647, where only 16 bytes of samples follow.
    lie[40] = '\xff'; // the data chunk claims far more bytes than the file holds
    lie[41] = '\xff';
    lie[42] = '\xff';
    lie[43] = '\x7f';
    fuzz_support::WriteFile(dir + "/lie.wav", lie);
    // Its data chunk before its fmt chunk: no decoder may see it.
    const std::string silent = fuzz_support::SilentWav(8);
    // The pieces are the 12-byte RIFF header, the data chunk from byte 36 to the end (8 bytes of
    // header and 16 of samples), then the 24-byte fmt chunk from byte 12.
    fuzz_support::WriteFile(dir + "/avant.wav", silent.substr(0, 12) + silent.substr(36) + silent.substr(12, 24));
    // A named pipe nobody writes to: opening it for reading would wait for ever.
    if (::mkfifo((dir + "/tube").c_str(), 0644) != 0)
        __builtin_trap();
    if (::chdir(dir.c_str()) != 0)
        __builtin_trap();
    // The audio device opens with the first sound resource and closes with the last: one kept for the whole
    // run spares every input the opening of the device.
    static sf::SoundBuffer keepAudioDeviceOpen;

    for (const ConditionTable& t : AllConditionTables())
        for (size_t i = 0; i < t.count; ++i)
            g_conditionNames.emplace_back(t.entries[i].name);
    for (const ActionTable& t : AllActionTables())
        for (size_t i = 0; i < t.count; ++i)
            g_actionNames.emplace_back(t.entries[i].name);
    g_actionNames.push_back("Quit");
    g_actionNames.push_back("Scene");
    g_actionNames.push_back("Inconnue");
    return 0;
}

// The order of the draws is the input format: adding, removing or moving one changes what every
// saved input means. The generator is seeded from the input right before Play, so that random
// values repeat when an input is run again.
extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    FuzzedDataProvider in(data, size);
    const int frames = in.ConsumeIntegralInRange(1, kMaxFrames);
    static const double kSteps[] = {1.0 / 60, 0.25, 1.0, 0.0};
    const double dt = kSteps[in.ConsumeIntegralInRange(0, 3)];
    const uint32_t seed = in.ConsumeIntegral<uint32_t>();
    std::vector<ScriptEvent> script = MakeScript(in, frames);
    const Game game = MakeGame(in);
    SeedRng(seed);
    Play(game, frames, dt, std::move(script));
    ReleaseFinishedOrphans();
    return 0;
}
