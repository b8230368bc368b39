// The game file writer: what it writes, and that the reader gives back the same game.
#include <gtest/gtest.h>

#include <string>

#include "model/GameFileSupport.h"
#include "support/Process.h"

namespace {

using gamefile_test::Dump;
using gamefile_test::LogCapture;

// A game that uses every field the file carries, with ISO-8859-1 accents and characters XML must escape.
Game FullGame() {
    Game g;
    // The sequences &#x41; and &amp; are literal text here. The writer must escape their
    // ampersands, or they would come back as A and &.
    g.nom = "Jeu d'\xE9t\xE9 <&> \"cit\xE9\" &#x41; &amp;";
    // A conforming XML parser turns a raw tab or newline in an attribute into a space, so these
    // need escaping to survive, as the leading spaces must too.
    g.auteur = "  \xC9lodie\t& Zo\xEB\n";
    g.windowW = 640;
    g.windowH = 480;
    g.nomsImages = {"h\xE9ros", "mur"};
    g.fichiersImages = {"images/h\xE9ros.png", "images/mur.png"};

    Scene s;
    s.nom = "D\xE9part";
    // -20 and 300 lie outside the range of a byte and must come back unchanged, so neither writer
    // nor reader may clamp them.
    s.r = 10;
    s.v = -20;
    s.b = 300;
    // The literal is split because c is a hexadecimal digit: written in one piece, the escape
    // would read as \xE9c and no longer fit a char.
    s.titre = "Titre \xE0 l'\xE9"
              "cran";

    Object o;
    o.nom = "H\xE9ros";
    Animation a(8);
    a.typeNormal = false;
    // images, boucle and tempsEntre are parallel lists, and entry i of each goes into the same
    // Direction element. The second entry has an empty image list, which must still keep its
    // place.
    a.images = {"h\xE9ros;mur", ""};
    a.boucle = {true, false};
    // Both values are exact in binary and in the six decimals the file carries, so they read back
    // without rounding.
    a.tempsEntre = {0.25f, 1.5f};
    o.animations.push_back(a);
    Animation b(8);
    o.animations.push_back(b);
    s.objets.push_back(o);
    // An object left at its defaults, with no animations, must survive as well.
    Object bare;
    s.objets.push_back(bare);

    Position p;
    p.nom = "H\xE9ros";
    // Whole numbers are used because the file drops fractions; ValueFormsAndElementOrder covers
    // that loss.
    p.x = 12;
    p.y = -3;
    p.direction = 2;
    p.animation = 1;
    p.plan = -7;
    s.positions.push_back(p);

    Event e;
    e.type = "OR";
    // The four condition lists run in parallel too. The second condition has an empty parameter
    // list, which keeps the lists the same length.
    e.conditions = {"PosX", "Toujours"};
    e.conditionsLoc = {true, false};
    e.conditionsContraire = {false, true};
    e.conditionsParametres = {{"H\xE9ros", "<", "OBJ(H\xE9ros[X]) + 1"}, {}};
    e.actions = {"MettreX"};
    e.actionsLoc = {true};
    e.actionsParametres = {{"H\xE9ros", "=", "\"texte\" & 'x'"}};
    s.events.push_back(e);
    for (const char* type : {"Commentaire", "Dossier", "DossierFin"}) {
        Event c;
        c.type = type;
        c.r = 1;
        c.v = 2;
        c.b = 3;
        c.com1 = "Premi\xE8re";
        c.com2 = "Seconde\nligne";
        s.events.push_back(c);
    }
    Event empty;
    s.events.push_back(empty);
    g.scenes.push_back(s);

    // This scene has neither objects nor placements, which causes the two "manquent" messages
    // expected when the game is read back.
    Scene other;
    other.nom = "Vide";
    g.scenes.push_back(other);
    return g;
}

bool Save(const Game& g, const std::string& path) {
    OpenSaveGame writer(path, g, false);
    return writer.Save();
}

TEST(GameFileWriter, ReadingBackGivesTheSameGame) {
    const std::string path = MakeTempDir() + "/game.xml";
    const Game original = FullGame();
    ASSERT_TRUE(Save(original, path));
    const std::string file = ReadWholeFile(path);
    // rfind with position 0 can only match at the very start, so this tests that the file begins
    // with the declaration.
    EXPECT_EQ(file.rfind("<?xml version=\"1.0\" encoding=\"ISO-8859-1\" ?>", 0), 0u);
    EXPECT_NE(file.find("D\xE9part"), std::string::npos); // accents are written as their bytes

    LogCapture capture;
    OpenSaveGame reader(path, Game(), false);
    const Game read = reader.Open();
    EXPECT_EQ(Dump(read), Dump(original));
    // No version message; the scene without objects and placements says so.
    EXPECT_EQ(capture.Text(), "\nOuverture : Héros est en12.000000;-3.000000" // the log is UTF-8
                              "Chargement : Les objets de la scène manquent.\n"
                              "Chargement : Les positions initiales des objets de la scène manquent.\n");
}

TEST(GameFileWriter, ValueFormsAndElementOrder) {
    Game g;
    g.nom = "n";
    g.auteur = "a";
    g.nomsImages = {"i"};
    g.fichiersImages = {"i.png"};
    Scene s;
    s.nom = "s";
    s.titre = "t";
    Object o;
    o.nom = "o";
    Animation a(8);
    a.images = {"i"};
    a.boucle = {true};
    a.tempsEntre = {0.25f};
    o.animations.push_back(a);
    s.objets.push_back(o);
    Position p;
    p.nom = "o";
    // The fraction is cut off toward zero: 12.75 is written as 12, where rounding would give 13,
    // and -3.5 as -3, where rounding down would give -4.
    p.x = 12.75f;
    p.y = -3.5f;
    s.positions.push_back(p);
    Event e;
    e.conditions = {"c"};
    e.conditionsLoc = {false};
    e.conditionsContraire = {true};
    e.conditionsParametres = {{"1"}};
    s.events.push_back(e);
    g.scenes.push_back(s);

    const std::string path = MakeTempDir() + "/game.xml";
    ASSERT_TRUE(Save(g, path));
    // The whole file is compared, so indentation, element order and attribute order all count.
    // Values not set above show the defaults: 800 by 600, 125 and AND. Numbers held as floats get
    // six decimals, while window sizes and placements are written as integers. The event has no
    // actions, yet its Actions element is still written.
    EXPECT_EQ(ReadWholeFile(path), R"(<?xml version="1.0" encoding="ISO-8859-1" ?>
<Game>
    <LVVersion Major="1" Minor="0" Build="822" Revision="4066" />
    <Info>
        <Nom value="n" />
        <Auteur value="a" />
        <WindowW value="800" />
        <WindowH value="600" />
    </Info>
    <Images>
        <Image nom="i" fichier="i.png" />
    </Images>
    <Scenes>
        <Scene nom="s" r="125.000000" v="125.000000" b="125.000000" titre="t">
            <Objets>
                <Objet nom="o">
                    <Animations>
                        <Animation typeNormal="true">
                            <Direction Images="i" boucle="true" tempsEntre="0.250000" />
                        </Animation>
                    </Animations>
                </Objet>
            </Objets>
            <Positions>
                <Objet nom="o" x="12" y="-3" direction="0" animation="0" plan="0" />
            </Positions>
            <Events>
                <Event>
                    <Type value="AND" />
                    <Conditions>
                        <Condition>
                            <Type value="c" loc="false" Contraire="true" />
                            <Parametre value="1" />
                        </Condition>
                    </Conditions>
                    <Actions />
                </Event>
            </Events>
        </Scene>
    </Scenes>
</Game>
)");
    LogCapture capture;
    OpenSaveGame reader(path, Game(), false);
    const Game read = reader.Open();
    EXPECT_EQ(read.scenes.at(0).positions.at(0).x, 12.0f);
    EXPECT_EQ(read.scenes.at(0).positions.at(0).y, -3.0f);
    EXPECT_EQ(capture.Text(), "\nOuverture : o est en12.000000;-3.000000"); // an empty Actions reads silently
}

TEST(GameFileWriter, UnequalListsDoNotBreakTheWriter) {
    Game g;
    // The names decide how many elements are written. At index 1 there is no matching file name,
    // so the fichier attribute is left out and nothing is read past the end of the shorter list.
    g.nomsImages = {"a", "b"};
    g.fichiersImages = {"a.png"};
    Scene s;
    Object o;
    Animation a(8);
    a.images = {"x", "y"};
    a.boucle = {true};
    a.tempsEntre = {};
    o.animations.push_back(a);
    s.objets.push_back(o);
    g.scenes.push_back(s);
    const std::string path = MakeTempDir() + "/game.xml";
    ASSERT_TRUE(Save(g, path));
    const std::string file = ReadWholeFile(path);
    EXPECT_NE(file.find("<Image nom=\"b\" />"), std::string::npos);
    // "y" has no entry in boucle or tempsEntre, so its element carries only the Images attribute.
    EXPECT_NE(file.find("<Direction Images=\"y\" />"), std::string::npos);
}

TEST(GameFileWriter, FailureIsReportedAndReturnsFalse) {
    const std::string message = "Chargement, erreur : Impossible d'enregistrer le fichier. Vérifiez que le disque "
                                "comporte assez d'espace disque, ou qu'il n'est pas protégé en écriture\n";
    // A directory that does not exist, and a full disk (seen only when the file is closed).
    for (const std::string& path : {MakeTempDir() + "/absent/game.xml", std::string("/dev/full")}) {
        // Adds the path to any failure message, which tells the two cases apart.
        SCOPED_TRACE(path);
        // A new capture for each path, so the text compared belongs to a single attempt.
        LogCapture capture;
        // The first path cannot be opened. /dev/full opens normally and refuses the data, so a
        // successful open must not count as a successful save.
        EXPECT_FALSE(Save(FullGame(), path));
        EXPECT_EQ(capture.Text(), message);
    }
}

} // namespace
