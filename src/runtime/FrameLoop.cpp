// The player's run, step by step: start-up, then one iteration of the frame loop after another.
#include "runtime/FrameLoop.h"

#include <algorithm>
#include <vector>

#include "events/AppelEvent.h"
#include "model/Game.h"
#include "model/OpenSaveGame.h"
#include "motion/Son.h"
#include "platform/View.h"
#include "platform/Window.h"
#include "runtime/Log.h"
#include "runtime/MemTrace.h"
#include "runtime/Startup.h"
#include "scene/Loading.h"
#include "scene/SceneIG.h"

namespace {
// Window sizes a game may ask for; a size outside this range (a damaged file) is brought back into it.
constexpr int kMinWindowSide = 1;
constexpr int kMaxWindowSide = 8192;

// Clamps while still signed: -5 becomes 1 and 10000 becomes 8192, whereas converting first would
// turn -5 into a huge width.
unsigned WindowSide(int requested) {
    return static_cast<unsigned>(std::clamp(requested, kMinWindowSide, kMaxWindowSide));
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

// A failed load is only logged; the caller gets no sign of it and carries on with the scene as it
// stands.
void LoadSceneOrReport(const Game& game, unsigned index, SceneIG& scene, Window& window, GameIG& resources) {
    if (!LoadScene(game, index, &scene, &window, resources))
        EcrireLog("Chargement", "Erreur lors du chargement");
}

// Moves, prepares, draws and ages every object in plan order, then the frame's texts, and shows the frame.
void DrawFrame(SceneIG& scene, Window& window, const View& view, float frameTime) {
    window.SetView(view);
    std::vector<PlanObjet> order;
    order.reserve(scene.objects.size());
    scene.OrdreAffichageObjets(order);
    for (const PlanObjet& entry : order) {
        Object& o = scene.objects[static_cast<size_t>(entry.objectIndex)];
        // Moves by force times frame time, so a force of 100 over 0.02 gives 2. UpdateForce comes
        // after drawing, so the move uses the forces as they were before ageing.
        o.x += o.TotalForceX() * frameTime;
        o.y += o.TotalForceY() * frameTime;
        o.PreAffichage();
        o.Afficher(window);
        o.UpdateForce(frameTime);
    }
    scene.AfficheTexte(window);
    window.Display();
}
} // namespace

// Returns 1 when no game could be read, before any scene is loaded, and 0 once the loop has run.
// The same window first shows the loading message, then is created again at the game's size.
int PlayGame(Window& window, const PlayOptions& options) {
    InitLog();
    Game game;
    GameIG resources;

    ShowLoadingWindow(window);
    if (!options.xmlGameFile.empty()) {
        OpenSaveGame reader(options.xmlGameFile, game, false);
        game = reader.Open();
        if (!reader.documentLu)
            return 1; // the reader has said why
    } else if (!ReadGameAtStartup(game)) {
        return 1;
    }
    LoadImages(game, resources);

    SceneIG scene;
    int sceneIndex = 0;
    LoadSceneOrReport(game, 0, scene, window, resources);

    window.Create(WindowSide(game.windowW), WindowSide(game.windowH), "");
    View view = GameView(game);
    window.SetView(view);

    bool running = true;
    bool firstFrame = true;
    float frameTime = 0;
    float timeCorrection = 0;
    long iterations = 0;

    while (running) {
        ++iterations;
        // A close request does not cut the iteration short: events and drawing still run once more
        // before the loop ends.
        if (window.DrainEvents())
            running = false;
        const InputState& input = window.GetInput();
        scene.MettreAJourDatas(input, view);
        scene.MettreAJourTemps(frameTime, timeCorrection, window);
        GestionMusique(&scene);

        // The result steers the loop: -2 ends the run, -1 stays in the scene and draws it, and
        // another value is the index of the scene to load.
        const int result = GestionEvent(&scene, input, view, window, firstFrame, timeCorrection, &game);
        if (result == -2) {
            running = false;
        } else if (result == -1) {
            DrawFrame(scene, window, view, frameTime);
            firstFrame = false;
        } else {
            // A scene change draws nothing in this iteration. The music is stopped before the
            // scene is reset, and the first-frame flag, view and mouse cursor go back to their
            // starting state for the new scene.
            scene.StopMusic();
            ResetSceneIG(scene);
            sceneIndex = result;
            LoadSceneOrReport(game, static_cast<unsigned>(result), scene, window, resources);
            firstFrame = true;
            view = GameView(game);
            window.ShowMouseCursor(true);
        }
        // Tested after the iteration, so a limit of 1 plays exactly one; 0 or less means no limit.
        if (options.maxIterations > 0 && iterations >= options.maxIterations)
            break;
    }

    // Leaving through the iteration limit keeps running true, so the snapshot then says the game
    // had not ended, unless it also ended in that last iteration.
    if (options.atEnd)
        options.atEnd(PlaySnapshot{game, scene, view, sceneIndex, iterations, !running});
    MemTracer.Rapport();
    return 0;
}
