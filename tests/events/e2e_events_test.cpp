// Whole games played headless by `ludovant-tool run` with scripted input: keys, timers, the first frame,
// collisions that delete objects and a count that quits, the mouse over an object. Each checks the state dump.
#include <gtest/gtest.h>

#include <SFML/Graphics/Image.hpp>

#include "events/EventTestSupport.h"
#include "support/Process.h"

using evtest::A;
using evtest::C;

namespace {

std::string Escape(const std::string& text) {
    std::string out;
    for (char ch : text) {
        if (ch == '"')
            out += "&quot;";
        else if (ch == '&')
            out += "&amp;";
        else if (ch == '<')
            out += "&lt;";
        else
            out += ch;
    }
    return out;
}

std::string Bool(bool b) {
    return b ? "true" : "false";
}

struct Ev {
    std::string type;
    std::vector<C> conditions;
    std::vector<A> actions;
};

struct Placed {
    std::string nom;
    int x, y;
};

// A one-scene game whose object kinds all show the 8 x 8 opaque image "block".
std::string GameXml(const std::vector<std::string>& kinds, const std::vector<Placed>& placed,
                    const std::vector<Ev>& events) {
    std::string xml = "<?xml version=\"1.0\" encoding=\"ISO-8859-1\" ?>\n<Game>\n"
                      "<LVVersion Major=\"1\" Minor=\"0\" Build=\"822\" Revision=\"4066\"/>\n"
                      "<Info><Nom value=\"Test\"/><Auteur value=\"Tests\"/><WindowW value=\"320\"/>"
                      "<WindowH value=\"240\"/></Info>\n"
                      "<Images><Image nom=\"block\" fichier=\"block.png\"/></Images>\n"
                      "<Scenes><Scene nom=\"Jeu\" r=\"0\" v=\"0\" b=\"0\" titre=\"Jeu\">\n<Objets>\n";
    for (const std::string& k : kinds)
        xml += "<Objet nom=\"" + k +
               "\"><Animations><Animation typeNormal=\"true\">"
               "<Direction Images=\"block\" tempsEntre=\"0.1\" boucle=\"true\"/></Animation></Animations></Objet>\n";
    xml += "</Objets>\n<Positions>\n";
    for (const Placed& p : placed)
        xml += "<Objet nom=\"" + p.nom + "\" x=\"" + std::to_string(p.x) + "\" y=\"" + std::to_string(p.y) +
               "\" direction=\"0\" animation=\"0\" plan=\"0\"/>\n";
    xml += "</Positions>\n<Events>\n";
    for (const Ev& e : events) {
        xml += "<Event><Type value=\"" + e.type + "\"/>\n<Conditions>";
        for (const C& c : e.conditions) {
            xml += "<Condition><Type value=\"" + c.name + "\" loc=\"" + Bool(c.loc) + "\" Contraire=\"" +
                   Bool(c.negated) + "\"/>";
            for (const std::string& p : c.params)
                xml += "<Parametre value=\"" + Escape(p) + "\"/>";
            xml += "</Condition>";
        }
        xml += "</Conditions>\n<Actions>";
        for (const A& a : e.actions) {
            xml += "<Action><Type value=\"" + a.name + "\" loc=\"" + Bool(a.loc) + "\"/>";
            for (const std::string& p : a.params)
                xml += "<Parametre value=\"" + Escape(p) + "\"/>";
            xml += "</Action>";
        }
        xml += "</Actions></Event>\n";
    }
    xml += "</Events>\n</Scene></Scenes>\n</Game>\n";
    return xml;
}

// Plays the game for `frames` iterations of a quarter second each and returns the state dump.
std::string Play(const std::string& xml, const std::string& input, int frames) {
    const std::string dir = MakeTempDir();
    sf::Image block;
    block.create(8, 8, sf::Color::White);
    EXPECT_TRUE(block.saveToFile(dir + "/block.png"));
    // The default images every game directory holds.
    EXPECT_TRUE(block.saveToFile(dir + "/Vide.png"));
    EXPECT_TRUE(block.saveToFile(dir + "/vide.png"));
    WriteWholeFile(dir + "/game.xml", xml);
    WriteWholeFile(dir + "/input.txt", input);
    const ProcessResult r = RunProcess({LUDOVANT_TOOL, "run", dir, "--xml", dir + "/game.xml", "--no-render",
                                        "--frames", std::to_string(frames), "--dt", "0.25", "--input",
                                        dir + "/input.txt", "--dump-state", dir + "/state.json"},
                                       dir);
    EXPECT_EQ(r.status, 0) << r.out << r.err;
    return ReadWholeFile(dir + "/state.json");
}

TEST(EventGames, KeysTimersAndTheFirstFrame) {
    const std::string xml = GameXml(
        {"hero"}, {{"hero", 100, 50}},
        {
            // Moves 5 pixels a frame while Right is held (frames 3 to 5).
            {"AND", {C{"KeyPressed", {"Right"}}}, {A{"MettreX", {"hero", "OBJ(hero[x])+5"}}}},
            // Counts the first frames: one.
            {"AND", {C{"DepartScene", {}}}, {A{"ModVarScene", {"starts", "1", "+"}}}},
            // A timer never reset holds at once; then every half second (every second frame).
            {"AND", {C{"Timer", {"0.5", "t"}}}, {A{"ResetTimer", {"t"}}, A{"ModVarScene", {"ticks", "1", "+"}}}},
            // Frames in which Right is up: negation of a key.
            {"AND", {C{"KeyPressed", {"Right"}, false, true}}, {A{"ModVarScene", {"up", "1", "+"}}}},
        });
    const std::string state = Play(xml, "3 key down Right\n6 key up Right\n", 10);
    EXPECT_NE(state.find("\"nom\": \"hero\", \"x\": 115, \"y\": 50"), std::string::npos) << state;
    EXPECT_NE(state.find("[\"starts\", 1]"), std::string::npos) << state;
    EXPECT_NE(state.find("[\"ticks\", 5]"), std::string::npos) << state;
    EXPECT_NE(state.find("[\"up\", 7]"), std::string::npos) << state;
}

TEST(EventGames, CollisionsDeleteAndACountQuits) {
    const std::string xml = GameXml({"bullet", "wall"}, {{"bullet", 0, 0}, {"bullet", 20, 0}, {"wall", 100, 0}},
                                    {
                                        // Bullets fly right at 40 pixels a second: 10 pixels a frame.
                                        {"AND", {C{"DepartScene", {}}}, {A{"AddForceXY", {"bullet", "40", "0", "1"}}}},
                                        // A bullet touching the wall is removed (only the colliding one: local).
                                        {"AND", {C{"Collision", {"bullet", "wall"}}}, {A{"Delete", {"bullet"}, true}}},
                                        // No bullet left: the game ends.
                                        {"AND", {C{"NbObjet", {"bullet", "0", "="}}}, {A{"Quit", {}}}},
                                    });
    // The second bullet reaches the wall's first column (x = 93 or more) in frame 9, the first in frame 11.
    const std::string state = Play(xml, "", 30);
    EXPECT_NE(state.find("\"frame\": 11"), std::string::npos) << state;
    EXPECT_NE(state.find("\"quit\": true"), std::string::npos) << state;
    EXPECT_EQ(state.find("\"bullet\""), std::string::npos) << state;
    EXPECT_NE(state.find("\"nom\": \"wall\", \"x\": 100"), std::string::npos) << state;
}

TEST(EventGames, ClicksOnAnObject) {
    const std::string xml =
        GameXml({"box"}, {{"box", 100, 100}},
                {
                    {"AND",
                     {C{"SourisBouton", {"Left"}}, C{"SourisSurObjet", {"box"}}},
                     {A{"Cache", {"box"}, true}, A{"ModVarScene", {"clicks", "1", "+"}}}},
                    {"AND", {C{"SourisX", {"VAL(VueX[])+104", "="}}}, {A{"ModVarScene", {"over", "1", "+"}}}},
                });
    const std::string state = Play(xml, "2 mouse move 99 104\n5 mouse move 104 104\n6 mouse down Left\n", 8);
    EXPECT_NE(state.find("\"invisible\": true"), std::string::npos) << state;
    EXPECT_NE(state.find("[\"clicks\", 3]"), std::string::npos) << state;
    EXPECT_NE(state.find("[\"over\", 4]"), std::string::npos) << state;
}

} // namespace
