// The game's random draws.
#include "base/Random.h"

#include "base/RunContext.h"

std::mt19937& Rng() {
    return CurrentRun().random;
}
void SeedRng(uint32_t seed) {
    Rng().seed(seed);
}

uint32_t DrawUpTo(uint32_t n) {
    return DrawUpTo(Rng(), n);
}

uint32_t DrawUpTo(std::mt19937& generator, uint32_t n) {
    if (n == UINT32_MAX)
        return static_cast<uint32_t>(generator());
    // Multiply-and-shift with rejection of the few biased products (Lemire's method): one 32-bit draw per
    // value almost always. The same draws as GCC's std::uniform_int_distribution on a 32-bit generator.
    const uint32_t range = n + 1;
    uint64_t product = uint64_t{static_cast<uint32_t>(generator())} * range;
    uint32_t low = static_cast<uint32_t>(product);
    if (low < range) {
        const uint32_t threshold = static_cast<uint32_t>(0u - range) % range;
        while (low < threshold) {
            product = uint64_t{static_cast<uint32_t>(generator())} * range;
            low = static_cast<uint32_t>(product);
        }
    }
    return static_cast<uint32_t>(product >> 32);
}
