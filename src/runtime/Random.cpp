// The game's random generator.
#include "runtime/Random.h"

namespace {
std::mt19937 g_rng(5489u);
}

std::mt19937& Rng() { return g_rng; }
void SeedRng(uint32_t seed) { g_rng.seed(seed); }
