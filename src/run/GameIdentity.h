// A game's identity, which recordings and snapshots carry to tell the game they were made with, and the hash
// they are made with.
#pragma once

#include <cstdint>
#include <string>

class Game;

// FNV-1a over bytes, going on from `h`.
uint64_t Fnv1a(const std::string& bytes, uint64_t h = 1469598103934665603ull);
// A hash as 16 lower-case hexadecimal digits.
std::string Hex(uint64_t v);

// A hash of the game's description (its XML text as the player would save it): the same for the game read
// from gam.elv and from its XML file.
std::string GameIdentity(const Game& game);
