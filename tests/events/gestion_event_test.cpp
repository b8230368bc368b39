// One frame of event evaluation: event types, every condition evaluated, the actions that end the frame, the
// event index, the first-frame flag, and instructions with too few parameters.
#include <gtest/gtest.h>

#include <random>
#include <sstream>

#include "events/AppelEvent.h"
#include "events/EventProgram.h"
#include "events/EventTables.h"
#include "events/EventTestSupport.h"
#include "model/Game.h"
#include "platform/Input.h"
#include "platform/View.h"
#include "platform/Window.h"
#include "base/Log.h"
#include "base/Random.h"
#include "base/RunContext.h"
#include "scene/SceneIG.h"
#include "support/CompiledCalls.h"

using evtest::A;
using evtest::C;
using evtest::MakeEvent;

namespace {

// An action that leaves a trace: the scene variable `name` becomes 1.
A Mark(const std::string& name) {
    return A{"ModVarScene", {name, "1", "="}};
}

// Conditions with a known value on the scene below (object "a" at x = 10).
const C kTrue{"PosX", {"a", "10", "="}};
const C kFalse{"PosX", {"a", "11", "="}};

// A window that does nothing: the frame's events never draw.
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
    float GetFrameTime() const override { return 1.0f / 60; }
    void ShowMouseCursor(bool) override {}
    void SetCursorPosition(int, int) override {}

private:
    InputState input_;
};

struct Frame {
    SceneIG scene;
    Game game;
    InputState input;
    View view;
    NullWindow window;
    float correction = 0;

    explicit Frame(std::vector<Event> events) {
        scene.events = std::move(events);
        scene.objects.push_back(evtest::MakeObject("a", 10));
        scene.objects.push_back(evtest::MakeObject("b", 20));
        for (const char* n : {"menu", "jeu", "jeu"}) {
            Scene s;
            s.nom = n;
            game.scenes.push_back(s);
        }
    }
    // The frame's result as a number: -1 the frame goes on, -2 the game ends, or the index of the scene to load.
    int Run(bool firstFrame = false) {
        const EventsResult r = GestionEvent(&scene, input, view, window, firstFrame, correction, &game, CurrentRun());
        switch (r.next) {
        case EventsResult::Next::Frame:
            EXPECT_EQ(r.scene, -1);
            return -1;
        case EventsResult::Next::Quit:
            return -2;
        case EventsResult::Next::Scene:
            EXPECT_GE(r.scene, 0);
            return r.scene;
        }
        return -3;
    }
    bool Marked(const std::string& name) const { return scene.variables.ChercherVariable(name) != -1; }
};

struct EvaluationCase {
    const char* what;
    std::vector<Event> events;
    bool firstFrame;
    int result;
    std::vector<std::string> marked;
    std::vector<std::string> unmarked;
};

// A case shows as its description in test listings, not as the bytes of the structure.
void PrintTo(const EvaluationCase& c, std::ostream* out) {
    *out << c.what;
}

class EvaluationRules : public ::testing::TestWithParam<EvaluationCase> {};

TEST_P(EvaluationRules, RunsTheRightActions) {
    const EvaluationCase& c = GetParam();
    Frame f(c.events);
    EXPECT_EQ(f.Run(c.firstFrame), c.result);
    for (const std::string& m : c.marked)
        EXPECT_TRUE(f.Marked(m)) << m;
    for (const std::string& m : c.unmarked)
        EXPECT_FALSE(f.Marked(m)) << m;
}

INSTANTIATE_TEST_SUITE_P(
    GestionEvent, EvaluationRules,
    ::testing::Values(
        EvaluationCase{"AND without conditions runs", {MakeEvent("AND", {}, {Mark("r")})}, false, -1, {"r"}, {}},
        EvaluationCase{"OR without conditions never runs", {MakeEvent("OR", {}, {Mark("r")})}, false, -1, {}, {"r"}},
        EvaluationCase{"AND needs every condition",
                       {MakeEvent("AND", {kTrue, kFalse}, {Mark("r")}), MakeEvent("AND", {kTrue, kTrue}, {Mark("s")})},
                       false,
                       -1,
                       {"s"},
                       {"r"}},
        EvaluationCase{"OR needs one condition",
                       {MakeEvent("OR", {kFalse, kTrue}, {Mark("r")}), MakeEvent("OR", {kFalse, kFalse}, {Mark("s")})},
                       false,
                       -1,
                       {"r"},
                       {"s"}},
        EvaluationCase{"any other type runs whatever its conditions",
                       {MakeEvent("", {kFalse}, {Mark("r")}), MakeEvent("and", {kFalse}, {Mark("s")})},
                       false,
                       -1,
                       {"r", "s"},
                       {}},
        EvaluationCase{"unknown condition blocks AND, leaves OR to the others",
                       {MakeEvent("AND", {kTrue, C{"posx", {"a", "10", "="}}}, {Mark("r")}),
                        MakeEvent("OR", {C{"Inconnue", {}}, kTrue}, {Mark("s")})},
                       false,
                       -1,
                       {"s"},
                       {"r"}},
        EvaluationCase{"unknown actions are ignored",
                       {MakeEvent("AND", {}, {A{"Inconnue", {"x"}}, A{"quit", {}}, Mark("r")})},
                       false,
                       -1,
                       {"r"},
                       {}},
        EvaluationCase{"comments and folders are skipped, the events between folders are not",
                       {MakeEvent("Commentaire", {}, {Mark("c")}), MakeEvent("Dossier", {}, {Mark("d")}),
                        MakeEvent("AND", {}, {Mark("r")}), MakeEvent("DossierFin", {}, {Mark("f")})},
                       false,
                       -1,
                       {"r"},
                       {"c", "d", "f"}},
        // The third event reads its own parameters only when it is called with index 2.
        EvaluationCase{
            "the event index counts comments",
            {MakeEvent("Commentaire", {}, {}), MakeEvent("Dossier", {}, {}), MakeEvent("AND", {kTrue}, {Mark("r")})},
            false,
            -1,
            {"r"},
            {}},
        EvaluationCase{"Quit stops the event and the frame",
                       {MakeEvent("AND", {}, {Mark("r"), A{"Quit", {}}, Mark("s")}), MakeEvent("AND", {}, {Mark("t")})},
                       false,
                       -2,
                       {"r"},
                       {"s", "t"}},
        EvaluationCase{"Scene returns the first scene of the name",
                       {MakeEvent("AND", {}, {Mark("r"), A{"Scene", {"jeu"}}, Mark("s")})},
                       false,
                       1,
                       {"r"},
                       {"s"}},
        EvaluationCase{"Scene naming no scene ends the frame's evaluation",
                       {MakeEvent("AND", {}, {A{"Scene", {"Jeu"}}, Mark("s")}), MakeEvent("AND", {}, {Mark("t")})},
                       false,
                       -1,
                       {},
                       {"s", "t"}},
        EvaluationCase{"DepartScene is the first-frame flag",
                       {MakeEvent("AND", {C{"DepartScene", {}}}, {Mark("r")})},
                       true,
                       -1,
                       {"r"},
                       {}},
        EvaluationCase{"DepartScene is false after the first frame",
                       {MakeEvent("AND", {C{"DepartScene", {}}}, {Mark("r")})},
                       false,
                       -1,
                       {},
                       {"r"}},
        EvaluationCase{"Toujours, DepartScene and Egal ignore the negation flag",
                       {MakeEvent("AND",
                                  {C{"Toujours", {}, false, true}, C{"DepartScene", {}, false, true},
                                   C{"Egal", {"2+3", "5"}, false, true}},
                                  {Mark("r")})},
                       true,
                       -1,
                       {"r"},
                       {}},
        EvaluationCase{"too few parameters: the condition is false, the action skipped",
                       {MakeEvent("AND", {C{"PosX", {"a", "10"}, false, true}}, {Mark("r")}),
                        MakeEvent("OR", {C{"Egal", {"1"}, false, true}, kTrue}, {Mark("s")}),
                        MakeEvent("AND", {}, {A{"ModVarScene", {"t", "1"}}, A{"Scene", {}}, Mark("u")})},
                       false,
                       -1,
                       {"s", "u"},
                       {"r", "t"}}),
    [](const ::testing::TestParamInfo<EvaluationCase>& info) { return "case" + std::to_string(info.index); });

// Conditions after the result is settled are still evaluated: in an OR event the second condition narrows
// the selection the actions visit.
TEST(GestionEvent, EveryConditionReshapesTheSelection) {
    Frame f({MakeEvent("OR", {C{"PosX", {"a", "0", ">"}}, C{"PosX", {"a", "20", ">"}, true}},
                       {A{"MettreX", {"a", "77"}, true}})});
    f.scene.objects.push_back(evtest::MakeObject("a", 30));
    f.Run();
    EXPECT_EQ(f.scene.objects[0].x, 10);
    EXPECT_EQ(f.scene.objects[2].x, 77);
}

// In an AND event a false first condition does not stop the second from running: its random draw is made.
TEST(GestionEvent, ConditionsAfterAFalseOneAreEvaluated) {
    Frame f({MakeEvent("AND", {kFalse, C{"Egal", {"VAL(random[1000000])", "-1"}}}, {Mark("r")})});
    SeedRng(7);
    f.Run();
    const auto afterFrame = Rng()();
    SeedRng(7);
    std::uniform_int_distribution<int>(0, 1000000)(Rng());
    EXPECT_EQ(afterFrame, Rng()());
    EXPECT_FALSE(f.Marked("r"));
}

TEST(GestionEvent, EachEventStartsWithAnEmptySelection) {
    // A local condition as an event's first condition has no candidates, negated or not.
    Frame f({MakeEvent("AND", {kTrue}, {}), MakeEvent("AND", {C{"PosX", {"a", "10", "=", ""}, true}}, {Mark("r")}),
             MakeEvent("AND", {C{"PosX", {"a", "10", "="}, true, true}}, {Mark("s")})});
    f.Run();
    EXPECT_FALSE(f.Marked("r"));
    EXPECT_FALSE(f.Marked("s"));
}

TEST(CheckEventParameters, LogsEachShortInstructionOnce) {
    std::ostringstream log;
    SetLogStream(&log);
    CheckEventParameters("Niveau 1", {MakeEvent("Commentaire", {C{"PosX", {}}}, {}),
                                      MakeEvent("AND", {C{"PosX", {"a", "1"}}, C{"Toujours", {}}, C{"Inconnue", {}}},
                                                {A{"Scene", {}}, A{"Quit", {}}, A{"ModVarScene", {"v", "1", "="}}})});
    SetLogStream(nullptr);
    EXPECT_EQ(log.str(), "Chargement : Scène \"Niveau 1\", événement 1 : la condition \"PosX\" attend 3 "
                         "paramètre(s), elle en a 2 ; elle sera toujours fausse.\n"
                         "Chargement : Scène \"Niveau 1\", événement 1 : l'action \"Scene\" attend 1 paramètre(s), "
                         "elle en a 0 ; elle sera ignorée.\n");
}

// The engine compiles a scene never compiled, then plays the program it holds: events replaced or edited are played
// once compiled.
TEST(GestionEvent, PlaysTheCompiledEvents) {
    Frame f({MakeEvent("AND", {}, {Mark("r")})});
    f.Run();
    EXPECT_TRUE(f.Marked("r"));
    f.scene.events = {MakeEvent("AND", {kFalse}, {Mark("s")}), MakeEvent("AND", {}, {A{"Scene", {"jeu"}}})};
    EXPECT_EQ(f.Run(), -1);
    testsupport::Compile(f.scene, &f.game.scenes);
    EXPECT_EQ(f.Run(), 1);
    EXPECT_FALSE(f.Marked("s"));
    f.scene.events[1].actionsParametres[0][0] = "menu";
    testsupport::Compile(f.scene, &f.game.scenes);
    EXPECT_EQ(f.Run(), 0);
}

// Timers, scene variables and object variables are created by the game as it plays, after the events naming them
// were compiled: the events see each from the frame after it was created, and never before.
TEST(GestionEvent, SeesTimersAndVariablesCreatedLater) {
    Frame f({MakeEvent("AND", {C{"VarScene", {"n", "2", "="}}}, {A{"ModVarScene", {"hits", "1", "+"}}}),
             MakeEvent("AND", {C{"VarSceneDef", {"", "n"}}}, {A{"ModVarScene", {"defined", "1", "+"}}}),
             MakeEvent("AND", {}, {A{"ModVarScene", {"n", "1", "+"}}}),
             MakeEvent("AND", {C{"VarObjet", {"a", "k", "2", "="}}}, {A{"ModVarScene", {"objectHits", "1", "+"}}}),
             MakeEvent("AND", {C{"VarObjetDef", {"a", "k"}}}, {A{"ModVarScene", {"objectDefined", "1", "+"}}}),
             MakeEvent("AND", {}, {A{"ModVarObjet", {"a", "k", "1", "+"}}}),
             // A timer never started holds, negated or not; once started, 0 s have elapsed at once.
             MakeEvent("AND", {C{"Timer", {"0", "t"}, false, true}}, {A{"ModVarScene", {"unstarted", "1", "+"}}}),
             MakeEvent("AND", {}, {A{"ResetTimer", {"t"}}})});
    for (int frame = 0; frame < 3; ++frame)
        f.Run();
    auto value = [&f](const std::string& name) {
        const int i = f.scene.variables.ChercherVariable(name);
        return i < 0 ? -1.f : f.scene.variables.valeurs[static_cast<size_t>(i)];
    };
    EXPECT_EQ(value("n"), 3);
    EXPECT_EQ(value("hits"), 1);
    EXPECT_EQ(value("defined"), 2);
    EXPECT_EQ(value("objectHits"), 1);
    EXPECT_EQ(value("objectDefined"), 2);
    EXPECT_EQ(value("unstarted"), 1);
    EXPECT_EQ(f.scene.timerNames, std::vector<std::string>{"t"});
}

} // namespace
