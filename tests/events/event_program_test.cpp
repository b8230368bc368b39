// Compiling events: what each call and each closed-kind parameter compiles to, and the diagnostic the checker
// gets for a text the player reads otherwise than written.
#include <gtest/gtest.h>

#include "events/Chercher.h"
#include "events/EventProgram.h"
#include "events/EventTestSupport.h"
#include "model/Scene.h"
#include "platform/Keys.h"
#include "scene/SceneIG.h"
#include "support/CompiledCalls.h"

namespace {

using evtest::A;
using evtest::C;

// One event compiled alone, with what is expected of its first condition or first action. An
// event-level case, such as a comment or a bad event type, sets slot to 0 and parameter to -1, as
// there is no call to look at.
struct CompileCase {
    const char* what;
    Event event;
    char slot;              // the call whose parameter is looked at: 'c' condition 0, 'a' action 0
    int parameter;          // its parameter, or -1 for the call itself
    // Names that resolve to nothing are expected as -1, and a comparison or an operator as its
    // enum value. The colour text "1;2*3;;" is expected to give 3, and "1;2" to give 2.
    int value;              // the parameter's compiled value (unread for -1)
    // Several diagnostics would be joined by " | ", so an unexpected extra one also fails the
    // comparison.
    std::string diagnostic; // "" for none; else "code parameter text: instead"
};

// GoogleTest finds this by argument-dependent lookup, so it must stay in the namespace of
// CompileCase. Without it a failing case is printed as raw bytes.
void PrintTo(const CompileCase& c, std::ostream* out) {
    *out << c.what;
}

std::vector<CompileCase> Cases() {
    // The codes come from the platform's own lookup, so the cases hold whatever numbers the keys
    // and buttons have.
    const int right = KeyFromName("Right");
    const int middle = MouseButtonFromName("Middle");
    return {
        {"a key name is its code", evtest::MakeEvent("AND", {C{"KeyPressed", {"Right"}}}, {}), 'c', 0, right, ""},
        {"a key name in the wrong case is no key", evtest::MakeEvent("AND", {C{"KeyPressed", {"right"}}}, {}), 'c', 0,
         -1, "unknown-key 0 right: the condition is never true"},
        {"a button name is its code", evtest::MakeEvent("AND", {C{"SourisBouton", {"Middle"}}}, {}), 'c', 0, middle,
         ""},
        {"an unknown button", evtest::MakeEvent("AND", {C{"SourisBouton", {"left"}}}, {}), 'c', 0, -1,
         "unknown-button 0 left: the condition is never true"},
        {"a comparison", evtest::MakeEvent("AND", {C{"PosX", {"a", "1", "<="}}}, {}), 'c', 2,
         static_cast<int>(Comparison::LessEqual), ""},
        {"a comparison written backwards", evtest::MakeEvent("AND", {C{"PosX", {"a", "1", "=<"}}}, {}), 'c', 2,
         static_cast<int>(Comparison::None), "bad-comparison 2 =<: the comparison fails for every object"},
        {"an operator", evtest::MakeEvent("AND", {}, {A{"ModVarScene", {"v", "1", "/"}}}), 'a', 2,
         static_cast<int>(Assignment::Divide), ""},
        {"an operator written as in C", evtest::MakeEvent("AND", {}, {A{"ModVarScene", {"v", "1", "+="}}}), 'a', 2,
         static_cast<int>(Assignment::None), "bad-operator 2 +=: the value is left unchanged; a new variable stays 0"},
        {"a colour is its parts", evtest::MakeEvent("AND", {}, {A{"EcrireTexte", {"t", "0", "0", "1;2*3;;", "9"}}}),
         'a', 3, 3, ""},
        {"a colour of two parts", evtest::MakeEvent("AND", {}, {A{"EcrireTexte", {"t", "0", "0", "1;2", "9"}}}), 'a', 3,
         2, ""},
        {"a scene name is its index", evtest::MakeEvent("AND", {}, {A{"Scene", {"Jeu"}}}), 'a', 0, 1, ""},
        {"a scene name in the wrong case", evtest::MakeEvent("AND", {}, {A{"Scene", {"jeu"}}}), 'a', 0, -1,
         "unknown-scene 0 jeu: the event's later actions and the frame's later events are skipped"},
        {"an unknown condition", evtest::MakeEvent("AND", {C{"PositionX", {"a", "1", "="}}}, {}), 'c', -1, 0,
         "unknown-condition -1 PositionX: the condition is always false"},
        {"an unknown action", evtest::MakeEvent("AND", {}, {A{"Supprimer", {"a"}}}), 'a', -1, 0,
         "unknown-action -1 Supprimer: the action is skipped"},
        {"too few parameters", evtest::MakeEvent("AND", {C{"PosX", {"a", "1"}}}, {}), 'c', -1, 0,
         "parameter-count -1 PosX: the condition is always false"},
        {"parameters beyond those read", evtest::MakeEvent("AND", {}, {A{"Quit", {"now"}}}), 'a', -1, 0,
         "extra-parameters -1 Quit: the others are not read"},
        {"a comment compiles to nothing", evtest::MakeEvent("Commentaire", {C{"KeyPressed", {"right"}}}, {}), 0, -1, 0,
         ""},
        {"an event type of neither kind", evtest::MakeEvent("and", {}, {}), 0, -1, 0,
         "bad-event-type -1 and: the actions run in every frame, whatever the conditions"},
    };
}

class Compile : public ::testing::TestWithParam<CompileCase> {};

TEST_P(Compile, ValueAndDiagnostic) {
    const CompileCase& c = GetParam();
    // "Jeu" sits at index 1 on purpose: a parameter left at 0 can't pass for a resolved scene
    // name.
    std::vector<Scene> scenes(2);
    scenes[0].nom = "Titre";
    scenes[1].nom = "Jeu";
    const std::vector<Event> events = {c.event};
    std::vector<EventDiagnostic> diagnostics;
    const EventProgram program = CompileEvents(events, &scenes, &diagnostics);
    // Even a comment, which compiles to no calls, keeps its entry, so a program index is also the
    // index of the source event. The assertion also guards the access to events[0] below.
    ASSERT_EQ(program.events.size(), 1u);
    const CompiledEvent& e = program.events[0];
    if (c.parameter >= 0) {
        // at() throws if the call was not compiled, which fails the test instead of reading past
        // the end.
        const std::vector<CompiledParam>& params = c.slot == 'c' ? e.conditions.at(0).params : e.actions.at(0).params;
        ASSERT_GT(params.size(), static_cast<size_t>(c.parameter));
        EXPECT_EQ(params[static_cast<size_t>(c.parameter)].value, c.value);
    }
    std::string said;
    for (const EventDiagnostic& d : diagnostics) {
        // Each diagnostic has to point back at its source: event 0, the case's slot, and call
        // index 0, or -1 when the diagnostic is about the event itself.
        EXPECT_EQ(d.event, 0);
        EXPECT_EQ(d.slot, c.slot);
        EXPECT_EQ(d.index, c.slot ? 0 : -1);
        // Rebuilds the case's text: code "unknown-key", parameter 0, text "right" and its
        // consequence give "unknown-key 0 right: the condition is never true".
        said += (said.empty() ? "" : " | ") + std::string(d.code) + " " + std::to_string(d.parameter) + " " + d.text +
                ": " + d.instead;
    }
    EXPECT_EQ(said, c.diagnostic);
}

INSTANTIATE_TEST_SUITE_P(Kinds, Compile, ::testing::ValuesIn(Cases()));

// What each event type and each call compiles to: the engine plays from these.
TEST(CompileEvents, TypesAndCalls) {
    // The first event mixes complete calls with short ones: PosX has two of its three parameters,
    // and the first Scene has no name.
    const std::vector<Event> events = {
        evtest::MakeEvent("OR", {C{"PosX", {"a", "1"}}, C{"Toujours", {}}},
                          {A{"Quit", {}}, A{"Scene", {}}, A{"Scene", {"Titre"}}, A{"Cache", {"a"}}}),
        evtest::MakeEvent("DossierFin", {}, {}), evtest::MakeEvent("?", {}, {})};
    const EventProgram program = CompileEvents(events, nullptr);
    ASSERT_EQ(program.events.size(), 3u);
    const CompiledEvent& e = program.events[0];
    EXPECT_EQ(e.type, EventType::Or);
    // The name PosX is known, so its table entry is found, but the missing parameter keeps the
    // condition from running.
    EXPECT_FALSE(e.conditions[0].runs);
    EXPECT_NE(e.conditions[0].entry, nullptr);
    EXPECT_TRUE(e.conditions[1].runs);
    EXPECT_EQ(e.actions[0].kind, ActionKind::Quit);
    // Too few parameters make a Scene action Skipped; a name that can't be resolved does not, as
    // the next action shows.
    EXPECT_EQ(e.actions[1].kind, ActionKind::Skipped);
    EXPECT_EQ(e.actions[2].kind, ActionKind::Scene);
    EXPECT_EQ(e.actions[2].params[0].value, -1); // no scenes to resolve against
    EXPECT_EQ(e.actions[3].kind, ActionKind::Table);
    // A skipped event still takes its place in the program, so the "?" event stays at index 2.
    EXPECT_EQ(program.events[1].type, EventType::Skipped);
    EXPECT_EQ(program.events[2].type, EventType::Always);
}

// Object names compile to slots of the scene's name index. Through a slot, the names find what a scan of the
// object list finds: after objects are added and removed, for a name no object bore at compile time, after the
// list is replaced by hand (and the index told), and after the scene is moved.
TEST(CompileEvents, ObjectNamesFindTheirObjectsThroughSlots) {
    using V = std::vector<int>;
    SceneIG scene;
    // "b" is there twice, so a slot has to yield several indexes, in list order.
    for (const char* n : {"b", "a", "b"})
        scene.objects.push_back(evtest::MakeObject(n, 0));
    // No object is called "z" yet; its name must get a slot all the same, to be filled later.
    scene.events = {evtest::MakeEvent("AND", {C{"Collision", {"b", "z"}}}, {A{"Delete", {"a"}}})};
    // Compiled only once: every later check reads the same program, so the slots must survive each
    // change to the list.
    testsupport::Compile(scene);

    struct Name {
        char slot;
        int parameter;
        const char* text;
    };
    const Name names[] = {{'c', 0, "b"}, {'c', 1, "z"}, {'a', 0, "a"}};
    // Looks up each name through its compiled slot, checks the result against a scan of the list,
    // and returns the indexes in the order b, z, a. The scene is a parameter so that the moved one
    // can be checked too.
    auto found = [&names](const SceneIG& s) {
        std::vector<V> out;
        for (const Name& n : names) {
            const CompiledEvent& e = s.program->events[0];
            const int slot = n.slot == 'c' ? e.conditions[0].Slot(n.parameter) : e.actions[0].Slot(n.parameter);
            EXPECT_GE(slot, 0) << n.text;
            const V slotted = NamedObjects(&s, slot);
            EXPECT_EQ(slotted, ChercherListObjet(&s.objects, n.text)) << n.text;
            out.push_back(slotted);
        }
        return out;
    };
    EXPECT_EQ(found(scene), (std::vector<V>{{0, 2}, {}, {1}}));

    scene.objects.push_back(evtest::MakeObject("z", 0));
    // The name index does not watch the vector, so it is told after each change and before the
    // next lookup.
    scene.objectNames.Appended(scene.objects);
    EXPECT_EQ(found(scene), (std::vector<V>{{0, 2}, {3}, {1}}));

    scene.objects.erase(scene.objects.begin());
    // The map has one entry per old index, giving the new index or -1 for a removed object. The
    // remaining "b" goes from 2 to 1, "z" from 3 to 2 and "a" from 1 to 0.
    scene.objectNames.Compacted(scene.objects, {-1, 0, 1, 2});
    EXPECT_EQ(found(scene), (std::vector<V>{{1}, {2}, {0}}));

    scene.objects = {evtest::MakeObject("z", 0), evtest::MakeObject("a", 0), evtest::MakeObject("z", 0)};
    // No old index maps to a new one here, so the whole index is out of date. The slot of "b"
    // stays valid and now finds nothing.
    scene.objectNames.Replaced();
    EXPECT_EQ(found(scene), (std::vector<V>{{}, {0, 2}, {1}}));

    // Only the new scene is read from here on; the program and the name index must both have come
    // along with the objects.
    SceneIG moved(std::move(scene));
    EXPECT_EQ(found(moved), (std::vector<V>{{}, {0, 2}, {1}}));
}

} // namespace
