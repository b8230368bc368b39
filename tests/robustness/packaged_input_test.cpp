// Bad packaged game files met at start-up, end to end through `ludovant-tool run`: missing, empty, not base64,
// another pass phrase, truncated, one byte changed. Each says why in one log line and falls back to the
// development game; with no development game either, the run fails with status 1. And every single changed
// byte of a packaged file is caught or yields a text the reader judges, never a crash or a partial text.
#include <gtest/gtest.h>

#include <algorithm>

#include <crypto++/base64.h>
#include <crypto++/filters.h>

#include "model/PackagedGame.h"
#include "robustness/RobustnessSupport.h"
#include "run/Startup.h"

namespace {

const std::string kPass = "Robustesse2026phrase";
const std::string kDevFallback = " ; lecture du jeu de développement \"dev.xml\".\n";
const std::string kFile = "Chargement : Le fichier du jeu \"gam.elv\"";
const std::string kKeyCheck = " n'a pas pu être déchiffré : la clé de contrôle ne correspond pas : la phrase de passe "
                              "n'est pas celle avec laquelle le jeu a été empaqueté, ou le début du fichier est abîmé";
const std::string kTruncated =
    " n'a pas pu être déchiffré : le fichier est tronqué ou abîmé (la fin des données chiffrées est invalide)";

std::string Base64Decode(const std::string& text) {
    std::string out;
    CryptoPP::StringSource(text, true, new CryptoPP::Base64Decoder(new CryptoPP::StringSink(out)));
    return out;
}

std::string Base64Encode(const std::string& bytes) {
    std::string out;
    CryptoPP::StringSource(bytes, true, new CryptoPP::Base64Encoder(new CryptoPP::StringSink(out), true, 72));
    return out;
}

std::string GameText(const std::string& nom) {
    Game g = robust::OneSceneGame({robust::Kind("o")}, {robust::Placed("o", 1, 2)}, {});
    g.nom = nom;
    const std::string dir = MakeTempDir();
    return ReadWholeFile(robust::WriteGame(dir, g));
}

struct Case {
    const char* name;
    std::string packaged; // the bytes of gam.elv; absent when `missing`
    bool missing;
    std::string line; // the line that says why
};

std::vector<Case> BadPackages() {
    const std::string good = PackGameText(GameText("empaqueté"), kPass);
    std::string bytes = Base64Decode(good);
    std::string salt = bytes, last = bytes;
    salt[3] = static_cast<char>(salt[3] ^ 0xff);
    last[last.size() - 1] = static_cast<char>(last[last.size() - 1] ^ 0xff);
    return {
        {"missing", "", true, kFile + " est introuvable" + kDevFallback},
        {"empty", "", false,
         kFile +
             " n'a pas pu être déchiffré : il est trop court pour contenir un jeu chiffré (0 octets après "
             "décodage du base64)" +
             kDevFallback},
        {"not base64", "<Game>ceci n'est pas un fichier empaqueté</Game>\n", false, kFile + kKeyCheck + kDevFallback},
        {"other pass phrase", PackGameText(GameText("x"), "une autre phrase"), false, kFile + kKeyCheck + kDevFallback},
        {"truncated", good.substr(0, good.size() / 2), false, kFile + kTruncated + kDevFallback},
        {"byte changed in the salt", Base64Encode(salt), false, kFile + kKeyCheck + kDevFallback},
        {"byte changed in the last block", Base64Encode(last), false, kFile + kTruncated + kDevFallback},
    };
}

TEST(BadPackagedFile, EachSaysWhyThenPlaysTheDevelopmentGameOrFails) {
    for (const Case& c : BadPackages()) {
        for (bool withDevGame : {true, false}) {
            SCOPED_TRACE(std::string(c.name) + (withDevGame ? ", development game present" : ", no game at all"));
            const std::string dir = robust::GameDir();
            if (!c.missing)
                WriteWholeFile(dir + "/gam.elv", c.packaged);
            if (withDevGame)
                WriteWholeFile(dir + "/dev.xml", GameText("développement"));
            const ProcessResult r =
                RunProcess({LUDOVANT_TOOL, "run", "--no-render", "--frames", "2", "--dump-state", "-"}, dir,
                           {{"LUDOVANT_PASSPHRASE", kPass}, {"LUDOVANT_DEV_GAME", "dev.xml"}});
            // The dump goes to standard output, so the log goes to standard error.
            EXPECT_NE(r.err.find(c.line), std::string::npos) << r.err;
            if (withDevGame) {
                EXPECT_EQ(r.status, 0) << r.err;
                EXPECT_NE(r.out.find("\"frame\": 2"), std::string::npos) << r.out;
            } else {
                EXPECT_EQ(r.status, 1) << r.err;
                EXPECT_NE(r.err.find("Chargement, erreur : Erreur lors du chargement : Failed to open file\n"),
                          std::string::npos)
                    << r.err;
            }
        }
    }
}

// The packaged format carries no checksum: a byte changed inside the encrypted data garbles its 8-byte block
// and one byte of the next, and only the game reader can judge the result. Changed bytes in the salt and the
// key check are refused by the decryption, and so, mostly, are those of the last two blocks (the padding).
TEST(BadPackagedFile, EverySingleChangedByteIsRefusedOrJudgedByTheReader) {
    const std::string text = GameText("octets");
    const std::string bytes = Base64Decode(PackGameText(text, kPass));
    const std::string path = MakeTempDir() + "/gam.elv";
    size_t refused = 0, read = 0, unreadable = 0;
    for (size_t i = 0; i < bytes.size(); ++i) {
        SCOPED_TRACE(i);
        std::string changed = bytes;
        changed[i] = static_cast<char>(changed[i] ^ 0x5a);
        WriteWholeFile(path, Base64Encode(changed));
        const PackagedGame p = ReadPackagedGame(path, kPass);
        if (p.status != PackagedGame::Ok) {
            ++refused;
            EXPECT_TRUE(p.text.empty());
            EXPECT_TRUE(p.reason.find("clé de contrôle") != std::string::npos ||
                        p.reason.find("tronqué ou abîmé") != std::string::npos)
                << p.reason;
            if (i < 16)
                EXPECT_NE(p.reason.find("clé de contrôle"), std::string::npos) << p.reason;
            continue;
        }
        // The garbled last block may also end in another valid padding, which changes the length a little.
        ASSERT_LT(std::max(p.text.size(), text.size()) - std::min(p.text.size(), text.size()), 8u);
        size_t differing = 0;
        for (size_t k = 0; k < std::min(text.size(), p.text.size()); ++k)
            differing += p.text[k] != text[k];
        EXPECT_GE(differing + (p.text.size() != text.size()), 1u);
        EXPECT_LE(differing, 9u);
        std::ostringstream log;
        SetLogStream(&log);
        OpenSaveGame reader(p.text, Game(), true);
        reader.Open();
        SetLogStream(nullptr);
        (reader.documentLu ? read : unreadable) += 1;
    }
    EXPECT_GE(refused, 16u + 8u); // salt, key check and the last block at least
    EXPECT_GT(read + unreadable, 0u);
}

} // namespace
