// Fuzz target of the game file reader: any bytes, read as the XML text of a game (OpenSaveGame from text) and
// as a game file on disk (the same reader through the file path, which normalizes line ends first).
#include <cstddef>
#include <cstdint>
#include <string>

#include "FuzzSupport.h"
#include "model/OpenSaveGame.h"

namespace {
std::string g_file;
}

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    fuzz_support::SilenceLog();
    g_file = fuzz_support::MakeWorkDir("gamefile") + "/game.xml";
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string text(reinterpret_cast<const char*>(data), size);
    Game start;
    start.nom = "avant";

    OpenSaveGame fromText(text, start, true);
    const Game read = fromText.Open();
    // A document that could not be read leaves the game as it was given.
    if (!fromText.documentLu && read.nom != "avant")
        __builtin_trap();

    fuzz_support::WriteFile(g_file, text);
    OpenSaveGame fromFile(g_file, start, false);
    fromFile.Open();
    return 0;
}
