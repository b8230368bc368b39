// Fuzz target of the packaged game file: base64 decoding, decryption with the pass phrase, then the game
// reader on whatever decrypts. The first byte picks what the rest is:
//   0: the file's bytes as they are (base64 text, line breaks, garbage);
//   1: the encrypted bytes, written as base64 by the target, so that mutations reach the decryptor;
//   2: a game text, packed by the target and read back, which must come back unchanged.
#include <cstddef>
#include <cstdint>
#include <string>

#include <crypto++/base64.h>
#include <crypto++/filters.h>

#include "FuzzSupport.h"
#include "model/OpenSaveGame.h"
#include "model/PackagedGame.h"

namespace {
// The pass phrase of the seed corpus (the test fixtures' own).
const std::string kPass = "Pa55phraseForTests20";
std::string g_file;

std::string Base64(const std::string& bytes) {
    std::string out;
    CryptoPP::StringSource(bytes, true, new CryptoPP::Base64Encoder(new CryptoPP::StringSink(out), true, 72));
    return out;
}
} // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    fuzz_support::SilenceLog();
    g_file = fuzz_support::MakeWorkDir("packaged") + "/gam.elv";
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size == 0)
        return 0;
    const std::string rest(reinterpret_cast<const char*>(data + 1), size - 1);
    std::string expected;
    bool roundTrip = false;
    switch (data[0] % 3) {
    case 0:
        fuzz_support::WriteFile(g_file, rest);
        break;
    case 1:
        fuzz_support::WriteFile(g_file, Base64(rest));
        break;
    default:
        fuzz_support::WriteFile(g_file, PackGameText(rest, kPass, data[0] % 97));
        expected = rest;
        roundTrip = true;
        break;
    }

    const PackagedGame packed = ReadPackagedGame(g_file, kPass);
    if (packed.status != PackagedGame::Ok && !packed.text.empty())
        __builtin_trap(); // a failure never hands over partly decrypted bytes
    if (roundTrip && (packed.status != PackagedGame::Ok || packed.text != expected))
        __builtin_trap();
    if (packed.status == PackagedGame::Ok && !packed.text.empty()) {
        OpenSaveGame reader(packed.text, Game(), true);
        reader.Open();
    }
    return 0;
}
