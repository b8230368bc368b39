// The game description classes: defaults, deep copies, and tracing through copies.
#include <gtest/gtest.h>

#include "model/Dossier.h"
#include "model/Game.h"
#include "base/RunContext.h"

namespace {

// Pins down how the game description's value types behave on their own: the values they start
// with, copies that share nothing, lookups by name, edits to image folders, and which
// constructions the tracer counts. The tests build their own data in memory and read no file. Only
// the tracer outlives a test, so the last one compares it with a snapshot taken at its start.
TEST(Model, Defaults) {
    Game game;
    EXPECT_EQ(game.windowW, 800);
    EXPECT_EQ(game.windowH, 600);
    EXPECT_TRUE(game.scenes.empty());

    Scene scene;
    EXPECT_EQ(scene.r, 125);
    EXPECT_EQ(scene.v, 125);
    EXPECT_EQ(scene.b, 125);

    Object o;
    EXPECT_EQ(o.nom, "noname");
    EXPECT_EQ(o.opacity, 255);
    EXPECT_EQ(o.plan, 0);
    EXPECT_EQ(o.anim, 0u);
    EXPECT_EQ(o.direc, 0u);
    EXPECT_EQ(o.sprite, 0u);
    EXPECT_FALSE(o.invisible);
    EXPECT_TRUE(o.animations.empty());
    EXPECT_TRUE(o.forces.empty());

    Event e;
    EXPECT_EQ(e.type, "AND");
    EXPECT_EQ(e.r + e.v + e.b, 3 * 255);
    EXPECT_TRUE(e.conditions.empty());
    EXPECT_TRUE(e.actions.empty());

    Position p;
    EXPECT_EQ(p.nom, "noname");

    Dossier d;
    EXPECT_EQ(d.nom, "Dossier sans nom");

    Animation a(8);
    // Asking for 8 gives 9 entries, one more than the argument, and spritesLoaded must keep the
    // same length as sprites.
    EXPECT_EQ(a.sprites.size(), 9u);
    EXPECT_EQ(a.spritesLoaded, std::vector<bool>(9, false));
    for (const auto& direction : a.sprites)
        EXPECT_EQ(direction.size(), 1u);
    EXPECT_TRUE(a.boucle.empty());
    EXPECT_TRUE(a.tempsEntre.empty());
    EXPECT_TRUE(a.images.empty());
    EXPECT_TRUE(a.typeNormal);
}

TEST(Model, CopiesAreDeep) {
    Scene scene;
    Object o;
    o.nom = "Balle";
    o.variables.noms.push_back("vie");
    o.variables.valeurs.push_back(3);
    scene.objets.push_back(o);
    scene.events.push_back(Event());
    scene.positions.push_back(Position());

    Scene copy = scene;
    // The edits reach a string, a number inside a nested list and an event, so a copy sharing
    // storage at one of these depths would change the original too.
    copy.objets[0].nom = "Mur";
    copy.objets[0].variables.valeurs[0] = 9;
    copy.events[0].type = "OR";
    EXPECT_EQ(scene.objets[0].nom, "Balle");
    EXPECT_EQ(scene.objets[0].variables.valeurs[0], 3);
    EXPECT_EQ(scene.events[0].type, "AND");
    EXPECT_EQ(copy.positions.size(), 1u);
}

TEST(Model, VariableAndSceneLookups) {
    ListVariable vars;
    EXPECT_EQ(vars.ChercherVariable("a"), -1);
    vars.noms = {"a", "b", "a"};
    vars.valeurs = {1, 2, 3};
    // With "a" at 0 and 2 the first index wins, and case matters: "A" is not found.
    EXPECT_EQ(vars.ChercherVariable("a"), 0);
    EXPECT_EQ(vars.ChercherVariable("b"), 1);
    EXPECT_EQ(vars.ChercherVariable("A"), -1);

    std::vector<Scene> scenes(3);
    scenes[0].nom = "Menu";
    scenes[1].nom = "Jeu";
    scenes[2].nom = "Jeu";
    EXPECT_EQ(ChercherScene(scenes, "Jeu"), 1);
    EXPECT_EQ(ChercherScene(scenes, "jeu"), -1);
    // "Jeu" is still found at 2 when index 1 is given, but "Menu" stands only at the index given,
    // so it does not count.
    EXPECT_TRUE(SceneExist(scenes, "Jeu", 1));
    EXPECT_FALSE(SceneExist(scenes, "Menu", 0));
}

// Through its slot a name finds what a scan finds, as the list grows, shrinks or is copied; one list remembers
// several slots at once.
TEST(Model, VariablesFoundThroughSlotsFollowTheList) {
    using Span = std::pair<int, int>;
    // Turned into a std::pair, the result can be compared and printed by the test macros.
    auto find = [](const ListVariable& v, int slot, const std::string& nom) {
        const ListVariable::Span s = v.Find(slot, nom);
        return Span{s.first, s.last};
    };
    ListVariable vars;
    EXPECT_EQ(find(vars, 3, "a"), Span(-1, -1));
    vars.noms = {"b", "a"};
    // Slot 3 was asked while the list was empty, so a remembered absence must not hide the new
    // name.
    EXPECT_EQ(find(vars, 3, "a"), Span(1, 1));
    EXPECT_EQ(find(vars, 0, "b"), Span(0, 0));
    vars.noms.push_back("c");
    vars.noms.push_back("a");
    // The span runs from the first match to the last: "a" is now at 1 and 3.
    EXPECT_EQ(find(vars, 3, "a"), Span(1, 3));
    EXPECT_EQ(find(vars, 1, "c"), Span(2, 2));
    // Back to {"b", "a"}: the indices 3 and 2 found before now lie past the end and must not be
    // returned.
    vars.noms.resize(2);
    EXPECT_EQ(find(vars, 3, "a"), Span(1, 1));
    EXPECT_EQ(find(vars, 1, "c"), Span(-1, -1));
    ListVariable rewritten;
    // Same length as the list it replaces but in another order, so the size alone would not reveal
    // the change.
    rewritten.noms = {"a", "b"};
    vars = rewritten; // an assigned list is read anew
    EXPECT_EQ(find(vars, 3, "a"), Span(0, 0));
    // A negative slot still finds the name.
    EXPECT_EQ(find(vars, -1, "b"), Span(1, 1));

    // A copy remembers nothing: slots may mean other names where it goes.
    ListVariable copy(vars);
    EXPECT_EQ(find(copy, 3, "b"), Span(1, 1));
    copy = vars;
    EXPECT_EQ(find(copy, 3, "zz"), Span(-1, -1));
    copy.noms.push_back("zz");
    EXPECT_EQ(find(copy, 3, "zz"), Span(2, 2));
}

TEST(Model, DossierOperations) {
    std::vector<Dossier> dossiers(2);
    Dossier::Add(&dossiers, 0, "a");
    Dossier::Add(&dossiers, 1, "a");
    Dossier::Add(&dossiers, 1, "b");
    Dossier::Add(&dossiers, 5, "c"); // no such folder: nothing
    // Folder 1 goes from {"a", "b"} to {"a", "c"}.
    Dossier::ReplaceNomImage(&dossiers, "b", "c");
    EXPECT_EQ(dossiers[1].images, (std::vector<std::string>{"a", "c"}));
    // With an index only that folder is touched: folder 1 keeps its own "a".
    Dossier::RemoveImage(&dossiers, 0, "a");
    EXPECT_TRUE(dossiers[0].images.empty());
    EXPECT_EQ(dossiers[1].images.size(), 2u);
    // An index of -1 names no single folder, yet "a" leaves folder 1.
    Dossier::RemoveImage(&dossiers, -1, "a");
    EXPECT_EQ(dossiers[1].images, (std::vector<std::string>{"c"}));
}

TEST(Model, OnlyDefaultConstructedObjectsAreTraced) {
    // The tracer is shared by the whole process and may already hold names, so the counts below
    // are relative to this list.
    const std::vector<std::string> before = RunTracer().Names();
    {
        Game game;
        game.scenes.push_back(Scene()); // the temporary registers and withdraws; the element is a copy
        EXPECT_EQ(RunTracer().Count(), before.size() + 1);
        EXPECT_EQ(RunTracer().Names().back(), "Game");
        {
            Game copy = game;
            Object o;
            Object oc = o;
            // Neither copy nor oc adds to the count, though both are alive here; leaving the block
            // withdraws the two entries that o brought.
            EXPECT_EQ(RunTracer().Count(), before.size() + 3); // Game, Un objet, its Liste de variable
        }
        EXPECT_EQ(RunTracer().Count(), before.size() + 1);
    }
    // Comparing the names, not just their number, also shows that the right entries were
    // withdrawn.
    EXPECT_EQ(RunTracer().Names(), before);
}

} // namespace
