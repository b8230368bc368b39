// The game's random generator.
#include "base/Random.h"

namespace {
std::mt19937 g_rng(5489u);
}

std::mt19937& Rng() {
    return g_rng;
}
void SeedRng(uint32_t seed) {
    g_rng.seed(seed);
}

uint32_t DrawUpTo(uint32_t n) {
    if (n == UINT32_MAX)
        return static_cast<uint32_t>(g_rng());
    // Multiply-and-shift with rejection of the few biased products (Lemire's method): one 32-bit draw per
    // value almost always. The same draws as GCC's std::uniform_int_distribution on a 32-bit generator.
    const uint32_t range = n + 1;
    uint64_t product = uint64_t{static_cast<uint32_t>(g_rng())} * range;
    uint32_t low = static_cast<uint32_t>(product);
    if (low < range) {
        const uint32_t threshold = static_cast<uint32_t>(0u - range) % range;
        while (low < threshold) {
            product = uint64_t{static_cast<uint32_t>(g_rng())} * range;
            low = static_cast<uint32_t>(product);
        }
    }
    return static_cast<uint32_t>(product >> 32);
}
