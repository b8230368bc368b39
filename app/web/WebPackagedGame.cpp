// The packaged game file in the browser: the page is given the game already decrypted (scripts/export-web
// decrypts gam.elv with the pass phrase), so the browser build carries no cipher.
#include "model/PackagedGame.h"

PackagedGame ReadPackagedGame(const std::string&, const std::string&) {
    PackagedGame result;
    result.status = PackagedGame::Undecryptable;
    result.reason = "la version web lit le jeu exporté (game.xml), jamais gam.elv";
    return result;
}

std::string PackGameText(const std::string&, const std::string&, int) {
    return {};
}
