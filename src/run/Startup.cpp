// Obtaining the game at start-up: the packaged file gam.elv of the working directory, decrypted with the
// pass phrase setting; when it is missing, cannot be decrypted, decrypts to nothing or to no game, the
// unencrypted development game file. Every fallback says why in one log line.
#include "run/Startup.h"

#include "model/OpenSaveGame.h"
#include "model/PackagedGame.h"
#include "model/Settings.h"
#include "base/Log.h"

namespace {

const char kPackagedFile[] = "gam.elv";

// Reads a game from XML text or from a file; false when the document held no game (the reader has logged
// why, and `game` is unchanged).
bool ReadGame(const std::string& source, bool fromText, Game& game) {
    OpenSaveGame reader(source, game, fromText);
    Game read = reader.Open();
    if (!reader.documentLu)
        return false;
    game = read;
    return true;
}

} // namespace

bool ReadGameAtStartup(Game& game) {
    const std::string devPath = DevGamePath();
    const std::string fallback = " ; lecture du jeu de développement \"" + devPath + "\".";
    const std::string file = std::string("Le fichier du jeu \"") + kPackagedFile + "\"";

    const PackagedGame packed = ReadPackagedGame(kPackagedFile, PassPhrase());
    switch (packed.status) {
    case PackagedGame::Missing:
        EcrireLog("Chargement", file + " est introuvable" + fallback);
        break;
    case PackagedGame::Undecryptable:
        EcrireLog("Chargement", file + " n'a pas pu être déchiffré : " + packed.reason + fallback);
        break;
    case PackagedGame::Ok:
        if (packed.text.empty()) {
            EcrireLog("Chargement", file + " ne contient aucun texte une fois déchiffré" + fallback);
            break;
        }
        if (ReadGame(packed.text, true, game))
            return true;
        EcrireLog("Chargement", file + " déchiffré ne contient pas de jeu lisible" + fallback);
        break;
    }
    return ReadGame(devPath, false, game);
}
