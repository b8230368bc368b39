// The packaged game file and the reading of the game at start-up.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <string>
#include <unistd.h>

#include <crypto++/base64.h>
#include <crypto++/filters.h>

#include "base/Log.h"
#include "model/GameFileSupport.h"
#include "model/PackagedGame.h"
#include "run/GameIdentity.h"
#include "run/Startup.h"
#include "support/Process.h"

namespace {

// Takes game text through packing, decryption and the start-up reading, using real files in
// temporary folders. The first tests call ReadPackagedGame directly: intact packages must return
// their text byte for byte, and damaged ones a status and a reason but no text. The start-up tests
// then work from the current directory and the environment, where gam.elv is tried before the
// development game. Their fixture repeats a reading through GameReadAhead and expects the same
// game, outcome and log. Directory and environment belong to the whole process, so they are put
// back after each of those tests.
const std::string kPass = "Pa55phraseForTests20"; // the pass phrase of the fixtures

std::string Fixture(const std::string& name) {
    return std::string(LUDOVANT_FIXTURES) + "/gamefile/" + name;
}

// Passing true pumps all the input inside the constructor, so out is complete when the statement
// ends. Each filter owns the one attached to it, which is why nothing is deleted here.
std::string Base64Decode(const std::string& text) {
    std::string out;
    CryptoPP::StringSource(text, true, new CryptoPP::Base64Decoder(new CryptoPP::StringSink(out)));
    return out;
}

// The false asks the encoder for no line breaks, so the result is one line.
std::string Base64Encode(const std::string& bytes) {
    std::string out;
    CryptoPP::StringSource(bytes, true, new CryptoPP::Base64Encoder(new CryptoPP::StringSink(out), false));
    return out;
}

// ReadPackagedGame takes a path, so the content goes through a file in a temporary folder.
PackagedGame ReadPacked(const std::string& content, const std::string& pass = kPass) {
    const std::string path = MakeTempDir() + "/gam.elv";
    WriteWholeFile(path, content);
    return ReadPackagedGame(path, pass);
}

TEST(PackagedGame, RoundTripsWhateverTheLineLength) {
    // The accented letters are single bytes above 127 that are not valid UTF-8, and the text ends
    // in a carriage return and line feed. A conversion of encoding or line ends on the way would
    // show up as a difference.
    std::string accented = "<Game nom=\"\xC9t\xE9 \xE0 No\xEBl\"/>\r\n";
    std::string all;
    for (int c = 0; c < 256; ++c)
        all += static_cast<char>(c);
    // An empty text must also come back with status Ok, and the last text holds all 256 byte
    // values three times, zero included, 768 bytes in all.
    for (const std::string& text : {std::string(), accented, all + all + all}) {
        // A width of 1 puts breaks even inside the four-character groups of Base64, so the reader
        // cannot rely on lines holding whole groups.
        for (int lineLength : {0, 1, 64, 72, 76}) {
            SCOPED_TRACE(lineLength);
            const std::string packed = PackGameText(text, kPass, lineLength);
            const PackagedGame read = ReadPacked(packed);
            // Stops the test here on failure, since comparing the text of a failed reading would
            // only hide the reason printed.
            ASSERT_EQ(read.status, PackagedGame::Ok) << read.reason;
            EXPECT_EQ(read.text, text);
            // Line breaks of another kind, and a final line break or none, change nothing.
            std::string crlf;
            // Doubles as the test of a surplus line break: the carriage returns go in here and one
            // more line feed is added at the end.
            for (char c : packed)
                crlf += c == '\n' ? std::string("\r\n") : std::string(1, c);
            EXPECT_EQ(ReadPacked(crlf + "\n").text, text);
            // All breaks go, the final one included.
            std::string unwrapped;
            for (char c : packed)
                if (c != '\n')
                    unwrapped += c;
            EXPECT_EQ(ReadPacked(unwrapped).text, text);
        }
    }
}

TEST(PackagedGame, ReadsAPackageMadeByAnotherImplementation) {
    // legacy.elv was made from legacy.xml by make_legacy_elv.py, written from the format alone.
    const PackagedGame read = ReadPackagedGame(Fixture("legacy.elv"), kPass);
    ASSERT_EQ(read.status, PackagedGame::Ok) << read.reason;
    // A round trip alone would miss a mistake made alike in packing and reading; a package from
    // separate code does not.
    EXPECT_EQ(read.text, ReadWholeFile(Fixture("legacy.xml")));
}

TEST(PackagedGame, FailuresNeverGiveText) {
    const std::string packed = ReadWholeFile(Fixture("legacy.elv"));
    // Decoded so that the cuts below fall on encrypted bytes. Encoded again, the Base64 is well
    // formed and the fault lies in the data alone.
    const std::string bytes = Base64Decode(packed);

    // A wrong pass phrase must be named as such, apart from the reason given for a cut file.
    PackagedGame r = ReadPacked(packed, "une autre phrase de passe");
    EXPECT_EQ(r.status, PackagedGame::Undecryptable);
    EXPECT_NE(r.reason.find("la phrase de passe n'est pas celle"), std::string::npos) << r.reason;
    EXPECT_TRUE(r.text.empty());

    // Cut after whole blocks: the key check passes and blocks decrypt before the end is found invalid.
    for (size_t cut : {size_t(24), size_t(64), bytes.size() - 8, bytes.size() - 3}) {
        SCOPED_TRACE(cut);
        r = ReadPacked(Base64Encode(bytes.substr(0, cut)));
        EXPECT_EQ(r.status, PackagedGame::Undecryptable);
        EXPECT_NE(r.reason.find("tronqué ou abîmé"), std::string::npos) << r.reason;
        EXPECT_TRUE(r.text.empty());
    }
    // Three ways of having too few bytes: none, fifteen, and characters outside the Base64
    // alphabet, which decode to nothing. The 24 bytes kept above are already enough to be reported
    // as cut instead.
    for (const std::string& tooShort : {std::string(), Base64Encode(bytes.substr(0, 15)), std::string("!!!\n")}) {
        r = ReadPacked(tooShort);
        EXPECT_EQ(r.status, PackagedGame::Undecryptable);
        EXPECT_NE(r.reason.find("trop court"), std::string::npos) << r.reason;
        EXPECT_TRUE(r.text.empty());
    }

    // An absent file has its own status, whereas a path that exists but is a folder counts as
    // undecryptable.
    r = ReadPackagedGame(MakeTempDir() + "/gam.elv", kPass);
    EXPECT_EQ(r.status, PackagedGame::Missing);
    r = ReadPackagedGame(MakeTempDir(), kPass);
    EXPECT_EQ(r.status, PackagedGame::Undecryptable);
    EXPECT_TRUE(r.text.empty());
}

// Start-up reads gam.elv from the working directory, with the settings from the environment.
class StartupRead : public ::testing::Test {
protected:
    // The current directory is saved before it changes, because TearDown needs it to go back. From
    // then on the tests can use bare names such as gam.elv and dev.xml.
    void SetUp() override {
        ASSERT_NE(getcwd(previous_, sizeof previous_), nullptr);
        dir_ = MakeTempDir();
        ASSERT_EQ(chdir(dir_.c_str()), 0);
        // The final 1 replaces a value inherited from the environment, so the outcome does not
        // depend on the machine.
        setenv("LUDOVANT_PASSPHRASE", kPass.c_str(), 1);
        setenv("LUDOVANT_DEV_GAME", "dev.xml", 1);
    }
    // Without this, later tests in the same process would inherit the settings and the temporary
    // directory.
    void TearDown() override {
        unsetenv("LUDOVANT_PASSPHRASE");
        unsetenv("LUDOVANT_DEV_GAME");
        ASSERT_EQ(chdir(previous_), 0);
    }
    // The smallest game these tests need, with only the name varying. The name is inserted without
    // escaping, so it must hold no quote, ampersand or angle bracket.
    static std::string GameXml(const std::string& nom) {
        return "<Game><V/><Info><Nom value=\"" + nom +
               "\"/><Auteur value=\"\"/><WindowW value=\"1\"/><WindowH value=\"1\"/></Info><Images/><Scenes/></Game>";
    }
    bool Read(Game* game, std::string* log) {
        gamefile_test::LogCapture capture;
        const bool ok = ReadGameAtStartup(*game);
        *log = capture.Text();
        // The log text has been copied out by now, so the lines of the second reading cannot mix
        // with those the caller checks.
        ExpectSameReadAhead(*game, ok, *log);
        return ok;
    }
    // The same reading made ahead on a thread gives the same game, outcome, reason and log lines, the lines
    // written where the game is taken, after what the log said meanwhile.
    static void ExpectSameReadAhead(const Game& read, bool ok, const std::string& log, const std::string& folder = "",
                                    const NoGame* why = nullptr) {
        SCOPED_TRACE("read ahead");
        gamefile_test::LogCapture capture;
        GameReadAhead::Sources sources;
        sources.programFolder = folder;
        // Asks for the game's identity as well, compared below with the one computed from the game
        // read directly.
        sources.identity = true;
        GameReadAhead ahead(sources);
        // Logged between the start of the reading and Take. It must come first in the capture,
        // which shows that the reading's own lines are held back until the game is taken.
        EcrireLog("Avant", "la fenêtre");
        Game g;
        // A marker: a failed Take must leave the caller's game as it was.
        g.nom = "intact";
        NoGame aheadWhy;
        std::string identity;
        EXPECT_EQ(ahead.Take(g, &aheadWhy, &identity), ok);
        EXPECT_EQ(capture.Text(), "Avant : la fenêtre\n" + log);
        EXPECT_EQ(g.nom, ok ? read.nom : "intact");
        EXPECT_EQ(identity, ok ? GameIdentity(read) : "");
        // Read passes no reasons, so only the test where both sources fail compares them.
        if (why) {
            EXPECT_EQ(aheadWhy.reason, why->reason);
            EXPECT_EQ(aheadWhy.package, why->package);
            EXPECT_EQ(aheadWhy.xmlGame, why->xmlGame);
            EXPECT_EQ(aheadWhy.xmlGameError, why->xmlGameError);
        }
        // The result is handed over once, and a second Take reports failure even after a success.
        EXPECT_FALSE(ahead.Take(g, &aheadWhy, &identity)) << "taken twice";
    }
    std::string dir_;
    char previous_[4096];
};

TEST_F(StartupRead, PackagedGameIsRead) {
    WriteWholeFile("gam.elv", PackGameText(GameXml("empaquet\xE9"), kPass));
    // Present only to show that it is not used: the name must come from the package, and the empty
    // log shows that no fallback was announced.
    WriteWholeFile("dev.xml", GameXml("dev"));
    Game g;
    std::string log;
    EXPECT_TRUE(Read(&g, &log));
    // The byte E9 survives both decryption and the reading of the XML unchanged.
    EXPECT_EQ(g.nom, "empaquet\xE9");
    EXPECT_EQ(log, "");
}

TEST_F(StartupRead, EachFallbackSaysWhyThenReadsTheDevelopmentGame) {
    const std::string dev = " ; lecture du jeu de développement \"dev.xml\".\n";
    const std::string file = "Chargement : Le fichier du jeu \"gam.elv\"";
    // Each case pairs the content of gam.elv with the whole log expected, line for line. The
    // truncated one keeps 60 characters, at most 45 bytes: enough to pass the key check before the
    // end proves invalid.
    struct {
        const char* name;
        std::string packaged; // empty: no gam.elv
        std::string lines;
    } cases[] = {
        {"missing", "", file + " est introuvable" + dev},
        {"other pass phrase", PackGameText(GameXml("x"), "autre"),
         file +
             " n'a pas pu être déchiffré : la clé de contrôle ne correspond pas : la phrase de passe n'est pas "
             "celle avec laquelle le jeu a été empaqueté, ou le début du fichier est abîmé" +
             dev},
        {"truncated", PackGameText(GameXml("x"), kPass, 0).substr(0, 60),
         file +
             " n'a pas pu être déchiffré : le fichier est tronqué ou abîmé (la fin des données chiffrées est "
             "invalide)" +
             dev},
        {"empty text", PackGameText("", kPass), file + " ne contient aucun texte une fois déchiffré" + dev},
        {"not a game", PackGameText("pas du XML", kPass),
         "Chargement, erreur : Erreur lors du chargement : Error document empty.\n" + file +
             " déchiffré ne contient pas de jeu lisible" + dev},
    };
    // Written once, as the cases only replace gam.elv.
    WriteWholeFile("dev.xml", GameXml("dev"));
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Clears the package of the previous case, so that an empty string really means no file.
        // The result is ignored because there may be nothing to remove.
        unlink("gam.elv");
        if (!c.packaged.empty())
            WriteWholeFile("gam.elv", c.packaged);
        Game g;
        std::string log;
        EXPECT_TRUE(Read(&g, &log));
        EXPECT_EQ(g.nom, "dev");
        EXPECT_EQ(log, c.lines);
    }
}

// With no game from either source, the lines said so far stay, and a last line names the real fault: the
// development game's "Failed to open file" says nothing to a player. What the player shows in its window is
// handed over too.
TEST_F(StartupRead, NoGameFromEitherSourceEndsWithTheRealFault) {
    // Asked of the system rather than taken from dir_, since the two can differ where the
    // temporary folder is reached through a symbolic link, and the messages are compared exactly.
    const std::string cwd = std::filesystem::current_path().string();
    const std::string other = MakeTempDir(); // a program's folder without gam.elv
    const std::string file = "Chargement : Le fichier du jeu \"gam.elv\"";
    const std::string dev = " ; lecture du jeu de développement \"dev.xml\".\n";
    const std::string noDev = "Chargement, erreur : Erreur lors du chargement : Failed to open file\n";
    // Opens the closing line, which repeats the package's fault after the development game has
    // failed too.
    const std::string last = "Chargement : Aucun jeu à jouer : le fichier du jeu ";
    const std::string package = "\"" + cwd + "/gam.elv\"";
    // Kept apart because it is expected twice in one log: when the package is given up and again
    // in the closing line.
    const std::string keyCheck = "la clé de contrôle ne correspond pas : la phrase de passe n'est pas celle avec "
                                 "laquelle le jeu a été empaqueté, ou le début du fichier est abîmé";
    const std::string cut = "le fichier est tronqué ou abîmé (la fin des données chiffrées est invalide)";
    // Each case gives the files present, the folder also searched, and the reason and log
    // expected. When the program's folder is the current one, the closing line must name it only
    // once.
    struct {
        const char* name;
        std::string packaged;      // empty: no gam.elv; "/": a folder named gam.elv
        std::string programFolder; // the player's folder, looked in first
        std::string devXml;        // empty: no development game
        NoGame::Reason reason;
        std::string log;
    } cases[] = {
        {"missing", "", "", "", NoGame::PackageMissing,
         file + " est introuvable" + dev + noDev + last + "\"gam.elv\" est introuvable (cherché dans \"" + cwd +
             "\").\n"},
        {"missing beside the program too", "", other, "", NoGame::PackageMissing,
         file + " est introuvable" + dev + noDev + last + "\"gam.elv\" est introuvable (cherché dans \"" + cwd +
             "\" et \"" + other + "\").\n"},
        {"the program's folder is this one", "", cwd, "", NoGame::PackageMissing,
         file + " est introuvable" + dev + noDev + last + "\"gam.elv\" est introuvable (cherché dans \"" + cwd +
             "\").\n"},
        {"a folder", "/", "", "", NoGame::PackageUnreadable,
         file + " n'a pas pu être déchiffré : le fichier ne peut pas être lu (Is a directory)" + dev + noDev + last +
             package + " : le fichier ne peut pas être lu (Is a directory).\n"},
        {"other pass phrase", PackGameText(GameXml("x"), "autre"), "", "", NoGame::PackageDamaged,
         file + " n'a pas pu être déchiffré : " + keyCheck + dev + noDev + last + package +
             " n'a pas pu être déchiffré : " + keyCheck + ".\n"},
        {"cut", PackGameText(GameXml("x"), kPass, 0).substr(0, 60), "", "", NoGame::PackageDamaged,
         file + " n'a pas pu être déchiffré : " + cut + dev + noDev + last + package +
             " n'a pas pu être déchiffré : " + cut + ".\n"},
        {"empty text", PackGameText("", kPass), "", "", NoGame::PackageEmpty,
         file + " ne contient aucun texte une fois déchiffré" + dev + noDev + last + package +
             " ne contient aucun texte une fois déchiffré.\n"},
        {"not a game", PackGameText("pas du XML", kPass), "", "", NoGame::PackageNotAGame,
         "Chargement, erreur : Erreur lors du chargement : Error document empty.\n" + file +
             " déchiffré ne contient pas de jeu lisible" + dev + noDev + last + package +
             " déchiffré ne contient pas de jeu lisible.\n"},
        {"a development game that does not read", "", "", "<Game>", NoGame::PackageMissing,
         file + " est introuvable" + dev +
             "Chargement, erreur : Erreur lors du chargement : Error reading Element value.\n" + last +
             "\"gam.elv\" est introuvable (cherché dans \"" + cwd + "\") ; le jeu de développement \"" + cwd +
             "/dev.xml\" ne se lit pas : Error reading Element value.\n"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Removes a folder as well as a file, which the case marked "/" needs; removing what is
        // not there is no error.
        std::filesystem::remove_all("gam.elv");
        std::filesystem::remove("dev.xml");
        if (c.packaged == "/")
            std::filesystem::create_directory("gam.elv");
        else if (!c.packaged.empty())
            WriteWholeFile("gam.elv", c.packaged);
        if (!c.devXml.empty())
            WriteWholeFile("dev.xml", c.devXml);
        Game g;
        // As for the reading ahead, a name that must survive the failure.
        g.nom = "intact";
        NoGame why;
        gamefile_test::LogCapture capture;
        EXPECT_FALSE(ReadGameAtStartup(g, c.programFolder, &why));
        EXPECT_EQ(g.nom, "intact");
        EXPECT_EQ(capture.Text(), c.log);
        EXPECT_EQ(why.reason, c.reason);
        // The path in the current directory is reported even when nothing is there, and also when
        // a program's folder was given.
        EXPECT_EQ(why.package, cwd + "/gam.elv");
        // Empty when there is no development game; a file that exists but does not read is named
        // by its full path.
        EXPECT_EQ(why.xmlGame, c.devXml.empty() ? "" : cwd + "/dev.xml");
        // Run last, with the same folder and the same files still in place, so that the reasons
        // can be compared field by field.
        ExpectSameReadAhead(g, false, c.log, c.programFolder, &why);
    }
}

} // namespace
