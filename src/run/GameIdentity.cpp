// A game's identity and the hash behind it.
#include "run/GameIdentity.h"

#include <cstdio>

#include "model/Game.h"
#include "model/OpenSaveGame.h"

// A game's identity is its saved text hashed byte by byte, then printed at fixed width, so equal
// texts compare equal as strings.
uint64_t Fnv1a(const std::string& bytes, uint64_t h) {
    for (unsigned char c : bytes) {
        h ^= c;
        h *= 1099511628211ull;
    }
    return h;
}

std::string Hex(uint64_t v) {
    // Sixteen digits plus the terminating null.
    char s[17];
    std::snprintf(s, sizeof s, "%016llx", static_cast<unsigned long long>(v));
    return s;
}

std::string GameIdentity(const Game& game) {
    return Hex(Fnv1a(OpenSaveGame("", game, false).Text()));
}
