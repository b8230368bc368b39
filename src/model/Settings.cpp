// The player's settings.
#include "model/Settings.h"

#include <cstdlib>

#ifndef LUDOVANT_DEFAULT_PASSPHRASE
#define LUDOVANT_DEFAULT_PASSPHRASE ""
#endif
#ifndef LUDOVANT_DEFAULT_DEV_GAME
#define LUDOVANT_DEFAULT_DEV_GAME "game.xml"
#endif

namespace {
std::string FromEnv(const char* name, const char* fallback) {
    const char* value = std::getenv(name);
    // Only an unset variable selects the fallback; one set to nothing still overrides it. The copy
    // keeps the result valid if the environment changes later.
    return value ? std::string(value) : std::string(fallback);
}
} // namespace

// Nothing is cached: each call reads the environment again.
std::string PassPhrase() { return FromEnv("LUDOVANT_PASSPHRASE", LUDOVANT_DEFAULT_PASSPHRASE); }
std::string DevGamePath() { return FromEnv("LUDOVANT_DEV_GAME", LUDOVANT_DEFAULT_DEV_GAME); }
