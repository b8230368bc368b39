// The player given a game on its command line (a file dropped on the program, a path typed): a game's folder, its
// packaged file under any name, or an XML game file, played from wherever the player was started; a path that is
// no game is one line and status 2.
#include <gtest/gtest.h>

#include <filesystem>

#include "run/PlayerOptions.h"
#include "support/Process.h"
#include "support/TestDisplay.h"

namespace fs = std::filesystem;

namespace {

// A game that quits in its first frame.
const char kQuitting[] = R"(<?xml version="1.0" encoding="ISO-8859-1" ?>
<Game><LVVersion Major="1" Minor="0" Build="822" Revision="4066"/>
<Info><Nom value="Fin"/><Auteur value="tests"/><WindowW value="64"/><WindowH value="48"/></Info>
<Images></Images>
<Scenes><Scene nom="Seule" r="0" v="0" b="0" titre="Seule"><Objets></Objets><Positions></Positions>
<Events><Event><Type value="AND"/><Conditions><Condition><Type value="DepartScene" loc="false" Contraire="false"/>
</Condition></Conditions><Actions><Action><Type value="Quit" loc="false"/></Action></Actions></Event></Events>
</Scene></Scenes></Game>
)";

TEST(GivenGame, TheOptionsTakeOneGame) {
    const char* one[] = {"ludovant", "--fullscreen", "Mon jeu/Petit jeu.elv"};
    const PlayerCommand c = ParsePlayerCommand(3, one, nullptr);
    ASSERT_TRUE(c.play) << c.error;
    EXPECT_EQ(c.gamePath, "Mon jeu/Petit jeu.elv");
    EXPECT_TRUE(c.presentation.fullscreen);
    const char* two[] = {"ludovant", "a.elv", "b.elv"};
    EXPECT_EQ(ParsePlayerCommand(3, two, nullptr).error,
              "ludovant: one game at a time ('a.elv', then 'b.elv') (see ludovant --help)\n");
}

TEST(GivenGame, ThePlayerPlaysTheGameItIsGiven) {
    TestDisplay x(640, 480);
    ASSERT_TRUE(x.Ok()) << "Xvfb did not start";
    const std::string tmp = MakeTempDir(), elsewhere = MakeTempDir();
    const std::string folder = tmp + "/Mon jeu";
    fs::create_directories(folder);
    WriteWholeFile(tmp + "/game.xml", kQuitting);
    ASSERT_EQ(RunProcess({LUDOVANT_TOOL, "pack", tmp + "/game.xml", "-o", folder + "/Petit jeu.elv"}, tmp).status, 0);
    fs::copy_file(folder + "/Petit jeu.elv", folder + "/gam.elv");
    for (const std::string& in : {folder, tmp}) // the default image every game needs
        fs::copy_file(LUDOVANT_SOURCE_DIR "/examples/demo/Vide.png", in + "/Vide.png");
    fs::create_directories(tmp + "/empty");

    const std::map<std::string, std::string> env = {
        {"DISPLAY", x.Name()}, {"ALSOFT_DRIVERS", "null"}, {"LUDOVANT_ERROR_WINDOW", "0"}};
    const struct {
        std::string given;
        int status;
        std::string said; // in the log, or on standard error for status 2
    } cases[] = {
        {folder, 0, "Chargement : Chargement de la scène terminé"},
        {folder + "/Petit jeu.elv", 0, "Chargement : Chargement de la scène terminé"},
        {tmp + "/game.xml", 0, "Chargement : Chargement de la scène terminé"},
        {tmp + "/empty", 1,
         "Aucun jeu à jouer : le fichier du jeu \"gam.elv\" est introuvable (cherché dans \"" + tmp + "/empty\")"},
        {tmp + "/nothing.elv", 2,
         "ludovant: the game '" + tmp + "/nothing.elv' does not exist (give a game's folder or its .elv file)\n"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.given);
        const ProcessResult r = RunProcess({LUDOVANT_PLAYER, c.given}, elsewhere, env, 30);
        EXPECT_EQ(r.status, c.status) << r.out << r.err;
        EXPECT_NE((c.status == 2 ? r.err : r.out).find(c.said), std::string::npos) << r.out << r.err;
    }
}

} // namespace
