// Fuzz target of sound files: any bytes, as a file a game names, checked and decoded as the player does it with no
// audio device (a sound decoded whole, a music checked as its stream opens), within a small sound budget.
#include <SFML/System/Err.hpp>

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>

#include "FuzzSupport.h"
#include "platform/Audio.h"

namespace {
std::string g_file;
}

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    fuzz_support::SilenceLog();
    // The refusals' lines go nowhere; a budget of a few MB keeps each input quick however much it decodes to.
    sf::err().rdbuf(nullptr);
    ::setenv("LUDOVANT_SOUND_BUDGET_MB", "4", 1);
    g_file = fuzz_support::MakeWorkDir("sound") + "/son";
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    fuzz_support::WriteFile(g_file, std::string(reinterpret_cast<const char*>(data), size));
    SoundFilePlays(g_file, false);
    SoundFilePlays(g_file, true);
    return 0;
}
