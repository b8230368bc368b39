// Scene, camera, mouse, timer, variable and text actions, and the action name table.
#include <cmath>
#include <limits>

#include "actions/ActionTestSupport.h"
#include "actions/Actions.h"
#include "base/RunContext.h"
#include "platform/Clock.h"
#include "platform/Window.h"
#include "support/CompiledCalls.h"

namespace {

// Runs single actions against a small scene held by the fixture, then reads back what changed in
// the view, scene data, variables, timers or texts. Run acts on the whole scene, while RunLoc
// limits an action to the indices in the selection, so tests using RunLoc fill the selection
// first. Table-driven tests reset the state they touch before each case, because an action starts
// from whatever the previous one left. The last two tests go past execution: one reads the scene
// index resolved by compilation, the other checks the name table.
class SceneActions : public acttest::ActionScene {};

// A window that only records what the mouse actions ask of it.
class CursorWindow : public Window {
public:
    CursorWindow(unsigned w, unsigned h) : w_(w), h_(h) {}
    void Create(unsigned, unsigned, const std::string&) override {}
    unsigned GetWidth() const override { return w_; }
    unsigned GetHeight() const override { return h_; }
    void SetFramerateLimit(unsigned) override {}
    bool DrainEvents() override { return false; }
    const InputState& GetInput() const override { return input_; }
    void SetBackgroundColor(Color) override {}
    void SetView(const View&) override {}
    void Draw(const Sprite&) override {}
    void Draw(const Text&) override {}
    void Display() override {}
    float GetFrameTime() const override { return 0; }
    void ShowMouseCursor(bool show) override { cursorVisible = show; }
    // Writes the requested position into the input state, so a test reads it back through GetInput
    // as if the mouse had really moved.
    void SetCursorPosition(int x, int y) override { input_.SetMousePosition(x, y); }

    bool cursorVisible = true;

private:
    unsigned w_, h_;
    InputState input_;
};

TEST_F(SceneActions, FixCameraFollowsPerAxisWithinTheLimits) {
    struct Case {
        float x, y;
        float centreX, centreY; // the view's centre after the action (it starts at 400, 300)
        int vueX, vueY;         // the camera data (-7 before): updated at once on the axes that followed
    };
    // The camera data is the view's top-left corner: with an 800 by 600 view, centre 500 gives 500
    // - 400 = 100 and centre 350 gives 350 - 300 = 50. The fourth case shows that the limits are
    // exclusive, and that sitting exactly on one also stops the other axis, unlike a position
    // beyond it.
    const Case cases[] = {
        {500, 300, 500, 300, 100, 0},   // inside on both axes
        {1200, 350, 400, 350, -7, 50},  // outside on x: only the vertical centre follows
        {500, -20, 500, 300, 100, -7},  // outside on y: only the horizontal centre follows
        {1000, 350, 400, 300, -7, -7},  // exactly on a limit: nothing
        {1200, 1200, 400, 300, -7, -7}, // outside on both: nothing
    };
    for (const Case& c : cases) {
        scene.objects.clear();
        // The action leaves an axis alone when it does not follow, so view and data must start
        // afresh for each case. -7 is a value no case produces, which tells "not written" from
        // "written as 0".
        view = View(FloatRect{0, 0, 800, 600});
        scene.data.vueX = scene.data.vueY = -7;
        Add("cam", c.x, c.y);
        Run("FixCamera", {"cam", "0", "0", "1000", "1000"});
        EXPECT_FLOAT_EQ(view.GetCenterX(), c.centreX) << c.x << "," << c.y;
        EXPECT_FLOAT_EQ(view.GetCenterY(), c.centreY) << c.x << "," << c.y;
        EXPECT_FLOAT_EQ(view.GetHalfWidth(), 400); // the size never changes
        EXPECT_EQ(scene.data.vueX, c.vueX) << c.x << "," << c.y;
        EXPECT_EQ(scene.data.vueY, c.vueY) << c.x << "," << c.y;
    }
}

TEST_F(SceneActions, FixCameraTarget) {
    Add("cam", 500, 300);
    Add("cam", 100.7f, 200);
    // Object 0 is also a "cam" and comes first in the scene, so reaching 100.7 proves that the
    // selection decides.
    selection = {1};
    RunLoc("FixCamera", {"cam", "0", "0", "1000", "1000"});
    EXPECT_FLOAT_EQ(view.GetCenterX(), 100.7f); // the selection's first "cam"
    EXPECT_EQ(scene.data.vueX, -299);           // -299.3 truncated toward zero

    Run("FixCamera", {"nobody", "0", "0", "1000", "1000"});
    EXPECT_FLOAT_EQ(view.GetCenterX(), 100.7f); // no target: nothing
    Run("FixCamera", {"cam", "0", "0", "1000", "1000"});
    EXPECT_FLOAT_EQ(view.GetCenterX(), 500); // the scene's first "cam"
}

TEST_F(SceneActions, ModVarSceneOperators) {
    struct Case {
        bool exists;
        float old;
        const char* value;
        const char* op;
        float expected;
    };
    const float inf = std::numeric_limits<float>::infinity();
    // A missing variable is created at 0 before the operator applies: "-" with 3 gives 0 - 3 = -3,
    // and the unknown "?" leaves the new 0. The unreadable "(" evaluates to infinity, hence 9 -
    // inf = -inf. An empty operator keeps the old value, 9.
    const Case cases[] = {
        {false, 0, "3", "-", -3},    {false, 0, "3", "*", 0},  {false, 0, "3", "?", 0},   {true, 1, "0", "/", inf},
        {true, 2, "5", "+", 7},      {true, 10, "4", "-", 6},  {true, 3, "4", "*", 12},   {true, 9, "2", "/", 4.5f},
        {true, 9, "2.5", "=", 2.5f}, {true, 9, "(", "=", inf}, {true, 9, "(", "-", -inf}, {true, 9, "5", "", 9},
    };
    for (const Case& c : cases) {
        scene.variables = ListVariable();
        // A neighbour at index 0 makes a created "v" land at index 1, the same place as an
        // existing one, and shows that the action leaves other variables alone.
        scene.variables.noms = {"other"};
        scene.variables.valeurs = {42};
        if (c.exists) {
            scene.variables.noms.push_back("v");
            scene.variables.valeurs.push_back(c.old);
        }
        Run("ModVarScene", {"v", c.value, c.op});
        ASSERT_EQ(scene.variables.noms.size(), 2u);
        EXPECT_EQ(scene.variables.noms[1], "v");
        // Exact comparison on purpose: the tolerant float check would accept the largest finite
        // float in place of infinity.
        EXPECT_EQ(scene.variables.valeurs[1], c.expected) << c.old << c.op << c.value;
        EXPECT_EQ(scene.variables.valeurs[0], 42);
    }
    scene.variables.valeurs[1] = 0;
    Run("ModVarScene", {"v", "0", "/"});
    // 0 / 0 is NaN, which equals nothing, itself included, so it needs isnan.
    EXPECT_TRUE(std::isnan(scene.variables.valeurs[1]));
}

TEST_F(SceneActions, ModVarObjetAppliesPerDesignatedObject) {
    Add("a");
    Add("b");
    Add("a");
    // Object 2 is listed twice and gets 0 + 5 + 5 = 10. Object 1 is selected but is a "b", so the
    // name filter skips it.
    selection = {2, 2, 1};
    RunLoc("ModVarObjet", {"a", "hp", "5", "+"});
    EXPECT_EQ(Obj(0).variables.noms.size(), 0u);
    ASSERT_EQ(Obj(2).variables.noms, (std::vector<std::string>{"hp"}));
    EXPECT_EQ(Obj(2).variables.valeurs[0], 10); // twice, once per selection entry
    EXPECT_TRUE(Obj(1).variables.noms.empty());

    // Evaluated anew for each object: the value reads the first "a"'s variable, which the first object
    // just changed.
    Run("ModVarObjet", {"a", "hp", "OBJ(a[hp])+1", "="});
    // Object 0 has no "hp" yet, which reads as 0, so it becomes 1. Object 2 then reads that 1 and
    // becomes 2, its former 10 being overwritten.
    EXPECT_EQ(Obj(0).variables.valeurs.at(0), 1);
    EXPECT_EQ(Obj(2).variables.valeurs.at(0), 2);
}

// A constant "=" gives each designated object the value: the variable the name already has (the first of it), else
// a new one at the end; a list with fewer values than names gets the missing ones as 0 first.
TEST_F(SceneActions, ModVarObjetSetsAConstantOnEachObject) {
    for (int i = 0; i < 4; ++i)
        Add(i == 3 ? "b" : "a");
    Obj(1).variables.noms = {"hp", "x", "hp"};
    Obj(1).variables.valeurs = {4, 9, 6};
    Obj(2).variables.noms = {"x", "hp"};
    Obj(2).variables.valeurs = {7};
    // Index 3 is the "b" and must be skipped; the repeated 1 changes nothing more, since setting a
    // constant twice gives the same result.
    selection = {0, 3, 1, 2, 1};
    RunLoc("ModVarObjet", {"a", "hp", "3", "="});
    EXPECT_EQ(Obj(0).variables.noms, (std::vector<std::string>{"hp"}));
    EXPECT_EQ(Obj(0).variables.valeurs, (std::vector<float>{3}));
    // Only the first "hp" goes from 4 to 3; the later duplicate keeps its 6.
    EXPECT_EQ(Obj(1).variables.valeurs, (std::vector<float>{3, 9, 6}));
    EXPECT_EQ(Obj(2).variables.noms, (std::vector<std::string>{"x", "hp"}));
    // The list {7} is first padded to {7, 0} to match its two names, then "hp" at index 1 takes 3.
    EXPECT_EQ(Obj(2).variables.valeurs, (std::vector<float>{7, 3}));
    EXPECT_TRUE(Obj(3).variables.noms.empty());
}

TEST_F(SceneActions, ResetTimerCreatesOnceThenRestarts) {
    RunContext run;
    // Timers read the time of the run in force, so the scope must be open before the first
    // ResetTimer. Advance then moves the clock by hand, with no real waiting.
    const RunScope inForce(run);
    GameTime& time = run.time;
    Run("ResetTimer", {"t"});
    ASSERT_EQ(scene.timerNames, (std::vector<std::string>{"t"}));
    time.Advance(2);
    EXPECT_FLOAT_EQ(scene.timers[0].GetElapsedTime(), 2);
    Run("ResetTimer", {"t"});
    EXPECT_EQ(scene.timers.size(), 1u);
    EXPECT_FLOAT_EQ(scene.timers[0].GetElapsedTime(), 0);
    Run("ResetTimer", {"u"});
    EXPECT_EQ(scene.timerNames, (std::vector<std::string>{"t", "u"}));
}

TEST_F(SceneActions, EcrireTexteEvaluatesTextPositionColourAndSize) {
    scene.variables.noms = {"score"};
    scene.variables.valeurs = {4.5};
    struct Case {
        const char* colour;
        Color expected;
    };
    // Fewer than three components give white, and a fourth is ignored. Small overflows wrap modulo
    // 256: 256 gives 0, -1 gives 255, 300 gives 44. 70000 gives 0, not the 112 a plain wrap would,
    // and the error value also gives 0.
    const Case cases[] = {
        {"0;128;255", Color(0, 128, 255)}, {"255;0", Color(255, 255, 255)}, {"256;-1;300", Color(0, 255, 44)},
        {"70000;(;2.9", Color(0, 0, 2)},   {"", Color(255, 255, 255)},      {"1;2;3;4", Color(1, 2, 3)},
    };
    for (const Case& c : cases) {
        scene.texts.clear();
        // The CAL"..." part is computed inside the text: 4.5 * 10 is written as 45, without
        // decimals.
        Run("EcrireTexte", {"Score: CAL\"VAL(score[])*10\" pts", "12.5", "-3", c.colour, "18"});
        ASSERT_EQ(scene.texts.size(), 1u);
        const Text& t = scene.texts[0];
        EXPECT_EQ(t.str, "Score: 45 pts");
        EXPECT_FLOAT_EQ(t.x, 12.5f);
        EXPECT_FLOAT_EQ(t.y, -3);
        EXPECT_FLOAT_EQ(t.size, 18);
        EXPECT_EQ(t.color, c.expected) << c.colour;
    }
}

TEST_F(SceneActions, MouseActionsGoThroughTheWindow) {
    // The odd width pins the rounding: 801 / 2 is 400 in whole pixels.
    CursorWindow offscreen(801, 600);
    window = &offscreen;
    scene.data.sourisX = 5;
    scene.data.sourisY = 7;
    Run("CentreSourisX", {});
    EXPECT_EQ(scene.data.sourisX, 400);
    EXPECT_EQ(offscreen.GetInput().GetMouseX(), 400);
    // Centring one axis takes the other from the scene's mouse data, here 7, not from the window.
    EXPECT_EQ(offscreen.GetInput().GetMouseY(), 7);
    Run("CentreSourisY", {});
    EXPECT_EQ(scene.data.sourisY, 300);
    // Zeroing both shows that CentreSouris writes the two coordinates itself rather than keeping
    // those of the calls above.
    scene.data.sourisX = scene.data.sourisY = 0;
    Run("CentreSouris", {});
    EXPECT_EQ(scene.data.sourisX, 400);
    EXPECT_EQ(scene.data.sourisY, 300);
    EXPECT_EQ(offscreen.GetInput().GetMouseX(), 400);
    EXPECT_EQ(offscreen.GetInput().GetMouseY(), 300);

    Run("CacheSouris", {});
    EXPECT_FALSE(offscreen.cursorVisible);
    Run("MontreSouris", {});
    EXPECT_TRUE(offscreen.cursorVisible);
}

// The scene name is looked up as written, never evaluated.
TEST_F(SceneActions, SceneNamesItsSceneUnevaluated) {
    std::vector<Scene> scenes(3);
    // A decoy: were "1+1" evaluated, it would give "2" and resolve to index 0 instead of -1, the
    // code for no such scene.
    scenes[0].nom = "2";
    scenes[1].nom = "Niveau 1+1";
    scene.events = {evtest::MakeEvent("AND", {}, {evtest::A{"Scene", {"Niveau 1+1"}}, evtest::A{"Scene", {"1+1"}}})};
    const EventProgram& program = testsupport::Compile(scene, &scenes);
    EXPECT_EQ(program.events[0].actions[0].Code(0), 1);
    EXPECT_EQ(program.events[0].actions[1].Code(0), -1);
}

// Game files name actions exactly; each name reaches its action with the parameter count it reads.
TEST(ActionTable, EveryActionNameAndItsParameterCount) {
    const std::pair<const char*, int> names[] = {
        {"MettreX", 2},
        {"MettreY", 2},
        {"Duplicate", 1},
        {"ChangeAnimation", 2},
        {"ChangeDirection", 2},
        {"ChangeSprite", 2},
        {"Rebondir", 2},
        {"Ecarter", 2},
        {"Create", 3},
        {"AddForceXY", 4},
        {"AddForceAL", 4},
        {"AddForceVers", 4},
        {"Delete", 1},
        {"ModVarObjet", 4},
        {"ChangePlan", 2},
        {"FixCamera", 5},
        {"CentreSouris", 0},
        {"CentreSourisX", 0},
        {"CentreSourisY", 0},
        {"CacheSouris", 0},
        {"MontreSouris", 0},
        {"ResetTimer", 1},
        {"Opacity", 3},
        {"Cache", 1},
        {"Montre", 1},
        {"PlaySound", 1},
        {"PlaySoundCanal", 2},
        {"StopSoundCanal", 1},
        {"PauseSoundCanal", 1},
        {"RePlaySoundCanal", 1},
        {"PlayMusic", 1},
        {"PlayMusicCanal", 2},
        {"StopMusicCanal", 1},
        {"PauseMusicCanal", 1},
        {"RePlayMusicCanal", 1},
        {"Scene", 1},
        {"Quit", 0},
        {"ModVarScene", 3},
        {"EcrireTexte", 5},
    };
    size_t total = 0;
    for (const ActionTable& t : AllActionTables())
        total += t.count;
    // The lookups below only prove that the listed names exist; comparing totals also fails when
    // an action is added to a table but not to this list.
    EXPECT_EQ(total, std::size(names));
    for (const auto& [name, count] : names) {
        const ActionEntry* e = FindAction(name);
        ASSERT_NE(e, nullptr) << name;
        EXPECT_EQ(e->parameters, count) << name;
    }
    // Lookup is exact: a different case, a trailing space or an empty name finds no entry.
    EXPECT_EQ(FindAction("mettreX"), nullptr);
    EXPECT_EQ(FindAction("MettreX "), nullptr);
    EXPECT_EQ(FindAction(""), nullptr);
}

} // namespace
