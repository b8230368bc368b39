// ludovant-tool pack, unpack and check, and a packaged game played through the player's start-up.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <string>

#include "events/EventTables.h"
#include "support/Process.h"

namespace {

// Handed to the tool through environment variables, never on the command line. It is also searched
// for in the tool's output, so it should remain a text that no ordinary message could contain.
const char kPass[] = "Zq9TestPassPhrase7Kx";

std::string Fixture(const std::string& name) {
    return std::string(LUDOVANT_FIXTURES) + "/gamefile/" + name;
}

TEST(GameFileTools, PackAndUnpackAreByteExact) {
    const std::string dir = MakeTempDir();
    // A game the reader reads (it stops at the first NUL byte), then every byte value, kept by the round trip.
    std::string bytes = "<?xml version=\"1.0\"?>\r\n<Game><V/><Info><Nom value=\"\"/><Auteur value=\"\"/>"
                        "<WindowW value=\"1\"/><WindowH value=\"1\"/></Info><Images/><Scenes/></Game>\n";
    // The counter is an int because a char type could not reach 256 and the loop would not end.
    // The values include NUL, so the round trip fails if either command treats the content as a C
    // string.
    for (int c = 0; c < 256; ++c)
        bytes += static_cast<char>(c);
    WriteWholeFile(dir + "/game.xml", bytes);
    // A name other than the default variable, so these runs succeed only if --passphrase-env is
    // obeyed.
    const std::map<std::string, std::string> env = {{"MYPASS", kPass}};

    ProcessResult r = RunProcess({LUDOVANT_TOOL, "pack", "game.xml", "--passphrase-env", "MYPASS"}, dir, env);
    ASSERT_EQ(r.status, 0) << r.err;
    // No output name was given, so the package goes to gam.elv in the working directory. The size
    // in the message is compared with that of the file really written.
    EXPECT_EQ(r.out, "wrote gam.elv (" + std::to_string(ReadWholeFile(dir + "/gam.elv").size()) + " bytes)\n");
    r = RunProcess({LUDOVANT_TOOL, "unpack", "gam.elv", "-o", "back.xml", "--passphrase-env", "MYPASS"}, dir, env);
    ASSERT_EQ(r.status, 0) << r.err;
    EXPECT_EQ(ReadWholeFile(dir + "/back.xml"), bytes);
    r = RunProcess({LUDOVANT_TOOL, "unpack", "gam.elv"}, dir, {{"LUDOVANT_PASSPHRASE", kPass}});
    EXPECT_EQ(r.status, 0);
    EXPECT_EQ(r.out, bytes); // the setting's environment variable, to standard output

    // Another pass phrase: nothing written, the reason said, the pass phrase never shown.
    r = RunProcess({LUDOVANT_TOOL, "unpack", "gam.elv", "-o", "other.xml"}, dir, {{"LUDOVANT_PASSPHRASE", "faux"}});
    EXPECT_EQ(r.status, 1);
    EXPECT_NE(r.err.find("phrase de passe"), std::string::npos) << r.err;
    EXPECT_EQ(ReadWholeFile(dir + "/other.xml"), "");
    // The exit status is left unchecked on purpose of this loop: whether or not a command accepts
    // these arguments, neither of its output streams may show the pass phrase.
    for (const char* command : {"pack", "unpack", "check"}) {
        r = RunProcess({LUDOVANT_TOOL, command, "gam.elv", "-o", "x"}, dir, env);
        EXPECT_EQ((r.out + r.err).find(kPass), std::string::npos) << command;
    }
    // Naming a variable that is not set ends with status 2, unlike the wrong pass phrase above,
    // which ends with 1.
    r = RunProcess({LUDOVANT_TOOL, "unpack", "gam.elv", "--passphrase-env", "UNSET_VARIABLE"}, dir);
    EXPECT_EQ(r.status, 2);
}

// pack writes what it is given, says what it wrote, warns when the player could not play it, and counts the
// mistakes check would name.
TEST(GameFileTools, PackWarnsOfWhatIsNoGameAndCountsMistakes) {
    const std::string dir = MakeTempDir();
    const std::map<std::string, std::string> env = {{"LUDOVANT_PASSPHRASE", kPass}};
    // Three ways of being no game: text that is not XML, XML whose tags do not match, and
    // well-formed XML whose root lacks what the reader needs. For the last one only a fragment of
    // the message is compared.
    const std::pair<std::string, std::string> noGames[] = {
        {"hello\n", "ludovant-tool pack: warning: 'game.xml' is no XML game file (it does not start with '<')\n"
                    "The player will not play this gam.elv.\n"},
        {"<Game>\n  <Info>\n</Game>\n", "ludovant-tool pack: warning: 'game.xml' holds no game the player can read\n"
                                        "  reader: Chargement, erreur : Erreur lors du chargement : Error reading end "
                                        "tag.\n  at line 3, column 1: Error reading end tag.\nThe player will not "
                                        "play this gam.elv.\n"},
        {"<Game/>", "la racine du document ne contient aucun"},
    };
    for (const auto& [text, message] : noGames) {
        WriteWholeFile(dir + "/game.xml", text);
        // Without this, a round in which pack wrote nothing could pass on the package left by the
        // round before.
        std::filesystem::remove(dir + "/gam.elv");
        ProcessResult r = RunProcess({LUDOVANT_TOOL, "pack", "game.xml"}, dir, env);
        // The warning does not make pack fail: the status is 0 and the package is written, as the
        // unpacking below confirms.
        EXPECT_EQ(r.status, 0) << text;
        EXPECT_NE(r.err.find(message), std::string::npos) << r.err;
        EXPECT_EQ(r.out, "wrote gam.elv (" + std::to_string(ReadWholeFile(dir + "/gam.elv").size()) + " bytes)\n");
        r = RunProcess({LUDOVANT_TOOL, "unpack", "gam.elv"}, dir, env);
        EXPECT_EQ(r.out, text) << "packed byte for byte all the same";
    }
    // No image is written beside the game here. The next test supplies three and gets 7 errors
    // from the same document, which matches the 10 expected here: 7 + 3.
    WriteWholeFile(dir + "/game.xml", ReadWholeFile(Fixture("check_bad.xml")));
    const ProcessResult r = RunProcess({LUDOVANT_TOOL, "pack", "game.xml", "-o", "out.elv"}, dir, env);
    EXPECT_EQ(r.status, 0);
    EXPECT_EQ(r.out, "wrote out.elv (" + std::to_string(ReadWholeFile(dir + "/out.elv").size()) + " bytes)\n");
    EXPECT_EQ(r.err, "ludovant-tool pack: 10 errors, 0 warnings: run ludovant-tool check game.xml\n");
    // check reads the plain XML and therefore gets no pass phrase. Its summary goes to the error
    // stream, while the mistakes themselves go to standard output.
    const ProcessResult check = RunProcess({LUDOVANT_TOOL, "check", "game.xml"}, dir);
    EXPECT_NE(check.err.find("10 errors and 0 warnings"), std::string::npos) << "the same count as check";
}

TEST(GameFileTools, CheckReportsWhatThePlayerWouldTripOn) {
    const std::string dir = MakeTempDir();
    WriteWholeFile(dir + "/game.xml", ReadWholeFile(Fixture("check_bad.xml")));
    // Images the player decodes (check decodes them as it does).
    const std::string png = ReadWholeFile(std::string(LUDOVANT_SOURCE_DIR) + "/examples/demo/Vide.png");
    // Two of the names differ only in case, and both files are written so that neither counts as
    // missing. The image "perdue" is left out to provoke the missing-image error.
    for (const char* image : {"ok.png", "Vide.png", "vide.png"})
        WriteWholeFile(dir + "/" + image, png);
    ProcessResult r = RunProcess({LUDOVANT_TOOL, "check", dir + "/game.xml"}, dir);
    EXPECT_EQ(r.status, 1);
    // The whole report is compared, so the order counts too: the game's own images first, then the
    // scene's objects, placements and events. The number of parameters PosX reads comes from the
    // condition table, so the text follows a change there.
    const std::string expected =
        "game: error missing-image: image \"perdue\": file \"images/perdue.png\" is missing\n"
        "scene \"Salle\", object \"o\", animation 0, direction 0: error unknown-image: no image is named "
        "\"nulle\"\n"
        "scene \"Salle\": error unknown-placement: a placement names \"fant\xC3\xB4me\", which the scene does not "
        "define\n"
        "scene \"Salle\", event 1, condition 0 \"PosXX\": error unknown-condition: unknown condition name \"PosXX\" "
        "(the condition is always false); write \"PosX\"\n"
        "scene \"Salle\", event 1, condition 1 \"PosX\": error parameter-count: 1 parameter, the condition reads " +
        std::to_string(FindCondition("PosX")->parameters.size()) +
        " (the condition is always false)\n"
        "scene \"Salle\", event 1, action 0 \"Scene\", parameter 0: error unknown-scene: no scene is named \"Fin\"\n"
        "scene \"Salle\", event 1, action 2 \"Nimporte\": error unknown-action: unknown action name \"Nimporte\" "
        "(the action is skipped)\n";
    EXPECT_EQ(r.out, expected);

    // The same game packaged gives the same report; a clean game gives none.
    const std::map<std::string, std::string> env = {{"LUDOVANT_PASSPHRASE", kPass}};
    // The package lies in the same directory as the XML, so the image files are found as before
    // and the two reports can be equal to the byte.
    ASSERT_EQ(RunProcess({LUDOVANT_TOOL, "pack", "game.xml"}, dir, env).status, 0);
    r = RunProcess({LUDOVANT_TOOL, "check", "gam.elv"}, dir, env);
    EXPECT_EQ(r.status, 1);
    EXPECT_EQ(r.out, expected);
    // The smallest document in this test that reads as a game: the sections are present but empty.
    // A bare Game element would not do, as the pack test shows.
    WriteWholeFile(dir + "/clean.xml", "<Game><V/><Info><Nom value=\"\"/><Auteur value=\"\"/><WindowW value=\"1\"/>"
                                       "<WindowH value=\"1\"/></Info><Images/><Scenes/></Game>");
    r = RunProcess({LUDOVANT_TOOL, "check", "clean.xml"}, dir);
    EXPECT_EQ(r.status, 0) << r.out;
    EXPECT_EQ(r.out, "");
    EXPECT_NE(r.err.find("no mistake found in 'clean.xml'"), std::string::npos) << r.err;
}

TEST(GameFileTools, PackagedGamePlaysThroughThePlayersStartup) {
    // The player needs a display even though the run below passes --no-render.
    if (!std::getenv("DISPLAY"))
        GTEST_SKIP() << "needs an X display (the test command runs the suite under xvfb-run)";
    const std::string dir = MakeTempDir();
    WriteWholeFile(dir + "/game.xml", ReadWholeFile(Fixture("legacy.xml")));
    const std::map<std::string, std::string> env = {{"LUDOVANT_PASSPHRASE", kPass}};
    ASSERT_EQ(RunProcess({LUDOVANT_TOOL, "pack", "game.xml"}, dir, env).status, 0);
    // With the plain XML gone, a successful run can only have loaded the package. The removal is
    // asserted because the test would prove nothing if the file were still there.
    ASSERT_EQ(std::remove((dir + "/game.xml").c_str()), 0);
    // The frame limit makes the player end by itself, so its exit status can be checked.
    ProcessResult r = RunProcess({LUDOVANT_TOOL, "run", dir, "--frames", "2", "--no-render"}, dir, env);
    EXPECT_EQ(r.status, 0) << r.out << r.err;
    // Load errors are printed on standard output, so that is where their absence is checked, in
    // addition to the status.
    EXPECT_EQ(r.out.find("Chargement, erreur"), std::string::npos) << r.out;

    // Without gam.elv and without the development game, the player stops before opening the game window.
    ASSERT_EQ(std::remove((dir + "/gam.elv").c_str()), 0);
    // Neither form of the game is left in the directory now, so loading fails with status 1 and
    // the message names the file that could not be opened as the cause.
    r = RunProcess({LUDOVANT_TOOL, "run", dir, "--frames", "2", "--no-render"}, dir, env);
    EXPECT_EQ(r.status, 1);
    EXPECT_NE(r.out.find("Chargement, erreur : Erreur lors du chargement : Failed to open file\n"), std::string::npos)
        << r.out;
}

} // namespace
