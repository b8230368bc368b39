// One frame of game logic on a scene of 1,000 objects and 40 events typical of games (position tests against
// the player with OBJ and VAL references, object variables, object counts, collisions between 100 bullets and
// 100 enemies, keys, a few actions), four ways:
//   BM_EventEngine  the events evaluated by GestionEvent;
//   BM_PlainCpp     the same logic written by hand in C++ over the same objects, finding them and their variables
//                   by comparing names;
//   BM_IndexedCpp   the same again with every name indexed once (object kinds, variables, keys), as a tuned
//                   program would hold them;
//   BM_Lua          the same logic written in Lua 5.4 over the same objects, held as Lua tables.
// The program first checks that the four leave the same results, and ends by printing the engine's CPU time
// per frame over each baseline's (CPU time, so that other processes on the machine do not inflate it): from
// the Google Benchmark runs, then from blocks of frames of the four run interleaved (medians over the
// blocks, with the load average). A counting operator new gives the engine's allocations per frame with the
// scene's 1,000 objects and with 2,000 (every object twice). Collisions among many objects and deleting half of
// a crowd are measured on their own (see BM_Collision, BM_DeleteHalf).
//
// Usage: bench_events [benchmark flags]      the benchmarks, then the ratios
//        bench_events instructions [frames]  the instructions of a frame, engine and indexed C++, counted by
//                                            valgrind's callgrind (default 50 frames; needs valgrind)
//        bench_events run SIDE FRAMES        one side (engine, indexed), the child callgrind runs
#include <benchmark/benchmark.h>
#include <valgrind/callgrind.h>

#include "AllocationCounter.h"
#include "Callgrind.h"
#include "Interleaved.h"

#include <algorithm>
#include <array>
#include <atomic>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <fstream>
#include <map>
#include <new>
#include <random>
#include <string>
#include <vector>

extern "C" {
#include <lauxlib.h>
#include <lua.h>
#include <lualib.h>
}

#include "base/RunContext.h"
#include "events/AppelEvent.h"
#include "model/Event.h"
#include "model/Game.h"
#include "motion/Collisions.h"
#include "platform/Clock.h"
#include "platform/Image.h"
#include "platform/Input.h"
#include "platform/Keys.h"
#include "platform/View.h"
#include "platform/Window.h"
#include "scene/SceneIG.h"

// Every allocation of the program is counted by AllocationCounter.h (the frames run on the main thread only).

namespace {

// ---------------------------------------------------------------------------------------------------------
// The scene: the player first, then 100 bullets, 100 enemies, 300 coins, 300 stars and 199 walls in a fixed
// shuffled order, at fixed pseudo-random places in a 2000 x 2000 world; every sprite is a 16 x 16 opaque square.

struct Placement {
    // The kind of the object rather than a unique identity: the 100 bullets all bear "bullet", and
    // events, counts and collision lists select objects by comparing this string.
    std::string nom;
    float x, y;
};

// Builds the generator afresh from a fixed seed on each call, so the engine, plain C++, indexed
// C++ and Lua sides can call it separately and still get the same objects in the same order. The
// comparison in VersionsAgree depends on that.
std::vector<Placement> MakePlacements() {
    std::vector<std::string> names;
    // These counts add up to 999, and the player makes 1,000. The events and their hand-written
    // twins hold numbers that depend on them: 199 walls, more than 10 stars and 100 bullets for
    // maxBullets. Change them together.
    const std::pair<const char*, int> kinds[] = {
        {"bullet", 100}, {"enemy", 100}, {"coin", 300}, {"star", 300}, {"wall", 199}};
    for (const auto& [nom, n] : kinds)
        names.insert(names.end(), static_cast<size_t>(n), nom);
    // The standard fixes the numbers mt19937 yields, but not how shuffle and
    // uniform_int_distribution use them. The layout is therefore the same for all sides within one
    // build and may differ under another standard library.
    std::mt19937 rng(42);
    std::shuffle(names.begin(), names.end(), rng);
    // The player stays out of the shuffle, at index 0 and in the middle of the world, so a search
    // for it by name ends at the first object.
    std::vector<Placement> placements{{"player", 1000, 1000}};
    std::uniform_int_distribution<int> coordinate(0, 1999);
    // The braced list is evaluated from left to right, so x takes the first draw and y the second.
    // Passing the two draws as ordinary function arguments would leave that order open.
    for (const std::string& n : names)
        placements.push_back({n, static_cast<float>(coordinate(rng)), static_cast<float>(coordinate(rng))});
    return placements;
}

// One image serves all the sprites. Being a function-local static it is built at the first call
// and keeps its address until the program ends, so the pointers given to the sprites outlast the
// scenes.
const Image& SquareImage() {
    static const Image image = [] {
        Image i;
        i.Create(16, 16, Color(255, 255, 255, 255));
        return i;
    }();
    return image;
}

// Turns the placements into engine objects. The engine and both C++ sides start from this list,
// while Lua builds its own tables from the same placements and must be given the same starting
// variables.
std::vector<Object> MakeObjects() {
    std::vector<Object> objects;
    for (const Placement& p : MakePlacements()) {
        Object o;
        o.nom = p.nom;
        o.x = p.x;
        o.y = p.y;
        o.animations.assign(1, Animation(0));
        o.animations.Edit()[0].sprites[0][0] = Sprite(&SquareImage());
        // Names and values are parallel lists matched by position: "hp" is the fourth name, so its
        // value is the fourth number, 3 for the player and 5 for the others. The variables dir,
        // facing and side are left out on purpose here, as the frame creates them at their first
        // write.
        o.variables.noms = {"near", "hit", "out", "hp"};
        o.variables.valeurs = {0, 0, 0, p.nom == "player" ? 3.f : 5.f};
        objects.push_back(o);
    }
    return objects;
}

// ---------------------------------------------------------------------------------------------------------
// The events.

struct Cond {
    std::string name;
    // The arguments as text, in the order the named condition expects, for example kind,
    // expression, comparison sign for "PosX". Numbers and references such as VAL(px[]) are strings
    // too.
    std::vector<std::string> params;
    // True makes the condition work on the objects that the earlier conditions of the event
    // selected, instead of starting again from the scene.
    bool loc = false;
    // True inverts the test, as for "Space" in the jump event, which wants the key to be up.
    bool negated = false;
};
struct Act {
    std::string name;
    std::vector<std::string> params;
    // True applies the action to the objects that the conditions selected, so that setting near =
    // 1 touches the matching enemies and not the whole kind.
    bool loc = false;
};

// Spreads the readable Cond and Act records over the parallel lists that Event holds. Entry i of
// the names, parameters, local flags and negation flags describes the same condition, so each pass
// must push to all of its lists.
Event MakeEvent(const std::string& type, const std::vector<Cond>& conditions, const std::vector<Act>& actions) {
    Event e;
    e.type = type;
    for (const Cond& c : conditions) {
        e.conditions.push_back(c.name);
        e.conditionsParametres.push_back(c.params);
        e.conditionsLoc.push_back(c.loc);
        e.conditionsContraire.push_back(c.negated);
    }
    for (const Act& a : actions) {
        e.actions.push_back(a.name);
        e.actionsParametres.push_back(a.params);
        e.actionsLoc.push_back(a.loc);
    }
    return e;
}

// The action is local, so it writes to the objects picked by the event's conditions. The final "="
// assigns the value rather than combining it with the old one.
Act SetObjectVariable(const std::string& kind, const std::string& variable, const std::string& value) {
    return Act{"ModVarObjet", {kind, variable, value, "="}, true};
}
// The scene counterpart has no kind among its parameters and leaves the local flag false, since it
// addresses a single shared list of variables.
Act SetSceneVariable(const std::string& variable, const std::string& value) {
    return Act{"ModVarScene", {variable, value, "="}};
}

// Objects of a kind within d of the player on both axes get near = 1. The local conditions look references up
// in the selection, where the player is not, so they read the player's position from the scene variables
// px and py that the first event sets.
Event Near(const std::string& kind, int d) {
    // The distance is pasted into the expressions as text. For d = 300 and a player at 1000 the x
    // tests read OBJ(player[x])-300 and VAL(px[])+300, which keep 700 < x < 1300 with both ends
    // excluded, just as the hand-written versions do.
    const std::string ds = std::to_string(d);
    return MakeEvent(
        "AND",
        {Cond{"PosX", {kind, "OBJ(player[x])-" + ds, ">"}}, Cond{"PosX", {kind, "VAL(px[])+" + ds, "<"}, true},
         Cond{"PosY", {kind, "VAL(py[])-" + ds, ">"}, true}, Cond{"PosY", {kind, "VAL(py[])+" + ds, "<"}, true}},
        {SetObjectVariable(kind, "near", "1")});
}

// Objects of a kind outside the camera get out = 1.
Event Out(const std::string& kind) {
    // None of these conditions is local: under OR each must look at the whole kind. If the second
    // worked on the result of the first, an object beyond the right edge would already have been
    // dropped for not being beyond the left one.
    return MakeEvent("OR",
                     {Cond{"PosX", {kind, "VAL(VueX[])", "<"}}, Cond{"PosX", {kind, "VAL(VueX[])+800", ">"}},
                      Cond{"PosY", {kind, "VAL(VueY[])", "<"}}, Cond{"PosY", {kind, "VAL(VueY[])+600", ">"}}},
                     {SetObjectVariable(kind, "out", "1")});
}

// The order of the list is part of the logic. px and py come before the proximity tests that read
// them, near and out are set before the events that test them, and the resets of hit come before
// the collision that sets it to 1. The hand-written frames follow the same order.
std::vector<Event> MakeEvents() {
    std::vector<Event> events;
    // The player's position in scene variables.
    events.push_back(MakeEvent("AND", {Cond{"Toujours", {}}},
                               {SetSceneVariable("px", "OBJ(player[x])"), SetSceneVariable("py", "OBJ(player[y])")}));
    // 8 proximity tests.
    for (const auto& [kind, d] : std::vector<std::pair<std::string, int>>{{"enemy", 300},
                                                                          {"enemy", 100},
                                                                          {"coin", 50},
                                                                          {"coin", 200},
                                                                          {"star", 150},
                                                                          {"wall", 100},
                                                                          {"wall", 400},
                                                                          {"bullet", 250}})
        events.push_back(Near(kind, d));
    // 4 off-camera tests.
    for (const char* kind : {"bullet", "enemy", "coin", "star"})
        events.push_back(Out(kind));
    // 5 object-variable tests.
    events.push_back(
        MakeEvent("AND", {Cond{"VarObjet", {"enemy", "near", "1", "="}}}, {SetObjectVariable("enemy", "hit", "0")}));
    // Relies on the two coin proximity events above. No event shows a coin again or puts near back
    // to 0, so a coin hidden in one frame stays hidden in the following ones.
    events.push_back(MakeEvent("AND", {Cond{"VarObjet", {"coin", "near", "1", "="}}}, {Act{"Cache", {"coin"}, true}}));
    events.push_back(
        MakeEvent("AND", {Cond{"VarObjet", {"wall", "near", "1", "="}}}, {SetObjectVariable("wall", "hit", "0")}));
    events.push_back(
        MakeEvent("AND", {Cond{"VarObjet", {"bullet", "out", "1", "="}}}, {SetObjectVariable("bullet", "hit", "0")}));
    // hp starts at 5 for enemies and no event lowers it, so the condition finds nobody and the
    // event costs a test over the enemies without an action.
    events.push_back(
        MakeEvent("AND", {Cond{"VarObjet", {"enemy", "hp", "0", "<="}}}, {SetObjectVariable("enemy", "hit", "0")}));
    // 5 object counts.
    events.push_back(MakeEvent("AND", {Cond{"NbObjet", {"enemy", "0", "="}}}, {SetSceneVariable("won", "1")}));
    // The limit is read from a scene variable that starts at 100, equal to the number of bullets,
    // so the >= holds and full is set.
    events.push_back(
        MakeEvent("AND", {Cond{"NbObjet", {"bullet", "VAL(maxBullets[])", ">="}}}, {SetSceneVariable("full", "1")}));
    events.push_back(MakeEvent("AND", {Cond{"NbObjet", {"coin", "0", ">"}}}, {SetSceneVariable("coins", "1")}));
    events.push_back(MakeEvent("AND", {Cond{"NbObjet", {"star", "10", ">"}}}, {SetSceneVariable("stars", "1")}));
    // Equality with the exact number of walls that MakePlacements creates. With another number of
    // walls this event, and its twins in C++ and Lua, would stop firing.
    events.push_back(MakeEvent("AND", {Cond{"NbObjet", {"wall", "199", "="}}}, {SetSceneVariable("walls", "1")}));
    // 3 collisions.
    events.push_back(
        MakeEvent("AND", {Cond{"Collision", {"bullet", "enemy"}}}, {SetObjectVariable("enemy", "hit", "1")}));
    events.push_back(MakeEvent("AND", {Cond{"Collision", {"player", "enemy"}}}, {SetSceneVariable("touched", "1")}));
    events.push_back(MakeEvent("AND", {Cond{"Collision", {"player", "coin"}}}, {SetSceneVariable("coinTouch", "1")}));
    // 4 keyboard events.
    events.push_back(MakeEvent("AND", {Cond{"KeyPressed", {"Right"}}}, {SetObjectVariable("player", "dir", "1")}));
    // Right is the one key held down in the benchmark scene, so this event and the two after it
    // measure key tests that fail.
    events.push_back(MakeEvent("AND", {Cond{"KeyPressed", {"Left"}}}, {SetObjectVariable("player", "dir", "-1")}));
    // The fourth field of the second Cond negates it: the event wants Up held and Space released.
    events.push_back(MakeEvent("AND", {Cond{"KeyPressed", {"Up"}}, Cond{"KeyPressed", {"Space"}, false, true}},
                               {SetSceneVariable("jump", "1")}));
    events.push_back(
        MakeEvent("OR", {Cond{"KeyPressed", {"a"}}, Cond{"KeyPressed", {"d"}}}, {SetSceneVariable("strafe", "1")}));
    // 10 others.
    events.push_back(MakeEvent("AND", {Cond{"Toujours", {}}}, {SetSceneVariable("frames", "VAL(frames[])+1")}));
    // Depends on elapsed time, so the frame in which the timer restarts varies from run to run.
    // Nothing that Summary counts is derived from it.
    events.push_back(MakeEvent("AND", {Cond{"Timer", {"1", "spawn"}}}, {Act{"ResetTimer", {"spawn"}}}));
    // score stays at 0, so level is not set to 2 and the later event that compares level with 2
    // does not fire either.
    events.push_back(MakeEvent("AND", {Cond{"VarScene", {"score", "100", ">="}}}, {SetSceneVariable("level", "2")}));
    events.push_back(
        MakeEvent("AND", {Cond{"SourisX", {"OBJ(player[x])", ">"}}}, {SetObjectVariable("player", "facing", "1")}));
    events.push_back(
        MakeEvent("AND", {Cond{"CameraX", {"0", ">="}}, Cond{"CameraY", {"0", ">="}}}, {SetSceneVariable("cam", "1")}));
    events.push_back(MakeEvent("AND", {Cond{"Egal", {"VAL(level[])", "2"}}}, {SetSceneVariable("boss", "1")}));
    events.push_back(MakeEvent("AND", {Cond{"Visible", {"star"}}, Cond{"PosX", {"star", "VAL(px[])", "<"}, true}},
                               {SetObjectVariable("star", "side", "0")}));
    events.push_back(MakeEvent("AND", {Cond{"Invisible", {"coin"}}}, {SetSceneVariable("hiddenCoins", "1")}));
    // This test and the next one split the enemies with < and >=, so an enemy standing exactly at
    // the player's x gets side 1 and none is left without a side.
    events.push_back(
        MakeEvent("AND", {Cond{"PosX", {"enemy", "OBJ(player[x])", "<"}}}, {SetObjectVariable("enemy", "side", "0")}));
    events.push_back(
        MakeEvent("AND", {Cond{"PosX", {"enemy", "OBJ(player[x])", ">="}}}, {SetObjectVariable("enemy", "side", "1")}));
    return events;
}

// A window that draws nothing and reports fixed values, so the measured frames hold game logic
// without rendering, display or real input. The 800 x 600 size agrees with the views built below
// and with the limits written into the Out events.
class NullWindow : public Window {
public:
    void Create(unsigned, unsigned, const std::string&) override {}
    unsigned GetWidth() const override { return 800; }
    unsigned GetHeight() const override { return 600; }
    void SetFramerateLimit(unsigned) override {}
    bool DrainEvents() override { return false; }
    const InputState& GetInput() const override { return input_; }
    void SetBackgroundColor(Color) override {}
    void SetView(const View&) override {}
    void Draw(const Sprite&) override {}
    void Draw(const Text&) override {}
    void Display() override {}
    // A constant step, so that whatever is derived from the frame time does not vary with the
    // speed of the machine.
    float GetFrameTime() const override { return 1.0f / 60; }
    void ShowMouseCursor(bool) override {}
    void SetCursorPosition(int, int) override {}

private:
    InputState input_;
};

// A scene played by the event engine, one frame at a time.
struct EngineScene {
    SceneIG scene;
    InputState input;
    View view{FloatRect{0, 0, 800, 600}};
    NullWindow window;
    Game game;
    float correction = 0;
    // True for the first call of Frame only; Frame clears it once the events have run.
    bool first = true;
    EventsResult::Next Frame() {
        const EventsResult result = GestionEvent(&scene, input, view, window, first, correction, &game, CurrentRun());
        first = false;
        return result.next;
    }
};

// The starting state of the 40-event scene: score 0, maxBullets 100, mouse at 400, 300 and Right
// held. PlainGame, IndexedGame and the Lua script repeat these values, and a change here must be
// made in all of them for the results to agree.
struct EngineGame : EngineScene {
    EngineGame() {
        scene.objects = MakeObjects();
        scene.events = MakeEvents();
        scene.variables.noms = {"score", "maxBullets"};
        scene.variables.valeurs = {0, 100};
        scene.data.sourisX = 400;
        scene.data.sourisY = 300;
        input.SetKey(KeyFromName("Right"), true);
    }
};

void BM_EventEngine(benchmark::State& state) {
    EngineGame engine;
    // Guards the number that the measurement stands for. An error set before the loop makes the
    // benchmark library skip the iterations and report the message instead of a time.
    if (engine.scene.events.size() != 40)
        state.SkipWithError("the scene must have 40 events");
    for (auto _ : state)
        benchmark::DoNotOptimize(engine.Frame());
}

// ---------------------------------------------------------------------------------------------------------
// The same logic by hand in C++.

void SetVar(ListVariable& vars, const std::string& nom, float value) {
    const int i = vars.ChercherVariable(nom);
    if (i >= 0) {
        vars.valeurs[static_cast<size_t>(i)] = value;
    } else {
        // Both lists must grow together, because a value is found at the position of its name.
        vars.noms.push_back(nom);
        vars.valeurs.push_back(value);
    }
}
// A variable that does not exist reads as 0. That lets the frame test level == 2 before anything
// has written level, and lets the frames counter start from 0 + 1.
float GetVar(const ListVariable& vars, const std::string& nom) {
    const int i = vars.ChercherVariable(nom);
    return i >= 0 ? vars.valeurs[static_cast<size_t>(i)] : 0.f;
}

struct PlainGame {
    std::vector<Object> objects = MakeObjects();
    ListVariable variables;
    InputState input;
    View view{FloatRect{0, 0, 800, 600}};
    int mouseX = 400;
    Clock spawn;

    // Repeats the start of EngineGame with plain members. px, py and the other scene variables are
    // absent until SetVar first writes them.
    PlainGame() {
        variables.noms = {"score", "maxBullets"};
        variables.valeurs = {0, 100};
        input.SetKey(KeyFromName("Right"), true);
    }

    // Returns the first object of that name, or nullptr when there is none. Frame reads through
    // the result directly, so the object list must hold a player.
    Object* Find(const std::string& nom) {
        for (Object& o : objects)
            if (o.nom == nom)
                return &o;
        return nullptr;
    }
    // Goes through the whole list and adds each comparison as 0 or 1, so a count costs as much for
    // 1 player as for 300 coins.
    int Count(const std::string& nom) const {
        int n = 0;
        for (const Object& o : objects)
            n += o.nom == nom;
        return n;
    }
    // Calls f on each object of the name, in list order, comparing the names of all objects at
    // every use. f may change an object but must not add or remove any, since that would
    // invalidate the loop over the vector.
    template <typename F> void Each(const std::string& nom, F f) {
        for (Object& o : objects)
            if (o.nom == nom)
                f(o);
    }
    // Pairs of distinct objects of two kinds that collide; boxes that cannot overlap skip the pixel test.
    template <typename F> void Pairs(const std::string& a, const std::string& b, F f) {
        // Width and height are fetched once per object. Between 100 bullets and 100 enemies there
        // are 10,000 pairs to look at, and asking for the sizes inside the double loop would
        // repeat the calls for each of them.
        struct Item {
            Object* o;
            float w, h;
        };
        std::vector<Item> as, bs;
        for (Object& o : objects) {
            if (o.nom == a)
                as.push_back({&o, o.GetWidth(), o.GetHeight()});
            // A second independent test rather than an else, so that an object enters both lists
            // when a and b are the same name.
            if (o.nom == b)
                bs.push_back({&o, o.GetWidth(), o.GetHeight()});
        }
        // The box comparisons come first and short-circuit, leaving CheckCollision for pairs whose
        // boxes overlap. They are strict: a 16-wide box at x = 0 and another at x = 16 give 0 + 16
        // > 16, which is false, so touching edges do not count. The pointer comparison keeps an
        // object from meeting itself.
        for (const Item& x : as)
            for (const Item& y : bs)
                if (x.o != y.o && x.o->y + x.h > y.o->y && x.o->x + x.w > y.o->x && y.o->x + y.w > x.o->x &&
                    y.o->y + y.h > x.o->y && CheckCollision(x.o, y.o))
                    f(*x.o, *y.o);
    }

    // Takes the steps of MakeEvents one by one in the same order, with a scan of its own for each
    // event instead of merged loops. Objects do not move here, so after the first frame has
    // created the missing variables, later frames mostly write the same values again.
    void Frame() {
        // Position copied once for the whole frame, which is sound because no step moves the
        // player.
        const Object* player = Find("player");
        const float px = player->x, py = player->y;
        SetVar(variables, "px", px);
        SetVar(variables, "py", py);
        const std::pair<const char*, float> nears[] = {{"enemy", 300}, {"enemy", 100}, {"coin", 50},  {"coin", 200},
                                                       {"star", 150},  {"wall", 100},  {"wall", 400}, {"bullet", 250}};
        // Overlapping distances are kept as separate passes: an enemy within 100 is also within
        // 300 and gets near = 1 twice, as it does through the two events.
        for (const auto& [kind, d] : nears)
            Each(kind, [&](Object& o) {
                if (o.x > px - d && o.x < px + d && o.y > py - d && o.y < py + d)
                    SetVar(o.variables, "near", 1);
            });
        const FloatRect r = view.GetRect();
        for (const char* kind : {"bullet", "enemy", "coin", "star"})
            Each(kind, [&](Object& o) {
                // With the view at 0, 0 an object at x = 900 is out through the second test, and
                // one at exactly x = 800 is not, because the comparison is strict.
                if (o.x < r.left || o.x > r.left + 800 || o.y < r.top || o.y > r.top + 600)
                    SetVar(o.variables, "out", 1);
            });
        // Clears hit before the bullet and enemy pairs set it to 1 further down. The other way
        // round, a near enemy that was struck would lose its mark and the summaries would differ.
        Each("enemy", [](Object& o) {
            if (GetVar(o.variables, "near") == 1)
                SetVar(o.variables, "hit", 0);
        });
        Each("coin", [](Object& o) {
            if (GetVar(o.variables, "near") == 1)
                o.invisible = true;
        });
        Each("wall", [](Object& o) {
            if (GetVar(o.variables, "near") == 1)
                SetVar(o.variables, "hit", 0);
        });
        Each("bullet", [](Object& o) {
            if (GetVar(o.variables, "out") == 1)
                SetVar(o.variables, "hit", 0);
        });
        Each("enemy", [](Object& o) {
            if (GetVar(o.variables, "hp") <= 0)
                SetVar(o.variables, "hit", 0);
        });
        if (Count("enemy") == 0)
            SetVar(variables, "won", 1);
        // The integer count is converted to float for the comparison; counts of this size convert
        // exactly.
        if (Count("bullet") >= GetVar(variables, "maxBullets"))
            SetVar(variables, "full", 1);
        if (Count("coin") > 0)
            SetVar(variables, "coins", 1);
        if (Count("star") > 10)
            SetVar(variables, "stars", 1);
        if (Count("wall") == 199)
            SetVar(variables, "walls", 1);
        // An enemy struck by several bullets is written several times with the same value, so the
        // result does not depend on the order of the pairs.
        Pairs("bullet", "enemy", [](Object&, Object& e) { SetVar(e.variables, "hit", 1); });
        Pairs("player", "enemy", [&](Object&, Object&) { SetVar(variables, "touched", 1); });
        Pairs("player", "coin", [&](Object&, Object&) { SetVar(variables, "coinTouch", 1); });
        // The key names are resolved again in every frame. IndexedGame does this once, which is
        // part of the difference between the two baselines.
        if (input.IsKeyDown(KeyFromName("Right")))
            Each("player", [](Object& o) { SetVar(o.variables, "dir", 1); });
        if (input.IsKeyDown(KeyFromName("Left")))
            Each("player", [](Object& o) { SetVar(o.variables, "dir", -1); });
        if (input.IsKeyDown(KeyFromName("Up")) && !input.IsKeyDown(KeyFromName("Space")))
            SetVar(variables, "jump", 1);
        if (input.IsKeyDown(KeyFromName("a")) || input.IsKeyDown(KeyFromName("d")))
            SetVar(variables, "strafe", 1);
        SetVar(variables, "frames", GetVar(variables, "frames") + 1);
        if (spawn.GetElapsedTime() >= 1)
            spawn.Reset();
        if (GetVar(variables, "score") >= 100)
            SetVar(variables, "level", 2);
        // The mouse is moved from window to world coordinates by adding the left edge of the view.
        // Here 400 + 0 is not greater than 1000, so facing is not written.
        if (mouseX + r.left > px)
            Each("player", [](Object& o) { SetVar(o.variables, "facing", 1); });
        if (r.left >= 0 && r.top >= 0)
            SetVar(variables, "cam", 1);
        if (GetVar(variables, "level") == 2)
            SetVar(variables, "boss", 1);
        Each("star", [&](Object& o) {
            if (!o.invisible && o.x < px)
                SetVar(o.variables, "side", 0);
        });
        // Each cannot stop early, so all coins are visited even after a hidden one is found; the
        // flag then lets the scene variable be written once.
        bool hidden = false;
        Each("coin", [&](Object& o) { hidden = hidden || o.invisible; });
        if (hidden)
            SetVar(variables, "hiddenCoins", 1);
        Each("enemy", [&](Object& o) {
            if (o.x < px)
                SetVar(o.variables, "side", 0);
        });
        // A second pass instead of an else in the pass above, because the events it mirrors are
        // also two separate ones.
        Each("enemy", [&](Object& o) {
            if (o.x >= px)
                SetVar(o.variables, "side", 1);
        });
    }
};

// What a frame leaves behind, to check that the three versions do the same thing: how many objects have
// near = 1, hit = 1, out = 1, side = 1, how many are hidden, and how many have side = 0.
using Summary = std::array<int, 6>;

// Adds comparisons as 0 or 1 into the six counters. It serves the engine and the plain C++ side,
// which store variables by name in the same Object type.
Summary Summarize(const std::vector<Object>& objects) {
    Summary s{};
    for (const Object& o : objects) {
        s[0] += GetVar(o.variables, "near") == 1;
        s[1] += GetVar(o.variables, "hit") == 1;
        s[2] += GetVar(o.variables, "out") == 1;
        s[3] += GetVar(o.variables, "side") == 1;
        s[4] += o.invisible;
        // GetVar cannot be used for side = 0, as it gives 0 for a missing variable too. A wall,
        // which is not given a side, would then be counted along with the enemies placed left of
        // the player.
        const int side = o.variables.ChercherVariable("side");
        s[5] += side >= 0 && o.variables.valeurs[static_cast<size_t>(side)] == 0;
    }
    return s;
}

// Frames of a hand-written side, one per iteration.
template <typename Game> void HandWrittenFrames(benchmark::State& state) {
    // Built before the timed loop, so creating 1,000 objects is not measured. State carries on
    // from one iteration to the next.
    Game game;
    for (auto _ : state) {
        game.Frame();
        // Makes the compiler treat memory as read and written here, so the stores of a frame
        // cannot be dropped as unused.
        benchmark::ClobberMemory();
    }
}

void BM_PlainCpp(benchmark::State& state) {
    HandWrittenFrames<PlainGame>(state);
}

// ---------------------------------------------------------------------------------------------------------
// The same logic by hand in C++ with its names indexed, as a tuned program would hold them: each object's kind
// and each variable an index fixed once, the objects of each kind listed once (the frame adds and removes none),
// every variable an array entry. The same objects and the same collision test as above.

enum Kind { kPlayer, kBullet, kEnemy, kCoin, kStar, kWall, kKinds };
// The last enumerator is the number of variables and sizes the arrays of IndexedVars, so a new
// variable must go before it. The other values serve directly as array positions.
enum ObjectVar { vNear, vHit, vOut, vHp, vDir, vFacing, vSide, kObjectVars };
// Positions in the scene array of IndexedGame, with kSceneVars as its size; additions go before
// that last entry.
enum SceneVar {
    sScore,
    sMaxBullets,
    sPx,
    sPy,
    sWon,
    sFull,
    sCoins,
    sStars,
    sWalls,
    sTouched,
    sCoinTouch,
    sJump,
    sStrafe,
    sFrames,
    sLevel,
    sCam,
    sBoss,
    sHiddenCoins,
    kSceneVars
};

struct IndexedVars {
    std::array<float, kObjectVars> value{};
    // Remembers which variables have been written. It separates a side that holds 0 from one that
    // was not set, which the value alone cannot do.
    std::array<bool, kObjectVars> set{};
    // Marks the variable as existing along with storing it; writing to value directly would leave
    // Get returning 0.
    void Set(ObjectVar v, float x) {
        value[v] = x;
        set[v] = true;
    }
    float Get(ObjectVar v) const { return set[v] ? value[v] : 0.f; }
};

struct IndexedGame {
    std::vector<Object> objects = MakeObjects();
    // Parallel to objects: vars[i] holds the variables of objects[i]. The frame uses these and not
    // the named variables that the objects still carry from MakeObjects.
    std::vector<IndexedVars> vars;
    // For each kind, the positions of its objects in the objects vector. The lists are filled once
    // in the constructor, so adding, removing or reordering objects afterwards would make them
    // point at the wrong ones.
    std::array<std::vector<int>, kKinds> byKind;
    std::array<float, kSceneVars> scene{};
    InputState input;
    View view{FloatRect{0, 0, 800, 600}};
    int mouseX = 400;
    Clock spawn;
    // Key codes resolved once at construction, so that the frame tests keys by number.
    int keyRight = KeyFromName("Right"), keyLeft = KeyFromName("Left"), keyUp = KeyFromName("Up"),
        keySpace = KeyFromName("Space"), keyA = KeyFromName("a"), keyD = KeyFromName("d");

    IndexedGame() {
        // Must follow the order of the Kind enumerators, since the position of a name here becomes
        // the index into byKind.
        const char* names[kKinds] = {"player", "bullet", "enemy", "coin", "star", "wall"};
        vars.resize(objects.size());
        for (size_t i = 0; i < objects.size(); ++i) {
            for (int k = 0; k < kKinds; ++k)
                if (objects[i].nom == names[k])
                    byKind[static_cast<size_t>(k)].push_back(static_cast<int>(i));
            // Marks near, hit and out as existing with value 0, as MakeObjects does by name. dir,
            // facing and side stay unset until the frame writes them.
            for (ObjectVar v : {vNear, vHit, vOut})
                vars[i].Set(v, 0);
            vars[i].Set(vHp, objects[i].nom == "player" ? 3.f : 5.f);
        }
        scene[sMaxBullets] = 100;
        input.SetKey(keyRight, true);
    }

    // Visits the objects of the kind directly: 100 steps for enemies where PlainGame::Each
    // compares 1,000 names. The callback also receives the variables kept beside the object.
    template <typename F> void Each(Kind k, F f) {
        for (int i : byKind[k])
            f(objects[static_cast<size_t>(i)], vars[static_cast<size_t>(i)]);
    }
    // The length of the prepared list, correct as long as no object is added or removed after
    // construction.
    int Count(Kind k) const { return static_cast<int>(byKind[k].size()); }
    // Hands indices to the callback instead of objects, because the variables live in vars and are
    // reached by the same index.
    template <typename F> void Pairs(Kind a, Kind b, F f) {
        struct Item {
            int i;
            float w, h;
        };
        // Kept from call to call: clear empties the lists but leaves their capacity, so once they
        // have grown a frame allocates nothing here. Item and the lists belong to each
        // instantiation of the template, so the three callers, having different lambda types, have
        // separate lists.
        thread_local std::vector<Item> as, bs;
        as.clear();
        bs.clear();
        for (int i : byKind[a])
            as.push_back({i, objects[static_cast<size_t>(i)].GetWidth(), objects[static_cast<size_t>(i)].GetHeight()});
        for (int i : byKind[b])
            bs.push_back({i, objects[static_cast<size_t>(i)].GetWidth(), objects[static_cast<size_t>(i)].GetHeight()});
        for (const Item& x : as) {
            Object* xo = &objects[static_cast<size_t>(x.i)];
            for (const Item& y : bs) {
                Object* yo = &objects[static_cast<size_t>(y.i)];
                // Same order of tests as in PlainGame::Pairs, with the index comparison in the
                // place of the pointer comparison, so that both sides reach CheckCollision for the
                // same pairs.
                if (x.i != y.i && xo->y + x.h > yo->y && xo->x + x.w > yo->x && yo->x + y.w > xo->x &&
                    yo->y + y.h > xo->y && CheckCollision(xo, yo))
                    f(x.i, y.i);
            }
        }
    }

    void Frame() {
        // front requires a player in the list; MakePlacements puts exactly one there.
        const Object& player = objects[static_cast<size_t>(byKind[kPlayer].front())];
        const float px = player.x, py = player.y;
        scene[sPx] = px;
        scene[sPy] = py;
        const std::pair<Kind, float> nears[] = {{kEnemy, 300}, {kEnemy, 100}, {kCoin, 50},  {kCoin, 200},
                                                {kStar, 150},  {kWall, 100},  {kWall, 400}, {kBullet, 250}};
        for (const auto& [kind, d] : nears)
            Each(kind, [&](Object& o, IndexedVars& v) {
                if (o.x > px - d && o.x < px + d && o.y > py - d && o.y < py + d)
                    v.Set(vNear, 1);
            });
        const FloatRect r = view.GetRect();
        for (Kind kind : {kBullet, kEnemy, kCoin, kStar})
            Each(kind, [&](Object& o, IndexedVars& v) {
                if (o.x < r.left || o.x > r.left + 800 || o.y < r.top || o.y > r.top + 600)
                    v.Set(vOut, 1);
            });
        // As in the plain version, the resets of hit must stay ahead of the bullet and enemy
        // pairs, which set it to 1.
        Each(kEnemy, [](Object&, IndexedVars& v) {
            if (v.Get(vNear) == 1)
                v.Set(vHit, 0);
        });
        Each(kCoin, [](Object& o, IndexedVars& v) {
            if (v.Get(vNear) == 1)
                o.invisible = true;
        });
        Each(kWall, [](Object&, IndexedVars& v) {
            if (v.Get(vNear) == 1)
                v.Set(vHit, 0);
        });
        Each(kBullet, [](Object&, IndexedVars& v) {
            if (v.Get(vOut) == 1)
                v.Set(vHit, 0);
        });
        Each(kEnemy, [](Object&, IndexedVars& v) {
            if (v.Get(vHp) <= 0)
                v.Set(vHit, 0);
        });
        if (Count(kEnemy) == 0)
            scene[sWon] = 1;
        if (Count(kBullet) >= scene[sMaxBullets])
            scene[sFull] = 1;
        if (Count(kCoin) > 0)
            scene[sCoins] = 1;
        if (Count(kStar) > 10)
            scene[sStars] = 1;
        if (Count(kWall) == 199)
            scene[sWalls] = 1;
        // The second index is the enemy, because the second list holds kind b; the bullet's index
        // is not needed.
        Pairs(kBullet, kEnemy, [&](int, int e) { vars[static_cast<size_t>(e)].Set(vHit, 1); });
        Pairs(kPlayer, kEnemy, [&](int, int) { scene[sTouched] = 1; });
        Pairs(kPlayer, kCoin, [&](int, int) { scene[sCoinTouch] = 1; });
        if (input.IsKeyDown(keyRight))
            Each(kPlayer, [](Object&, IndexedVars& v) { v.Set(vDir, 1); });
        if (input.IsKeyDown(keyLeft))
            Each(kPlayer, [](Object&, IndexedVars& v) { v.Set(vDir, -1); });
        if (input.IsKeyDown(keyUp) && !input.IsKeyDown(keySpace))
            scene[sJump] = 1;
        if (input.IsKeyDown(keyA) || input.IsKeyDown(keyD))
            scene[sStrafe] = 1;
        // The scene array starts at zero, so the counter needs no test for a missing variable.
        scene[sFrames] += 1;
        if (spawn.GetElapsedTime() >= 1)
            spawn.Reset();
        if (scene[sScore] >= 100)
            scene[sLevel] = 2;
        if (mouseX + r.left > px)
            Each(kPlayer, [](Object&, IndexedVars& v) { v.Set(vFacing, 1); });
        if (r.left >= 0 && r.top >= 0)
            scene[sCam] = 1;
        if (scene[sLevel] == 2)
            scene[sBoss] = 1;
        Each(kStar, [&](Object& o, IndexedVars& v) {
            if (!o.invisible && o.x < px)
                v.Set(vSide, 0);
        });
        bool hidden = false;
        Each(kCoin, [&](Object& o, IndexedVars&) { hidden = hidden || o.invisible; });
        if (hidden)
            scene[sHiddenCoins] = 1;
        Each(kEnemy, [&](Object& o, IndexedVars& v) {
            if (o.x < px)
                v.Set(vSide, 0);
        });
        Each(kEnemy, [&](Object& o, IndexedVars& v) {
            if (o.x >= px)
                v.Set(vSide, 1);
        });
    }

    // Gives the six counts in the same order as the free Summarize, which reads variables by name
    // and so cannot be used on vars.
    Summary Summarize() const {
        Summary s{};
        for (size_t i = 0; i < objects.size(); ++i) {
            const IndexedVars& v = vars[i];
            s[0] += v.Get(vNear) == 1;
            s[1] += v.Get(vHit) == 1;
            s[2] += v.Get(vOut) == 1;
            s[3] += v.Get(vSide) == 1;
            s[4] += objects[i].invisible;
            // The set flag does here what the search for "side" does in the named version: it
            // leaves out objects that were not given a side.
            s[5] += v.set[vSide] && v.value[vSide] == 0;
        }
        return s;
    }
};

void BM_IndexedCpp(benchmark::State& state) {
    HandWrittenFrames<IndexedGame>(state);
}

// ---------------------------------------------------------------------------------------------------------
// The same logic in Lua 5.4.

const char* kLuaGame = R"lua(
objects = {}
scene = {score = 0, maxBullets = 100}
keys = {Right = true}
mouse = {x = 400, y = 300}
view = {x = 0, y = 0}
timers = {spawn = os.clock()}

function add(nom, x, y, hp)
  objects[#objects + 1] = {nom = nom, x = x, y = y, invisible = false,
                           vars = {near = 0, hit = 0, out = 0, hp = hp}}
end

local function find(nom)
  for i = 1, #objects do
    local o = objects[i]
    if o.nom == nom then return o end
  end
end

local function count(nom)
  local n = 0
  for i = 1, #objects do
    if objects[i].nom == nom then n = n + 1 end
  end
  return n
end

local function each(nom, f)
  for i = 1, #objects do
    local o = objects[i]
    if o.nom == nom then f(o) end
  end
end

local function collide(a, b)
  return a.x + 16 > b.x and b.x + 16 > a.x and a.y + 16 > b.y and b.y + 16 > a.y
end

local function pairsOf(na, nb, f)
  local as, bs = {}, {}
  for i = 1, #objects do
    local o = objects[i]
    if o.nom == na then as[#as + 1] = o end
    if o.nom == nb then bs[#bs + 1] = o end
  end
  for i = 1, #as do
    local a = as[i]
    for j = 1, #bs do
      local b = bs[j]
      if a ~= b and collide(a, b) then f(a, b) end
    end
  end
end

local nears = {{"enemy", 300}, {"enemy", 100}, {"coin", 50}, {"coin", 200},
               {"star", 150}, {"wall", 100}, {"wall", 400}, {"bullet", 250}}
local outs = {"bullet", "enemy", "coin", "star"}

function frame()
  local player = find("player")
  local px, py = player.x, player.y
  scene.px, scene.py = px, py
  for _, n in ipairs(nears) do
    local d = n[2]
    each(n[1], function(o)
      if o.x > px - d and o.x < px + d and o.y > py - d and o.y < py + d then o.vars.near = 1 end
    end)
  end
  for _, kind in ipairs(outs) do
    each(kind, function(o)
      if o.x < view.x or o.x > view.x + 800 or o.y < view.y or o.y > view.y + 600 then o.vars.out = 1 end
    end)
  end
  each("enemy", function(o) if o.vars.near == 1 then o.vars.hit = 0 end end)
  each("coin", function(o) if o.vars.near == 1 then o.invisible = true end end)
  each("wall", function(o) if o.vars.near == 1 then o.vars.hit = 0 end end)
  each("bullet", function(o) if o.vars.out == 1 then o.vars.hit = 0 end end)
  each("enemy", function(o) if (o.vars.hp or 0) <= 0 then o.vars.hit = 0 end end)
  if count("enemy") == 0 then scene.won = 1 end
  if count("bullet") >= (scene.maxBullets or 0) then scene.full = 1 end
  if count("coin") > 0 then scene.coins = 1 end
  if count("star") > 10 then scene.stars = 1 end
  if count("wall") == 199 then scene.walls = 1 end
  pairsOf("bullet", "enemy", function(_, e) e.vars.hit = 1 end)
  pairsOf("player", "enemy", function() scene.touched = 1 end)
  pairsOf("player", "coin", function() scene.coinTouch = 1 end)
  if keys.Right then each("player", function(o) o.vars.dir = 1 end) end
  if keys.Left then each("player", function(o) o.vars.dir = -1 end) end
  if keys.Up and not keys.Space then scene.jump = 1 end
  if keys.a or keys.d then scene.strafe = 1 end
  scene.frames = (scene.frames or 0) + 1
  if os.clock() - timers.spawn >= 1 then timers.spawn = os.clock() end
  if (scene.score or 0) >= 100 then scene.level = 2 end
  if mouse.x + view.x > px then each("player", function(o) o.vars.facing = 1 end) end
  if view.x >= 0 and view.y >= 0 then scene.cam = 1 end
  if (scene.level or 0) == 2 then scene.boss = 1 end
  each("star", function(o) if not o.invisible and o.x < px then o.vars.side = 0 end end)
  local hidden = false
  each("coin", function(o) hidden = hidden or o.invisible end)
  if hidden then scene.hiddenCoins = 1 end
  each("enemy", function(o) if o.x < px then o.vars.side = 0 end end)
  each("enemy", function(o) if o.x >= px then o.vars.side = 1 end end)
end

function summary()
  local s = {0, 0, 0, 0, 0, 0}
  for i = 1, #objects do
    local o = objects[i]
    if o.vars.near == 1 then s[1] = s[1] + 1 end
    if o.vars.hit == 1 then s[2] = s[2] + 1 end
    if o.vars.out == 1 then s[3] = s[3] + 1 end
    if o.vars.side == 1 then s[4] = s[4] + 1 end
    if o.invisible then s[5] = s[5] + 1 end
    if o.vars.side == 0 then s[6] = s[6] + 1 end
  end
  return s[1], s[2], s[3], s[4], s[5], s[6]
end
)lua";

// A Lua state holding the game and its objects; nullptr (with the message in `error`) when it cannot load.
lua_State* NewLuaGame(std::string* error) {
    lua_State* L = luaL_newstate();
    // Must come before the script runs: its top level already calls os.clock, and frame uses
    // ipairs.
    luaL_openlibs(L);
    // Runs the script once. That creates the global tables and the functions add, frame and
    // summary, through which the C++ code works with the state; the local helpers stay reachable
    // from those functions.
    if (luaL_dostring(L, kLuaGame) != LUA_OK) {
        *error = lua_tostring(L, -1);
        // The message was copied into the std::string just above, since the text returned by Lua
        // belongs to the state and goes away when it is closed.
        lua_close(L);
        return nullptr;
    }
    for (const Placement& p : MakePlacements()) {
        // Lua expects the function on the stack first and then its arguments in order. lua_call
        // removes all five entries and keeps no result, so the stack is level again for the next
        // placement.
        lua_getglobal(L, "add");
        lua_pushstring(L, p.nom.c_str());
        lua_pushnumber(L, p.x);
        lua_pushnumber(L, p.y);
        // The same starting hp as in MakeObjects. The script's add fills in near, hit and out as 0
        // itself.
        lua_pushnumber(L, p.nom == "player" ? 3 : 5);
        lua_call(L, 4, 0);
    }
    return L;
}

// Plays one frame in protected mode. On an error it returns false with the message in error
// instead of ending the program.
bool LuaFrame(lua_State* L, std::string* error) {
    lua_getglobal(L, "frame");
    if (lua_pcall(L, 0, 0, 0) == LUA_OK)
        return true;
    *error = lua_tostring(L, -1);
    // Takes the message off the stack after it has been copied, so that repeated failures do not
    // make the stack grow.
    lua_pop(L, 1);
    return false;
}

void BM_Lua(benchmark::State& state) {
    std::string error;
    lua_State* L = NewLuaGame(&error);
    if (!L) {
        state.SkipWithError(error.c_str());
        return;
    }
    for (auto _ : state) {
        if (!LuaFrame(L, &error)) {
            state.SkipWithError(error.c_str());
            // The benchmark library does not leave the loop by itself after SkipWithError;
            // breaking out also leads to lua_close below.
            break;
        }
    }
    lua_close(L);
}

// Plays two frames each way and compares what they leave behind.
bool VersionsAgree() {
    EngineGame engine;
    PlainGame plain;
    IndexedGame indexed;
    std::string error;
    lua_State* L = NewLuaGame(&error);
    if (!L)
        return false;
    bool ok = true;
    // The second frame starts from what the first left behind, with its variables created and its
    // coins hidden, so a side that carries state over differently shows up in the counts.
    for (int frame = 0; frame < 2; ++frame) {
        engine.Frame();
        plain.Frame();
        indexed.Frame();
        // Once ok is false the short circuit plays no further Lua frame, and the first message is
        // kept.
        ok = ok && LuaFrame(L, &error);
    }
    Summary lua{};
    lua_getglobal(L, "summary");
    // The six results lie on the stack at -6 to -1, and i - 6 maps onto them: i = 0 reads -6, the
    // count of near, and i = 5 reads -1, the count of side 0. If the call is not made or fails,
    // the Lua summary stays at zeros.
    if (ok && lua_pcall(L, 0, 6, 0) == LUA_OK)
        for (int i = 0; i < 6; ++i)
            lua[static_cast<size_t>(i)] = static_cast<int>(lua_tointeger(L, i - 6));
    lua_close(L);
    const Summary e = Summarize(engine.scene.objects);
    const Summary p = Summarize(plain.objects);
    const Summary x = indexed.Summarize();
    auto print = [](const char* who, const Summary& v) {
        std::printf(" %s %d %d %d %d %d %d;", who, v[0], v[1], v[2], v[3], v[4], v[5]);
    };
    std::printf("after two frames (near, hit, out, side 1, hidden, side 0):");
    print("engine", e);
    print("plain C++", p);
    print("indexed C++", x);
    print("Lua", lua);
    std::printf("\n");
    // Exact equality of the six object counts on all sides. Scene variables such as touched or
    // frames are not part of the comparison.
    return ok && e == p && e == x && e == lua;
}

// ---------------------------------------------------------------------------------------------------------
// Two costs of crowds alone, each a frame of a scene holding one event:
//   BM_Collision/n   Collision between n bullets and n enemies, 16 x 16 squares scattered as in the scene above
//                    (100 of each in 2000 x 2000: the world grows with n, so each object meets as many others);
//   BM_DeleteHalf/n  Delete of the name every other object of n bears (the list refilled, untimed, each time).

Object Square(const std::string& nom, float x, float y) {
    // An object with the same opaque square as in the main scene but no variables, for scenes
    // whose events do not use any.
    Object o;
    o.nom = nom;
    o.x = x;
    o.y = y;
    o.animations.assign(1, Animation(0));
    o.animations.Edit()[0].sprites[0][0] = Sprite(&SquareImage());
    return o;
}

void BM_Collision(benchmark::State& state) {
    const int n = static_cast<int>(state.range(0));
    // The side grows with the square root of n, which keeps the density constant: n = 100 gives
    // 2000, and n = 1000 gives 2000 * 3.162, cut to 6324.
    const int side = static_cast<int>(2000 * std::sqrt(n / 100.0));
    EngineScene s;
    std::mt19937 rng(7);
    std::uniform_int_distribution<int> coordinate(0, side - 1);
    for (int i = 0; i < 2 * n; ++i)
        s.scene.objects.push_back(Square(i % 2 ? "enemy" : "bullet", static_cast<float>(coordinate(rng)),
                                         static_cast<float>(coordinate(rng))));
    s.scene.events = {MakeEvent("AND", {Cond{"Collision", {"bullet", "enemy"}}}, {SetSceneVariable("hits", "1")})};
    for (auto _ : state)
        benchmark::DoNotOptimize(s.Frame());
}

void BM_DeleteHalf(benchmark::State& state) {
    const int n = static_cast<int>(state.range(0));
    EngineScene s;
    std::vector<Object> full;
    // Odd positions are doomed and even ones kept, so the deletions are spread through the whole
    // list instead of forming one block. The positions fill rows of 1,000.
    for (int i = 0; i < n; ++i)
        full.push_back(Square(i % 2 ? "doomed" : "kept", static_cast<float>(i % 1000), static_cast<float>(i / 1000)));
    s.scene.events = {MakeEvent("AND", {Cond{"Toujours", {}}}, {Act{"Delete", {"doomed"}}})};
    for (auto _ : state) {
        // The previous frame removed the doomed objects, so the list has to be restored before
        // each iteration. The pause keeps the copying out of the measured time.
        state.PauseTiming();
        s.scene.objects = full;
        state.ResumeTiming();
        benchmark::DoNotOptimize(s.Frame());
    }
    // Even positions survive, which is n - n / 2 also for odd n: with n = 5 the objects 0, 2 and 4
    // remain, and 5 - 2 = 3. The check sees the state left by the last iteration.
    if (s.scene.objects.size() != static_cast<size_t>(n - n / 2))
        state.SkipWithError("the doomed objects must all be gone");
}

// Events that scale: n events, each testing, setting and reading a scene variable (its own one with
// state.range(1) = 1, one shared by all with 0). The cost per event (the counter "per event") should stay flat from
// 100 to 10,000 events: a name is a slot compiled once, never looked up by comparing names at each frame.
void BM_ManyEvents(benchmark::State& state) {
    const int n = static_cast<int>(state.range(0));
    const bool own = state.range(1) != 0;
    EngineScene s;
    for (int i = 0; i < n; ++i) {
        // Own variables are named v0, v1 and so on, while the shared case uses a single v. The
        // name is pasted into the condition and the expression of the event built below.
        const std::string v = own ? "v" + std::to_string(i) : std::string("v");
        s.scene.variables.noms.push_back(v);
        s.scene.variables.valeurs.push_back(0);
        // Each its own: a count of the frames; all on one: a value that a float holds however many frames run.
        s.scene.events.push_back(MakeEvent("AND", {Cond{"VarScene", {v, "0", ">="}}},
                                           {SetSceneVariable(v, own ? "VAL(" + v + "[])+1" : "VAL(" + v + "[])*0+1")}));
        // The shared case needs one variable and one event; the loop below multiplies that event.
        if (!own)
            break;
    }
    // Fills up to n with copies of the first event. With own variables there are already n and the
    // loop does nothing. Pushing an element of the vector onto itself is allowed by the standard,
    // even when the vector has to grow.
    while (static_cast<int>(s.scene.events.size()) < n)
        s.scene.events.push_back(s.scene.events.front());
    for (auto _ : state)
        benchmark::DoNotOptimize(s.Frame());
    // Each own variable gains 1 per frame from 0, so it must equal the number of iterations. A
    // float holds whole numbers exactly up to 16,777,216, which bounds the range of this
    // comparison.
    const float frames = static_cast<float>(state.iterations());
    // In the shared case every event computes v * 0 + 1, so the value stays 1 however many events
    // and frames have run.
    if (own ? std::any_of(s.scene.variables.valeurs.begin(), s.scene.variables.valeurs.end(),
                          [frames](float v) { return v != frames; })
            : s.scene.variables.valeurs[0] != 1)
        state.SkipWithError("every event must have run in every frame");
    // The rate multiplies n by the iterations and divides by the time; inverted, it becomes time
    // per event. A frame of 10 us with 100 events gives 0.1 us, shown as 100n.
    state.counters["per event"] =
        benchmark::Counter(static_cast<double>(n), benchmark::Counter::kIsIterationInvariantRate |
                                                       benchmark::Counter::kInvert);
}

// RatioReporter looks these four benchmarks up by their exact names and divides their times, so
// they must keep their names, take no arguments and share the same time unit.
BENCHMARK(BM_EventEngine)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_PlainCpp)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_IndexedCpp)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_Lua)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_Collision)->Arg(100)->Arg(1000)->Unit(benchmark::kMicrosecond);
// A fixed number of iterations bounds the untimed refills of 10,000 objects, which an
// automatically chosen count would repeat many more times.
BENCHMARK(BM_DeleteHalf)->Arg(10000)->Iterations(5)->Unit(benchmark::kMillisecond);
// Runs all six combinations of three sizes and the shared or own variable.
BENCHMARK(BM_ManyEvents)
    ->ArgsProduct({{100, 1000, 10000}, {0, 1}})
    ->ArgNames({"events", "own variable"})
    ->Unit(benchmark::kMicrosecond);

// Keeps each run's time per iteration so the ratios can be printed at the end.
class RatioReporter : public benchmark::ConsoleReporter {
public:
    void ReportRuns(const std::vector<Run>& runs) override {
        // Keeps plain iteration runs and skips aggregates, such as means over repetitions, and
        // failed runs. If a name comes again, the later time replaces the earlier one.
        for (const Run& run : runs)
            if (run.run_type == Run::RT_Iteration && !run.error_occurred)
                times_[run.benchmark_name()] = run.GetAdjustedCPUTime();
        // The base class prints the usual table; without this call the results would be collected
        // but not shown.
        ConsoleReporter::ReportRuns(runs);
    }
    void PrintRatios() const {
        const auto engine = times_.find("BM_EventEngine");
        // The engine run may be missing, for instance when a filter flag excluded it or it failed,
        // and then there is nothing to divide. A missing baseline just drops its own line.
        if (engine == times_.end())
            return;
        for (const char* baseline : {"BM_Lua", "BM_PlainCpp", "BM_IndexedCpp"}) {
            const auto b = times_.find(baseline);
            // Adding 3 to the pointer skips "BM_", so "BM_Lua" prints as "Lua". The test for a
            // positive time prevents a division by zero.
            if (b != times_.end() && b->second > 0)
                std::printf("event engine frame / %s frame: %.2f\n", baseline + 3, engine->second / b->second);
        }
    }

private:
    // CPU time per iteration, by benchmark name, in the unit that benchmark was registered with.
    std::map<std::string, double> times_;
};

// CPU time of the calling thread alone, as seconds: 2 s and 500,000,000 ns give 2.5. Only
// differences between two calls are meaningful to the callers.
double ThreadSeconds() {
    timespec t{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
    return static_cast<double>(t.tv_sec) + 1e-9 * static_cast<double>(t.tv_nsec);
}

// Blocks of frames of the engine, plain C++, indexed C++ and Lua in turn (the order rotating from block to block);
// the medians of the per-block ratios of CPU time per frame.
void InterleavedRatios(int blocks, int frames) {
    EngineGame engine;
    PlainGame plain;
    IndexedGame indexed;
    std::string error;
    lua_State* L = NewLuaGame(&error);
    if (!L)
        return;
    constexpr int kSides = 4;
    std::vector<double> times[kSides], toPlain, toIndexed, toLua;
    for (int k = 0; k < blocks; ++k) {
        double t[kSides] = {0, 0, 0, 0};
        for (int j = 0; j < kSides; ++j) {
            // Rotates who goes first: block 0 runs 0, 1, 2, 3 and block 1 runs 1, 2, 3, 0. No side
            // keeps the advantage or the burden of one place in the block, and t is filled by
            // side, not by turn.
            const int who = (j + k) % kSides;
            const double t0 = ThreadSeconds();
            for (int f = 0; f < frames; ++f) {
                if (who == 0)
                    benchmark::DoNotOptimize(engine.Frame());
                else if (who == 1)
                    plain.Frame();
                else if (who == 2)
                    indexed.Frame();
                else
                    LuaFrame(L, &error);
            }
            t[who] = (ThreadSeconds() - t0) / frames;
        }
        for (int who = 0; who < kSides; ++who)
            times[who].push_back(t[who]);
        // The ratio is taken inside a block, where the sides ran close together in time, so a
        // slowdown lasting the whole block weighs on both terms. The median over the blocks then
        // discounts the odd disturbed one.
        toPlain.push_back(t[0] / t[1]);
        toIndexed.push_back(t[0] / t[2]);
        toLua.push_back(t[0] / t[3]);
    }
    lua_close(L);
    std::printf("interleaved, %d blocks of %d frames: engine %.1f us, plain C++ %.1f us, indexed C++ %.1f us, Lua "
                "%.1f us per frame (CPU, medians); engine / plain C++ %.2f, engine / indexed C++ %.2f, engine / Lua "
                "%.2f (medians of the block ratios)\n",
                blocks, frames, Median(times[0]) * 1e6, Median(times[1]) * 1e6, Median(times[2]) * 1e6,
                Median(times[3]) * 1e6, Median(toPlain), Median(toIndexed), Median(toLua));
}

// The engine's allocations per frame after a few warm-up frames, on the scene as it is or with every object twice.
double EngineAllocationsPerFrame(bool doubled) {
    EngineGame engine;
    if (doubled) {
        // Copied first, because a vector may not insert a range of its own elements: growing would
        // invalidate the iterators being read. The doubled scene also has 398 walls, so the event
        // that wants exactly 199 does not fire in it.
        const std::vector<Object> once = engine.scene.objects;
        engine.scene.objects.insert(engine.scene.objects.end(), once.begin(), once.end());
    }
    // The first frames create variables and let lists reach their size. Counting from the start
    // would spread those one-time allocations over the result.
    for (int f = 0; f < 5; ++f)
        engine.Frame();
    constexpr int kFrames = 20;
    // The counter covers the whole program, so the difference across the loop is what counts: 40
    // more allocations over 20 frames give 2.00 per frame.
    const long before = gAllocations.load();
    for (int f = 0; f < kFrames; ++f)
        engine.Frame();
    return static_cast<double>(gAllocations.load() - before) / kFrames;
}

// `frames` frames of one side after a few that let its lists grow, callgrind collecting during those only.
template <typename Side, typename Frame> int CountedFrames(int frames, Frame frame) {
    Side side;
    for (int f = 0; f < 5; ++f)
        frame(side);
    // The macro flips collection on or off, so the two calls must stay paired around the loop, and
    // collection has to be off when the program starts. Outside valgrind it has no effect.
    CALLGRIND_TOGGLE_COLLECT;
    for (int f = 0; f < frames; ++f)
        frame(side);
    CALLGRIND_TOGGLE_COLLECT;
    return 0;
}

// The body of the child process that callgrind watches. The result becomes the exit status: 0
// after a known side has run, 2 for an unknown name.
int RunSide(const std::string& side, int frames) {
    if (side == "engine")
        return CountedFrames<EngineGame>(frames, [](EngineGame& g) { benchmark::DoNotOptimize(g.Frame()); });
    if (side == "indexed")
        return CountedFrames<IndexedGame>(frames, [](IndexedGame& g) {
            g.Frame();
            benchmark::ClobberMemory();
        });
    std::fprintf(stderr, "bench_events: no side is named \"%s\" (engine, indexed)\n", side.c_str());
    return 2;
}

int PrintInstructions(int frames) {
    // Passes the command line of the child, for example "run engine 50", which main routes to
    // RunSide with the same number of frames.
    const long long engine = CountInstructions("run engine " + std::to_string(frames));
    const long long indexed = CountInstructions("run indexed " + std::to_string(frames));
    // A negative count stands for a measurement that failed; nothing is printed about the ratio
    // and the program exits with 1.
    if (engine < 0 || indexed < 0)
        return 1;
    // The counts per frame are integer divisions and lose their fraction, whereas the ratio is
    // taken from the undivided totals.
    std::printf("instructions a frame (callgrind, %d frames): engine %lld, indexed C++ %lld; engine / indexed C++ "
                "%.2f\n",
                frames, engine / frames, indexed / frames, static_cast<double>(engine) / static_cast<double>(indexed));
    return 0;
}

} // namespace

int main(int argc, char** argv) {
    // The two special modes are recognised before the benchmark library reads the arguments, and
    // they return without running any benchmark.
    if (argc == 4 && std::string(argv[1]) == "run")
        return RunSide(argv[2], std::atoi(argv[3]));
    // Without a number 50 frames are used. atoi gives 0 for text that is not a number, and max
    // raises that, or a negative number, to 1, so the later division by frames is defined.
    if (argc >= 2 && std::string(argv[1]) == "instructions")
        return PrintInstructions(argc > 2 ? std::max(1, std::atoi(argv[2])) : 50);
    benchmark::Initialize(&argc, argv);
    // A disagreement is reported as NO but does not stop the run, so this line has to be read
    // before trusting the ratios.
    std::printf("engine, plain C++, indexed C++ and Lua frames leave the same results: %s\n",
                VersionsAgree() ? "yes" : "NO");
    RatioReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    // Comes after the runs, since the reporter has no times to divide until they have finished.
    reporter.PrintRatios();
    // Printed before and after the interleaved blocks, to show whether the machine was busy while
    // they ran.
    std::printf("load average: %.2f\n", LoadAverage());
    // 15 blocks of 40 frames make 600 frames for each side.
    InterleavedRatios(15, 40);
    std::printf("load average: %.2f\n", LoadAverage());
    const double single = EngineAllocationsPerFrame(false), twice = EngineAllocationsPerFrame(true);
    // The difference between the scenes is divided by the 1,000 added objects, so allocations that
    // do not depend on the number of objects cancel out: 12 and 112 per frame would give 0.1 per
    // object.
    std::printf("event engine allocations per frame: %.2f with 1,000 objects, %.2f with 2,000 (per object per "
                "frame: %.4f)\n",
                single, twice, (twice - single) / 1000);
    benchmark::Shutdown();
    return 0;
}
