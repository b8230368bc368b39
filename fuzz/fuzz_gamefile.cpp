// Fuzz target of the game file reader: any bytes, read as the XML text of a game (OpenSaveGame from text) and
// as a game file on disk when it holds a carriage return or a NUL byte (the file path normalizes line ends and
// stops at the first NUL before the same reader).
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

    // The file path differs from the text path only in what it does to line ends and NUL bytes.
    if (text.find_first_of(std::string("\r\0", 2)) != std::string::npos) {
        fuzz_support::WriteFile(g_file, text);
        OpenSaveGame fromFile(g_file, start, false);
        fromFile.Open();
    }
    return 0;
}
