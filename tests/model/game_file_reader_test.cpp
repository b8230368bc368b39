// The game file reader: small documents against the exact log they produce and the game they give.
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <random>
#include <string>
#include <unistd.h>

#include <tinyxml.h>

#include "model/GameFileSupport.h"
#include "model/XmlNesting.h"
#include "support/Process.h"

namespace {

using gamefile_test::Dump;
using gamefile_test::ReadText;
using gamefile_test::Texts;

// Feeds small XML documents to the game file reader and compares the complete log, the list of
// lenient reads and the resulting Game with exact expectations. The document builders wrap a
// fragment in surroundings that are otherwise complete, so that a case logs only what its own
// fragment causes, and two small helpers build the matching log lines. A table of such cases is
// run by one test, each case from a fresh copy of the same starting game. Separate tests cover
// text that does not parse, renamed elements, reading from a file and the nesting limit. Message
// wording and order are part of the expectations, so a change to either in the reader has to be
// repeated here.
std::string L(const std::string& message) {
    return "Chargement : " + message + "\n";
}
// Used where the document is refused as a whole; this one line is then the entire log. The
// description is either TinyXML's own error text or a sentence of the reader.
std::string Failure(const std::string& description) {
    return "Chargement, erreur : Erreur lors du chargement : " + description + "\n";
}

// Expected when Major is above 1. L puts its prefix before the first line only, so the log holds
// three lines for this one message, which Messages joins again.
const std::string kNewer = "La version de l'éditeur utilisé pour créer ce jeu semble être une nouvelle version.\n"
                           "Le jeu peut donc ne pas s'ouvrir, ou des données peuvent manquer.\n"
                           "Vous devriez vérifier si une nouvelle version de Ludovant est disponible.";
// Expected when Major is not above 1 but another part is too high. It differs from the text above
// in a single word. The case with Major 0 and Build 900 also expects it, so a high build counts
// even under a lower major number.
const std::string kHigher = "La version de l'éditeur utilisé pour créer ce jeu semble être supérieure.\n"
                            "Le jeu peut donc ne pas s'ouvrir, ou des données peuvent manquer.\n"
                            "Vous devriez vérifier si une nouvelle version de Ludovant est disponible.";

// The highest version that is read without a message: Build 823 or Revision 4067 in its place
// already logs kHigher.
const std::string kVersion = R"(<LVVersion Major="1" Minor="0" Build="822" Revision="4066"/>)";
// Has all four pieces with usable values, so it adds nothing to the log of a case that includes
// it.
const std::string kInfo =
    R"(<Info><Nom value="N"/><Auteur value="A"/><WindowW value="640"/><WindowH value="480"/></Info>)";

// The version must stay the first child, because the reader finds it by position and not by name.
// Images and Scenes are not added here: a body without them causes messages of its own.
std::string Doc(const std::string& body, const std::string& version = kVersion) {
    return "<Game>" + version + body + "</Game>";
}
// The default attributes are the five a scene is expected to have; passing an empty string gives
// one message for each. The inner text should hold Objets and Positions, whose absence is logged,
// while a missing Events is silent.
std::string SceneDoc(const std::string& inner,
                     const std::string& attributes = R"(nom="S" r="1" v="2" b="3" titre="T")") {
    return Doc(kInfo + "<Images/><Scenes><Scene " + attributes + ">" + inner + "</Scene></Scenes>");
}
// The scene is named S by the default attributes, and that name appears in the messages that
// locate an event, so both have to change together.
std::string EventDoc(const std::string& events) {
    return SceneDoc("<Objets/><Positions/><Events>" + events + "</Events>");
}
// The element name can be replaced, which lets a case show that a version called "Autre" is still
// read as the version.
std::string VersionDoc(const std::string& attributes, const std::string& name = "LVVersion") {
    return Doc(kInfo + "<Images/><Scenes/>", "<" + name + " " + attributes + "/>");
}

// The game every case starts from: its name, author and window size survive what the document lacks, and its
// image and scene lists are always replaced.
Game StartGame() {
    Game g;
    g.nom = "Départ";
    g.auteur = "Moi";
    // The size differs from the values in the documents, so a check can tell a kept number from
    // one that was read: 700 after a document without a height means it was kept.
    g.windowW = 1234;
    g.windowH = 700;
    g.nomsImages = {"vieille"};
    g.fichiersImages = {"vieille.png"};
    // One scene with default contents, so that a reader which failed to replace the list would be
    // caught by the cases that expect no scene.
    g.scenes.emplace_back();
    return g;
}

struct Case {
    // Shown by SCOPED_TRACE when an expectation fails, since all cases run inside one test.
    const char* name;
    std::string xml;
    // The whole log, compared for equality; an empty string therefore demands that nothing is
    // logged.
    std::string log;
    // May be null, in which case only the log and the lenient reads are checked. A failed ASSERT
    // in such a function leaves that function only, and the table goes on.
    std::function<void(const Game&)> check;
};

// Returns the first event of the first scene without checking that there are no others. With at(),
// a missing scene or event throws and fails the test instead of reading past the end. The
// reference is valid as long as the game is.
const Event& OnlyEvent(const Game& g) {
    return g.scenes.at(0).events.at(0);
}

// Each expected log lists the messages in the order the reader emits them, not grouped by kind.
// The position of an event or condition in its messages counts from 0.
std::vector<Case> Cases() {
    return {
        // Version.
        {"version 1.0.822.4066", VersionDoc(R"(Major="1" Minor="0" Build="822" Revision="4066")"), "", nullptr},
        {"build 823", VersionDoc(R"(Major="1" Minor="0" Build="823" Revision="4066")"), L(kHigher), nullptr},
        {"minor 1", VersionDoc(R"(Major="1" Minor="1" Build="0" Revision="0")"), L(kHigher), nullptr},
        {"revision 4067", VersionDoc(R"(Major="1" Minor="0" Build="822" Revision="4067")"), L(kHigher), nullptr},
        {"major 2", VersionDoc(R"(Major="2" Minor="0" Build="0" Revision="0")"), L(kNewer), nullptr},
        {"major 0 build 900", VersionDoc(R"(Major="0" Build="900")"), L(kHigher), nullptr},
        {"version found by position", VersionDoc(R"(Major="2")", "Autre"), L(kNewer), nullptr},
        {"version without attributes", VersionDoc(""), "", nullptr},

        // Info.
        {"info pieces missing", Doc(R"(<Info><WindowW value="12.9px"/></Info><Images/><Scenes/>)"),
         L("Les informations concernant le nom manquent.") + L("Les informations concernant l'auteur manquent.") +
             L("Les informations concernant la hauteur manquent."),
         [](const Game& g) {
             EXPECT_EQ(g.nom, "Départ");
             EXPECT_EQ(g.auteur, "Moi");
             // Reading stops at the first character that cannot belong to an integer, so "12.9px"
             // gives 12, with no rounding and no message.
             EXPECT_EQ(g.windowW, 12);
             EXPECT_EQ(g.windowH, 700);
         }},
        {"info without width",
         Doc(R"(<Info><Nom value="n"/><Auteur value="a"/><WindowH value="x"/></Info><Images/><Scenes/>)"),
         L("Les informations concernant la largeur manquent."),
         [](const Game& g) {
             EXPECT_EQ(g.nom, "n");
             // WindowW is absent, so the starting width stays and the absence is logged.
             EXPECT_EQ(g.windowW, 1234);
             EXPECT_EQ(g.windowH, 700); // not a number: kept
         }},
        {"no Info", Doc("<Images/><Scenes/>"),
         L("L'élément Info manque : le nom, l'auteur et la taille de la fenêtre du jeu gardent leurs valeurs par "
           "défaut."),
         [](const Game& g) { EXPECT_EQ(g.nom, "Départ"); }},
        {"Nom and Auteur without value",
         Doc(R"(<Info><Nom/><Auteur/><WindowW value="1"/><WindowH value="2"/></Info><Images/><Scenes/>)"),
         L("L'attribut value de l'élément Nom manque : le nom du jeu n'est pas lu.") +
             L("L'attribut value de l'élément Auteur manque : l'auteur du jeu n'est pas lu."),
         [](const Game& g) {
             // An element that is present but has no value attribute is logged and leaves the
             // field alone, just as a missing element does, though with a different message.
             EXPECT_EQ(g.nom, "Départ");
             EXPECT_EQ(g.auteur, "Moi");
         }},

        // Images.
        {"no Images", Doc(kInfo + "<Scenes/>"), L("Les informations concernant les images manquent"),
         [](const Game& g) {
             // The starting game has one entry in each list, so this shows that both are emptied
             // even when the document has no Images element.
             EXPECT_TRUE(g.nomsImages.empty());
             EXPECT_TRUE(g.fichiersImages.empty());
         }},
        {"images fill two lists independently",
         Doc(kInfo +
             R"(<Images><Image fichier="a.png"/><Image nom="b" fichier="b.png"/><X nom="c"/></Images><Scenes/>)"),
         L("Les informations concernant le nom de l'image manquent.") +
             L("Les informations concernant le fichier de l'image manquent."),
         [](const Game& g) {
             // A missing attribute adds nothing to its list, so the two lists can fall out of
             // step: here name 0 is "b" while file 0 is "a.png". The element X is read like an
             // Image.
             EXPECT_EQ(Texts(g.nomsImages), "[<b><c>]");
             EXPECT_EQ(Texts(g.fichiersImages), "[<a.png><b.png>]");
         }},

        // Scenes.
        {"no Scenes", Doc(kInfo + "<Images/>"), L("Les informations concernant les scenes manquent"),
         [](const Game& g) { EXPECT_TRUE(g.scenes.empty()); }},
        {"scene attributes missing", SceneDoc("<Objets/><Positions/>", ""),
         L("Les informations concernant le nom de la scene manquent.") +
             L("Les informations concernant la couleur de fond de la scene manquent.") +
             L("Les informations concernant la couleur de fond de la scene manquent.") +
             L("Les informations concernant la couleur de fond de la scene manquent.") +
             L("Les informations concernant le titre de la fenêtre de la scene manquent."),
         [](const Game& g) {
             ASSERT_EQ(g.scenes.size(), 1u);
             // 375 is 3 * 125: each colour part keeps its default of 125 when its attribute is
             // missing.
             EXPECT_EQ(g.scenes[0].r + g.scenes[0].v + g.scenes[0].b, 375);
         }},
        {"scene colour as %d reads it",
         SceneDoc("<Objets/><Positions/>", R"(nom="" r="7.000000" v="abc" b=" -3" titre="")"), "",
         [](const Game& g) {
             // The decimals of "7.000000" are ignored. No message is expected in this case,
             // because the attributes are all present, even those that are empty or not numbers.
             EXPECT_EQ(g.scenes[0].r, 7);
             // "abc" holds no number, so the default of 125 stays, and silently.
             EXPECT_EQ(g.scenes[0].v, 125);
             // Leading blanks are skipped and a sign is accepted; the value is not forced into the
             // range 0 to 255.
             EXPECT_EQ(g.scenes[0].b, -3);
         }},

        // Objects and animations.
        {"no Objets", SceneDoc("<Positions/>"), L("Les objets de la scène manquent."), nullptr},
        {"object without name or animations", SceneDoc("<Objets><O/></Objets><Positions/>"),
         L("Les informations concernant le nom de de l'objet manquent.") +
             L("Les informations concernant les animations de l'objet manquent."),
         [](const Game& g) {
             ASSERT_EQ(g.scenes[0].objets.size(), 1u);
             // A missing name is logged and the object is still added, under its default name.
             // Positions behave differently and keep an empty name.
             EXPECT_EQ(g.scenes[0].objets[0].nom, "noname");
             EXPECT_TRUE(g.scenes[0].objets[0].animations.empty());
         }},
        {"animations and directions",
         SceneDoc(R"(<Objets><O nom="x"><Animations><A><D/></A><A typeNormal="False">)"
                  R"(<D Images="a;b" tempsEntre="0.25" boucle="TRUE"/><D Images="c" tempsEntre="abc" boucle="true"/>)"
                  R"(</A><A typeNormal="false"/></Animations></O></Objets><Positions/>)"),
         L("Les informations sur le type des directions manquent") +
             L("Les informations l'image de la direction manquent") +
             L("Les informations le \"temps entre\" de la direction manquent") +
             L("Les informations sur le bouclage de la direction manquent"),
         [](const Game& g) {
             const std::vector<Animation>& a = g.scenes[0].objets.at(0).animations;
             // All three A elements become animations, including the last one, which has no
             // direction at all. The four expected messages come from the first alone.
             ASSERT_EQ(a.size(), 3u);
             EXPECT_TRUE(a[0].typeNormal);
             EXPECT_TRUE(a[0].images.empty());
             // A direction without tempsEntre still adds a 0, while a missing Images or boucle
             // adds nothing. After the first animation the three lists therefore have lengths 0, 1
             // and 0, and an index into one need not fit the others.
             EXPECT_EQ(a[0].tempsEntre, std::vector<float>{0});
             EXPECT_TRUE(a[0].boucle.empty());
             EXPECT_TRUE(a[1].typeNormal); // only "false" is false
             // The semicolon does not separate anything here: "a;b" is kept as one text, and each
             // direction adds one entry.
             EXPECT_EQ(Texts(a[1].images), "[<a;b><c>]");
             // The text "abc" is present but not a number, so it gives 0 without a message. 0.25
             // is exact in binary, which makes the comparison for equality sound.
             EXPECT_EQ(a[1].tempsEntre, (std::vector<float>{0.25f, 0}));
             EXPECT_EQ(a[1].boucle, (std::vector<bool>{false, true})); // only "true" is true
             EXPECT_FALSE(a[2].typeNormal);
             for (const Animation& anim : a) {
                 // Nine sprites and nine flags are expected whatever the number of directions,
                 // which is 1, 2 and 0 in these three animations.
                 EXPECT_EQ(anim.sprites.size(), 9u);
                 EXPECT_EQ(anim.spritesLoaded, std::vector<bool>(9, false));
             }
         }},

        // Positions.
        {"no Positions", SceneDoc("<Objets/>"), L("Les positions initiales des objets de la scène manquent."), nullptr},
        {"positions and their trace",
         SceneDoc(
             R"(<Objets/><Positions><P/><Objet nom="héros" x="12.5" y="-3" direction="2" animation="1" plan="-4"/>)"
             R"(</Positions>)"),
         L("Les informations concernant la position X d'un objet manquent.") +
             L("Les informations concernant la position Y d'un objet manquent.") +
             L("Les informations concernant la direction d'un objet manquent.") +
             L("Les informations concernant l'animation initiale d'un objet manquent.") +
             L("Les informations concernant le plan d'un objet manquent.") +
             L("Les informations concernant le nom d'un objet manquent.") +
             "\nOuverture :  est en0.000000;0.000000\nOuverture : héros est en12.500000;-3.000000",
         [](const Game& g) {
             const std::vector<Position>& p = g.scenes[0].positions;
             // The bare P element still becomes a position, after six messages of which the one
             // about the name comes last. The trace lines begin with a newline instead of ending
             // with one, so the expected log has no newline at its end.
             ASSERT_EQ(p.size(), 2u);
             EXPECT_EQ(p[0].nom, ""); // not "noname"
             EXPECT_EQ(p[1].x, 12.5f);
             EXPECT_EQ(p[1].y, -3.0f);
             EXPECT_EQ(p[1].direction, 2);
             EXPECT_EQ(p[1].animation, 1);
             // Negative planes are accepted as they are.
             EXPECT_EQ(p[1].plan, -4);
         }},

        // Events.
        {"no Events", SceneDoc("<Objets/><Positions/>"), "",
         [](const Game& g) { EXPECT_TRUE(g.scenes[0].events.empty()); }},
        {"comment ignores conditions",
         EventDoc(R"(<E><Type value="Commentaire"/><Couleur r="1" b="3.9"/><Com1/><Com2 value="c2"/>)"
                  R"(<Conditions><C><Type value="X" loc="true" Contraire="true"/></C></Conditions></E>)"),
         L("Les informations concernant la couleur d'un commentaire manquent.") +
             L("Les informations concernant le texte 1 d'un commentaire manquent."),
         [](const Game& g) {
             const Event& e = OnlyEvent(g);
             EXPECT_EQ(e.r, 1);
             // The missing v keeps its default of 255 and accounts for the single colour message.
             EXPECT_EQ(e.v, 255);
             // Cut to an integer like the window size: "3.9" gives 3.
             EXPECT_EQ(e.b, 3);
             EXPECT_EQ(e.com2, "c2");
             // The document does contain a condition, but for a comment the reader takes only the
             // colour and the two texts, and it logs nothing about what it passes over.
             EXPECT_TRUE(e.conditions.empty());
         }},
        {"comment without second text",
         EventDoc(R"(<E><Type value="Commentaire"/><Couleur r="1" v="2" b="3"/><Com1 value="a"/><Com2/></E>)"),
         L("Les informations concernant le texte 2 d'un commentaire manquent."), nullptr},
        {"folder", EventDoc(R"(<E><Type value="Dossier"/><Couleur v="2"/><Com1/><Com2/></E>)"),
         L("Les informations concernant la couleur d'un dossier manquent.") +
             L("Les informations concernant la couleur d'un dossier manquent.") +
             L("Les informations concernant le nom d'un dossier manquent.") +
             L("Les informations concernant le texte d'un dossier manquent."),
         [](const Game& g) { EXPECT_EQ(OnlyEvent(g).v, 2); }},
        {"folder end",
         EventDoc(R"(<E><Type value="DossierFin"/><Couleur r="0" v="0" b="0"/><Com1 value="n"/><Com2/></E>)"),
         L("Les informations concernant le texte d'un dossier manquent."), nullptr},
        {"event type without value", EventDoc("<E><Type/><Conditions/><Actions/></E>"),
         L("Les informations concernant le type d'un évènement manquent."),
         [](const Game& g) { EXPECT_EQ(OnlyEvent(g).type, "AND"); }},
        {"no Conditions and no Actions", EventDoc(R"(<E><Type value="OR"/></E>)"),
         L("Aucune informations sur les conditions d'un évènement") +
             L("Aucune informations sur les actions d'un évènement"),
         nullptr},
        {"conditions: flags and parameters after Type",
         EventDoc(
             R"(<E><Type value="AND"/><Conditions><C><Parametre value="p0"/></C>)"
             R"(<C><Parametre value="avant"/><Type value="PosX" loc=""/><Parametre value="a"/><X value="b"/></C>)"
             R"(<C><Type value="K" loc="false" Contraire="TRUE"/></C><C><Type value="K2" loc="False" Contraire="true"/></C>)"
             R"(</Conditions><Actions/></E>)"),
         L("Aucune informations sur les paramètres d'une condition d'un évènement") +
             L("Les informations sur le type-contraire d'un évènement manquent"),
         [](const Game& g) {
             const Event& e = OnlyEvent(g);
             // The first C has a parameter but no Type, so it is logged and dropped; three of the
             // four remain.
             EXPECT_EQ(Texts(e.conditions), "[<PosX><K><K2>]");
             // Only the exact text "false" gives false, so the empty text and "False" both count
             // as true. A loc that is missing altogether is a different case and gives false.
             EXPECT_EQ(e.conditionsLoc, (std::vector<bool>{true, false, true}));
             // The opposite rule applies here: only the exact text "true" gives true. The missing
             // attribute of PosX gives false with a message, and "TRUE" gives false without one.
             EXPECT_EQ(e.conditionsContraire, (std::vector<bool>{false, false, true}));
             ASSERT_EQ(e.conditionsParametres.size(), 3u);
             // Parameters are taken from the elements after Type, whatever their names: "avant"
             // stands before it and is skipped, while the element X counts.
             EXPECT_EQ(Texts(e.conditionsParametres[0]), "[<a><b>]");
             // A condition without parameters still gets its own empty list, which keeps the index
             // the same across the parallel lists.
             EXPECT_TRUE(e.conditionsParametres[1].empty());
         }},
        {"actions",
         EventDoc(
             R"(<E><Type value="AND"/><Conditions/><Actions><A/><A><Type value="Act" loc="true"/><P value="1"/></A></Actions></E>)"),
         L("Aucune informations sur les paramètres d'une action d'un évènement"),
         [](const Game& g) {
             const Event& e = OnlyEvent(g);
             // The first A is empty, so it is logged and adds no action, as with a condition that
             // has no Type.
             EXPECT_EQ(Texts(e.actions), "[<Act>]");
             EXPECT_EQ(e.actionsLoc, std::vector<bool>{true});
             EXPECT_EQ(Texts(e.actionsParametres.at(0)), "[<1>]");
         }},

        // Malformed documents.
        {"root without children", "<Game/>", Failure("la racine du document ne contient aucun élément"), nullptr},
        {"no element at all", "<!-- rien -->", Failure("le document ne contient aucun élément"), nullptr},
        {"event without Type", EventDoc(R"(<E><Conditions/><Actions/></E>)"),
         L("L'élément Type manque dans l'évènement n°0 de la scène \"S\" : il est lu comme un évènement \"AND\"."),
         [](const Game& g) { EXPECT_EQ(OnlyEvent(g).type, "AND"); }},
        {"comment without its elements",
         EventDoc(R"(<E><Type value="AND"/><Conditions/><Actions/></E><E><Type value="Commentaire"/></E>)"),
         L("L'élément Couleur manque dans le commentaire de l'évènement n°1 de la scène \"S\" : couleur 255, 255, "
           "255.") +
             L("L'élément Com1 manque dans le commentaire de l'évènement n°1 de la scène \"S\" : texte 1 vide.") +
             L("L'élément Com2 manque dans le commentaire de l'évènement n°1 de la scène \"S\" : texte 2 vide."),
         nullptr},
        {"folder without its elements", EventDoc(R"(<E><Type value="Dossier"/></E>)"),
         L("L'élément Couleur manque dans le dossier de l'évènement n°0 de la scène \"S\" : couleur 255, 255, 255.") +
             L("L'élément Com1 manque dans le dossier de l'évènement n°0 de la scène \"S\" : nom vide.") +
             L("L'élément Com2 manque dans le dossier de l'évènement n°0 de la scène \"S\" : texte vide."),
         nullptr},
        {"calls without name, loc or parameter value",
         EventDoc(
             R"(<E><Type value="AND"/><Conditions><C><Type Contraire="false"/><Parametre/></C></Conditions>)"
             R"(<Actions><A><Type loc="true"/></A><A><Type value="B"/><Parametre value="x"/><Parametre/></A></Actions></E>)"),
         L("L'attribut value de l'élément Type manque dans la condition n°0 de l'évènement n°0 de la scène \"S\" : "
           "sans nom, elle est toujours fausse.") +
             L("L'attribut loc de l'élément Type manque dans la condition n°0 de l'évènement n°0 de la scène \"S\" : "
               "loc vaut false.") +
             L("L'attribut value manque dans le paramètre n°0 de la condition n°0 de l'évènement n°0 de la scène "
               "\"S\" : le paramètre est vide.") +
             L("L'attribut value de l'élément Type manque dans l'action n°0 de l'évènement n°0 de la scène \"S\" : "
               "sans nom, elle est ignorée.") +
             L("L'attribut loc de l'élément Type manque dans l'action n°1 de l'évènement n°0 de la scène \"S\" : loc "
               "vaut false.") +
             L("L'attribut value manque dans le paramètre n°1 de l'action n°1 de l'évènement n°0 de la scène \"S\" : "
               "le paramètre est vide."),
         [](const Game& g) {
             const Event& e = OnlyEvent(g);
             // Type exists here but has no value, so the condition is kept under an empty name.
             // Only a condition without any Type element is dropped.
             EXPECT_EQ(Texts(e.conditions), "[<>]");
             EXPECT_EQ(e.conditionsLoc, std::vector<bool>{false});
             // A parameter without a value is kept as an empty text, so the parameters after it do
             // not move up.
             EXPECT_EQ(Texts(e.conditionsParametres[0]), "[<>]");
             // Both actions are kept, the first without a name, so the message about action 1 and
             // the index used below refer to the same entry.
             EXPECT_EQ(Texts(e.actions), "[<><B>]");
             EXPECT_EQ(Texts(e.actionsParametres[1]), "[<x><>]");
         }},
    };
}

// The reader's log messages as it hands them over: one line each, the lines of a message of several joined, the
// placements' trace left out.
std::vector<std::string> Messages(const std::string& log) {
    std::vector<std::string> messages;
    size_t from = 0;
    // Takes only lines that end in a newline. The last trace line of the placements has none, so
    // the loop stops before it and it never reaches the result.
    for (size_t end; (end = log.find('\n', from)) != std::string::npos; from = end + 1) {
        const std::string line = log.substr(from, end - from);
        // Searching backwards from position 0 can match only at the very start, which makes this a
        // test for a prefix. Empty lines arise from the newline that each trace line starts with.
        if (line.empty() || line.rfind("Ouverture : ", 0) == 0)
            continue;
        // The prefix fits both "Chargement : " and "Chargement, erreur : ". A line without it
        // continues the message before it, so the three lines of kNewer become one entry joined by
        // spaces.
        if (line.rfind("Chargement", 0) == 0)
            messages.push_back(line);
        else if (!messages.empty())
            messages.back() += " " + line;
    }
    return messages;
}

TEST(GameFileReader, DocumentsGiveTheirLogAndGame) {
    for (const Case& c : Cases()) {
        // Adds the name of the case to any failure below, including one inside its check function.
        SCOPED_TRACE(c.name);
        const gamefile_test::ReadResult r = ReadText(c.xml, StartGame());
        EXPECT_EQ(r.log, c.log);
        // The expected list is derived from the expected log, so the reader must record each
        // message it logs, in the same order and with line breaks turned into spaces.
        EXPECT_EQ(r.lenientReads, Messages(c.log));
        if (c.check)
            c.check(r.game);
    }
}

TEST(GameFileReader, TextThatDoesNotParseLeavesTheGameAsGiven) {
    const std::string xml = "<Game><Info></Game>";
    // Parses the same text separately to obtain TinyXML's own description, so that the expectation
    // below need not repeat the library's wording.
    TiXmlDocument doc;
    doc.Parse(xml.c_str());
    // Makes sure the text really is malformed; if TinyXML accepted it, the test would show
    // nothing.
    ASSERT_TRUE(doc.Error());
    const gamefile_test::ReadResult r = ReadText(xml, StartGame());
    EXPECT_EQ(r.log, Failure(doc.ErrorDesc()));
    EXPECT_FALSE(r.read);
    // A document that is read replaces the images and scenes. Here the old image and the one scene
    // must still be there, so the reader may not clear the lists before parsing has succeeded.
    EXPECT_EQ(Dump(r.game), Dump(StartGame()));
}

TEST(GameFileReader, ListElementsAreFoundByPositionWhateverTheirNames) {
    // Each kind of list element occurs in it, so no renaming below is without effect.
    const std::string canonical =
        R"(<Game><LVVersion Major="1"/><Info><Nom value="n"/><Auteur value="a"/><WindowW value="1"/><WindowH value="2"/></Info>)"
        R"(<Images><Image nom="i" fichier="i.png"/></Images><Scenes><Scene nom="s" r="1" v="2" b="3" titre="t">)"
        R"(<Objets><Objet nom="o"><Animations><Animation typeNormal="true"><Direction Images="i" tempsEntre="0.5" boucle="true"/>)"
        R"(</Animation></Animations></Objet></Objets><Positions><Objet nom="o" x="1" y="2" direction="0" animation="0" plan="1"/></Positions>)"
        R"(<Events><Event><Type value="AND"/><Conditions><Condition><Type value="c" loc="true" Contraire="false"/>)"
        R"(<Parametre value="p"/></Condition></Conditions><Actions><Action><Type value="a" loc="false"/><Parametre value="q"/>)"
        R"(</Action></Actions></Event></Events></Scene></Scenes></Game>)";
    std::string renamed = canonical;
    // Only the root, the version and the elements of lists are renamed. Info, Nom, Type, Images
    // and the like keep their names, since the test makes no claim about those.
    for (const char* name : {"LVVersion", "Image", "Scene", "Objet", "Animation", "Direction", "Event", "Condition",
                             "Action", "Parametre", "Game"}) {
        // Whole element names only: "<Image " and "</Image>", not "<Images>".
        for (const std::string& prefix : {std::string("<"), std::string("</")}) {
            // These are the characters that can follow a whole name: a blank before attributes,
            // the end of the tag, or the slash of an empty element.
            for (const char* after : {" ", ">", "/"}) {
                const std::string from = prefix + name + after;
                const std::string to = prefix + "Zz" + name + after;
                // Continues after the inserted text, so each occurrence is replaced once: "<Image
                // " becomes "<ZzImage " and the search moves on behind it.
                for (size_t at = renamed.find(from); at != std::string::npos; at = renamed.find(from, at + to.size()))
                    renamed.replace(at, from.size(), to);
            }
        }
    }
    // Guards the test itself: without a real change to the text, the comparison below would hold
    // trivially. The next line checks the reverse, that containers were left alone.
    ASSERT_NE(renamed.find("<ZzParametre "), std::string::npos);
    ASSERT_NE(renamed.find("<Images>"), std::string::npos);
    const gamefile_test::ReadResult a = ReadText(canonical), b = ReadText(renamed);
    EXPECT_EQ(a.log, b.log);
    EXPECT_EQ(Dump(a.game), Dump(b.game));
    // Two games that are both empty would also compare equal, so these checks confirm that the
    // contents were read down to a parameter.
    ASSERT_EQ(a.game.scenes.size(), 1u);
    EXPECT_EQ(a.game.scenes[0].events.at(0).conditionsParametres.at(0).size(), 1u);
}

TEST(GameFileReader, FileSource) {
    const std::string dir = MakeTempDir();
    // A missing file, and a directory, cannot be opened.
    for (const std::string& path : {dir + "/absent.xml", dir}) {
        // Created anew for each path, so the log holds the messages of one attempt only.
        gamefile_test::LogCapture capture;
        // With false as the last argument, the first one is a path and not the document.
        OpenSaveGame reader(path, StartGame(), false);
        const Game g = reader.Open();
        EXPECT_EQ(capture.Text(), Failure("Failed to open file"));
        EXPECT_FALSE(reader.documentLu);
        EXPECT_EQ(Dump(g), Dump(StartGame()));
    }
    // Line ends are normalized as TinyXML does when it loads a file (not when it parses text).
    const std::string xml = Doc("<Info><Nom value=\"a\r\nb\rc\"/><Auteur value=\"\"/><WindowW value=\"1\"/>"
                                "<WindowH value=\"1\"/></Info><Images/><Scenes/>");
    WriteWholeFile(dir + "/game.xml", xml);
    // Keeps the output of the next read out of the test's own; its text is not examined.
    gamefile_test::LogCapture capture;
    OpenSaveGame reader(dir + "/game.xml", Game(), false);
    // A carriage return with a line feed and a carriage return alone both become one line feed.
    EXPECT_EQ(reader.Open().nom, "a\nb\nc");
    EXPECT_TRUE(reader.documentLu);
    // ReadText installs a capture of its own and sets the stream to null when it ends, so the
    // capture above receives nothing from here on.
    EXPECT_EQ(ReadText(xml).game.nom, "a\r\nb\rc");
}

TEST(GameFileReader, DeepNestingIsRefusedBeforeParsing) {
    // About 110 KB: deep enough to overflow the stack inside TinyXML.
    std::string xml = "<Game>";
    // None of these elements is closed, so TinyXML would report an error of its own if it ever saw
    // the text. Getting the nesting message instead shows that the depth is measured first.
    for (int i = 0; i < 37000; ++i)
        xml += "<a>";
    const gamefile_test::ReadResult r = ReadText(xml);
    EXPECT_EQ(r.log, Failure("les éléments du document sont imbriqués sur plus de 256 niveaux"));
    EXPECT_FALSE(r.read);
    // A document at the limit is read.
    std::string ok = "<Game>";
    // Counting from 1 gives 255 inner elements, which together with Game makes exactly 256 levels,
    // the deepest the reader accepts.
    for (int i = 1; i < 256; ++i)
        ok += "<a>";
    for (int i = 1; i < 256; ++i)
        ok += "</a>";
    ok += "</Game>";
    // Only the fact of reading is checked. The document lacks nearly all that a game should have,
    // so its log is not compared.
    EXPECT_TRUE(ReadText(ok).read);
}

// The depth measure must never count less than TinyXML really nests, whatever the text: entities that jump
// over markup, UTF-8 sequences that swallow quotes, declarations that switch the encoding, comments, CDATA.
int DomDepth(const TiXmlNode* node) {
    // Counts element levels below the node, which itself adds nothing: a document holding
    // <a><b/></a> gives 2. Text, comments and declarations are children too but are not counted.
    int deepest = 0;
    for (const TiXmlNode* c = node->FirstChild(); c; c = c->NextSibling())
        if (c->ToElement())
            deepest = std::max(deepest, 1 + DomDepth(c));
    return deepest;
}

TEST(GameFileReader, NestingMeasureNeverCountsLessThanTinyXml) {
    // Many pieces are halves of a construct, such as an open quote or the start of an entity, and
    // take on a meaning only through their random neighbours. The bytes \xE9 and \xF0 start
    // sequences of three and four bytes in UTF-8 but are single characters in Latin-1, so the same
    // text can nest differently depending on the encoding in force.
    const char* pieces[] = {"<a>",
                            "<b x='1'>",
                            "</a>",
                            "</b>",
                            "<c/>",
                            "<!-- <a> -->",
                            "<![CDATA[<a>]]>",
                            "&#x",
                            "x;",
                            "&#",
                            "#;",
                            "\xE9",
                            "\"",
                            "'",
                            "<a v=\"",
                            "\">",
                            "<?xml version='1.0' encoding='UTF-8'?>",
                            "<?xml encoding='latin1'?>",
                            "\xEF\xBB\xBF",
                            " ",
                            "<!DOCTYPE x>",
                            "<?php ?>",
                            "&amp;",
                            ">",
                            "=",
                            "\xF0",
                            "<",
                            "/>",
                            "<d e=f>",
                            "\n"};
    // The fixed seed makes a failing text come back on the next run.
    std::mt19937 rng(20080723);
    for (int round = 0; round < 4000; ++round) {
        std::string text;
        const int n = 1 + static_cast<int>(rng() % 60);
        for (int i = 0; i < n; ++i)
            text += pieces[rng() % (sizeof pieces / sizeof pieces[0])];
        // A text can end in \xF0, which announces three more bytes. The added NULs keep a parser
        // that steps over them inside the buffer, while the unpadded text stays available for the
        // failure message.
        std::string padded = text;
        padded.append(4, '\0');
        TiXmlDocument doc;
        doc.Parse(padded.c_str());
        // A text has at most 60 pieces with no more than two '<' in any of them, so the depth
        // stays far below the 1000 passed here.
        const size_t measured = XmlNestingDepth(padded.c_str(), 1000);
        // Counting too much is allowed and only refuses a document early; counting too little
        // would let one that is too deep reach the parser. Parse errors are ignored on purpose,
        // because whatever tree TinyXML has built by then was really nested that deep.
        ASSERT_GE(measured, static_cast<size_t>(DomDepth(&doc))) << text;
    }
}

} // namespace
