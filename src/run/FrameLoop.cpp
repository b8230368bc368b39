// The player's run, step by step: start-up, then one iteration of the frame loop after another.
#include "run/FrameLoop.h"

#include <algorithm>
#include <csignal>
#include <optional>
#include <vector>

#include "base/Fallbacks.h"
#include "base/Log.h"
#include "events/AppelEvent.h"
#include "model/Game.h"
#include "motion/ObjectForces.h"
#include "motion/Son.h"
#include "platform/Audio.h"
#include "platform/Clock.h"
#include "platform/Signals.h"
#include "platform/View.h"
#include "platform/Window.h"
#include "run/Controls.h"
#include "run/GameIdentity.h"
#include "run/Snapshot.h"
#include "run/Startup.h"
#include "scene/Loading.h"
#include "scene/ObjectDisplay.h"
#include "scene/SceneIG.h"

namespace {
unsigned WindowSide(int requested) {
    const int side = std::clamp(requested, kMinWindowSide, kMaxWindowSide);
    if (side != requested)
        ReportFallback(Mistake::WindowSize, [&] {
            return "window side " + std::to_string(requested) + ": the window is " + std::to_string(side) + " pixels";
        });
    return static_cast<unsigned>(side);
}

View GameView(const Game& game) {
    return View(FloatRect{0.f, 0.f, static_cast<float>(game.windowW), static_cast<float>(game.windowH)});
}

void ShowLoadingWindow(Window& window) {
    window.Create(170, 50, "Chargement en cours...");
    Text chargement;
    chargement.str = "Chargement";
    chargement.size = 30;
    window.Draw(chargement);
    window.SetBackgroundColor(Color(100, 100, 100, 255));
    window.Display();
    window.SetFramerateLimit(60);
}

void LoadSceneOrReport(const Game& game, unsigned index, SceneIG& scene, Window& window, GameIG& resources,
                       FallbackWatcher* watcher) {
    if (watcher) {
        watcher->InScene(static_cast<int>(index));
        watcher->At(-1, 0, -1);
    }
    if (!LoadScene(game, index, &scene, &window, resources))
        EcrireLog("Chargement", "Erreur lors du chargement");
}

// Moves, prepares, draws and ages every object in plan order, then the frame's texts, and shows the frame.
// Objects whose sprite lies wholly outside the view are moved, animated and aged like the others, only not
// sent to the window. `order` is the plan-order list, kept from frame to frame so that it is not reallocated; `shown`
// gets the frame's texts (a snapshot keeps them).
void DrawFrame(SceneIG& scene, Window& window, const View& view, float frameTime, std::vector<PlanObjet>& order,
               std::vector<Text>& shown, const std::function<void()>& beforeDisplay) {
    window.SetView(view);
    const VisibleRect visible(view.GetRect());
    // Nothing in the pass moves the game's time: it is read once for every object's animation.
    const double now = NowSeconds();
    // The objects move first, then are drawn: no object's motion reads what the drawing changes, nor the other
    // way round. Nothing in the pass changes a plan: objects already in plan order are drawn as they stand.
    const bool inOrder = MoveAndFadeObjects(scene.objects, frameTime);
    if (!inOrder) {
        order.clear();
        scene.OrdreAffichageObjets(order);
    }
    PrepareAndDrawObjects(scene.objects, inOrder ? nullptr : &order, now, window, visible);
    shown = scene.texts;
    scene.AfficheTexte(window);
    if (beforeDisplay)
        beforeDisplay();
    window.Display();
}
} // namespace

struct GameRun::State {
    Game game;
    GameIG resources;
    SceneIG scene;
    View view;
    int sceneIndex = 0;
    bool running = true;
    bool firstFrame = true;
    float frameTime = 0;
    float timeCorrection = 0;
    long iterations = 0;
    long resumedAt = 0;   // the iteration a snapshot was taken after, when the run continues one
    std::string identity; // the game's identity, once a snapshot needed it
    std::vector<PlanObjet> drawOrder;
    std::vector<Text> shownTexts; // the texts of the frame last shown
    ControlsFile controls;
    PadMapping pads; // the keys the gamepads press in this scene
};

GameRun::GameRun(Window& window, PlayOptions options)
    : window_(window), options_(std::move(options)), audio_(options_.audio) {
    context_.random.seed(options_.seed);
    context_.fallbacks = options_.fallbacks;
    context_.trace = options_.trace;
    context_.log = options_.log;
    context_.audio = &audio_;
    const RunScope inForce(context_);
    state_ = std::make_unique<State>();
}

GameRun::~GameRun() {
    const RunScope inForce(context_);
    state_.reset();
}

bool GameRun::Start(double loadingFrameTime) {
    State& s = *state_;
    const RunScope run(context_);
    InitLog();
    if (!audio_.OpenDevice())
        EcrireLog("Son", "aucun périphérique audio ne s'ouvre ; le jeu se joue sans le son.");
    ShowLoadingWindow(window_);
    context_.time.Advance(loadingFrameTime);
    // Without a game, the reason has been logged; it is also handed to who tells a person.
    NoGame why;
    const bool read = options_.readAhead ? options_.readAhead->Take(s.game, &why, &s.identity)
                      : options_.xmlGameFile.empty()
                          ? ReadGameAtStartup(s.game, options_.programFolder, &why, options_.packagedFile)
                          : ReadXmlGame(options_.xmlGameFile, s.game, &why);
    if (!read) {
        if (options_.noGame)
            options_.noGame(why);
        return false;
    }
    LoadImages(s.game, s.resources);
    LoadSceneOrReport(s.game, 0, s.scene, window_, s.resources, context_.fallbacks);
    s.controls = ReadControlsFile();
    for (const std::string& problem : ControlsProblems(s.controls, s.game))
        EcrireLog("Manettes", problem);

    window_.Create(WindowSide(s.game.windowW), WindowSide(s.game.windowH), "");
    s.view = GameView(s.game);
    window_.SetView(s.view);
    s.pads = ScenePadMapping(s.game, s.sceneIndex, s.controls);
    window_.SetPadMapping(s.pads);
    std::string refused;
    if (!options_.resume.empty() && !Resume(options_.resume, &refused) && options_.resumeRefused)
        options_.resumeRefused(refused);
    if (options_.started)
        options_.started(*this);
    return true;
}

bool GameRun::Step(double dt) {
    State& s = *state_;
    const RunScope run(context_);
    ++s.iterations;
    if (FallbackWatcher* const watcher = context_.fallbacks)
        watcher->InScene(s.sceneIndex);
    const bool closing = window_.DrainEvents() || stopRequested_.load();
    if (closing)
        s.running = false;
    const InputState& input = window_.GetInput();
    if (options_.afterInput)
        options_.afterInput(Snapshot(), dt, input, closing);
    s.scene.MettreAJourDatas(input, s.view);
    s.scene.MettreAJourTemps(s.frameTime, s.timeCorrection, static_cast<float>(dt));
    GestionMusique(&s.scene);

    const EventsResult result =
        GestionEvent(&s.scene, input, s.view, window_, s.firstFrame, s.timeCorrection, &s.game, context_);
    if (result.next == EventsResult::Next::Quit) {
        s.running = false;
    } else if (result.next == EventsResult::Next::Frame) {
        std::function<void()> beforeDisplay;
        if (options_.beforeDisplay)
            beforeDisplay = [this, &input] { options_.beforeDisplay(Snapshot(), input); };
        DrawFrame(s.scene, window_, s.view, s.frameTime, s.drawOrder, s.shownTexts, beforeDisplay);
        context_.time.Advance(dt);
        s.firstFrame = false;
    } else {
        s.scene.StopMusic();
        ResetSceneIG(s.scene);
        s.sceneIndex = result.scene;
        LoadSceneOrReport(s.game, static_cast<unsigned>(result.scene), s.scene, window_, s.resources,
                          context_.fallbacks);
        s.pads = ScenePadMapping(s.game, s.sceneIndex, s.controls);
        window_.SetPadMapping(s.pads);
        s.firstFrame = true;
        s.view = GameView(s.game);
        window_.ShowMouseCursor(true);
    }
    if (options_.afterIteration)
        options_.afterIteration(Snapshot());
    if (!s.running)
        return false;
    return !(options_.maxIterations > 0 && s.iterations - s.resumedAt >= options_.maxIterations);
}

double GameRun::Now() const {
    return context_.time.Now();
}

const ControlsFile& GameRun::Controls() const {
    return state_->controls;
}

PlaySnapshot GameRun::Snapshot() const {
    const State& s = *state_;
    return PlaySnapshot{s.game, s.scene, s.view, s.sceneIndex, s.iterations, !s.running, &context_, &s.pads, this};
}

namespace {
void StopAllSounds(SceneIG& scene) {
    scene.StopMusic();
    for (auto& channel : scene.soundChannels)
        if (channel)
            channel->Stop();
    for (auto& channel : scene.musicChannels)
        if (channel)
            channel->Stop();
}
} // namespace

const std::string& GameRun::Identity() const {
    State& s = *state_;
    if (s.identity.empty())
        s.identity = GameIdentity(s.game);
    return s.identity;
}

std::string GameRun::SnapshotText() const {
    State& s = *state_;
    Identity();
    RunPlace place;
    place.sceneIndex = s.sceneIndex;
    place.iterations = s.iterations;
    place.firstFrame = s.firstFrame;
    place.frameTime = s.frameTime;
    place.timeCorrection = s.timeCorrection;
    place.now = context_.time.Now();
    place.view = s.view;
    place.random = context_.random;
    place.input = window_.GetInput();
    place.shown = s.shownTexts;
    const RunScope run(context_);
    return ::SnapshotText(s.identity, place, s.scene);
}

bool GameRun::Resume(const std::string& text, std::string* why) {
    State& s = *state_;
    Identity();
    const RunScope run(context_);
    SnapshotReader reader;
    if (!reader.Read(text, s.identity, s.game, why))
        return false;
    const RunPlace& place = reader.Run();
    context_.time = GameTime();
    context_.time.Advance(place.now);
    StopAllSounds(s.scene);
    ResetSceneIG(s.scene);
    s.sceneIndex = place.sceneIndex;
    LoadSceneOrReport(s.game, static_cast<unsigned>(s.sceneIndex), s.scene, window_, s.resources, context_.fallbacks);
    reader.PutScene(s.scene);
    // Drawn after the scene's loading, which may draw too.
    context_.random = place.random;
    s.view = place.view;
    window_.SetView(s.view);
    s.iterations = place.iterations;
    s.resumedAt = place.iterations;
    s.firstFrame = place.firstFrame;
    s.frameTime = place.frameTime;
    s.timeCorrection = place.timeCorrection;
    s.pads = ScenePadMapping(s.game, s.sceneIndex, s.controls);
    window_.SetPadMapping(s.pads);
    s.shownTexts = place.shown;
    window_.Resume(place.iterations, place.input, place.shown);
    return true;
}

void GameRun::Restart(Game game, int sceneIndex, bool freshRun) {
    State& s = *state_;
    if (freshRun) {
        context_.time = GameTime();
        s.iterations = 0;
        s.resumedAt = 0;
    }
    const RunScope run(context_);
    StopAllSounds(s.scene);
    ResetSceneIG(s.scene);
    const bool resized = game.windowW != s.game.windowW || game.windowH != s.game.windowH;
    s.game = std::move(game);
    s.identity.clear(); // another game's
    s.resources = GameIG();
    LoadImages(s.game, s.resources);
    s.sceneIndex = sceneIndex >= 0 && static_cast<size_t>(sceneIndex) < s.game.scenes.size() ? sceneIndex : 0;
    LoadSceneOrReport(s.game, static_cast<unsigned>(s.sceneIndex), s.scene, window_, s.resources, context_.fallbacks);
    if (resized)
        window_.Create(WindowSide(s.game.windowW), WindowSide(s.game.windowH), "");
    s.view = GameView(s.game);
    window_.SetView(s.view);
    s.controls = ReadControlsFile();
    for (const std::string& problem : ControlsProblems(s.controls, s.game))
        EcrireLog("Manettes", problem);
    s.pads = ScenePadMapping(s.game, s.sceneIndex, s.controls);
    window_.SetPadMapping(s.pads);
    window_.ShowMouseCursor(true);
    s.firstFrame = true;
    s.timeCorrection = 0;
}

int GameRun::Finish() {
    const RunScope run(context_);
    if (options_.atEnd)
        options_.atEnd(Snapshot());
    // Stopped from outside (a console signal): nobody is there to press a key.
    context_.tracer.Rapport(LogStream(), !stopRequested_.load());
    return 0;
}

int PlayGame(Window& window, const PlayOptions& options) {
    GameRun run(window, options);
    std::optional<StopOnSignals> signals;
    if (options.endOnSignals)
        signals.emplace(run.StopFlag());
    const auto frameTime = [&](long iteration) {
        if (options.frameTime)
            return options.frameTime(iteration);
        return iteration == 0 ? 0.0 : static_cast<double>(window.GetFrameTime());
    };
    if (!run.Start(frameTime(0)))
        return 1;
    long iteration = 0;
    while (run.Step(frameTime(++iteration))) {
    }
    const int received = signals ? signals->Received() : 0;
    // From here on a signal ends the process as by default: the report is written as the run finishes.
    signals.reset();
    const int status = run.Finish();
    return received == SIGINT ? 130 : status;
}
