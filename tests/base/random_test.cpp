// The game's bounded random draws: the same values as the desktop's standard library gave before the draw
// became our own code (a seed must keep giving the same game), and always within the bounds.
#include <gtest/gtest.h>

#include <random>

#include "base/Random.h"

TEST(DrawUpTo, GivesTheStandardLibraryDrawsOfTheSameSeed) {
    for (uint32_t seed : {1u, 42u, 123456789u}) {
        for (uint32_t n : {0u, 1u, 6u, 99u, 1000u, 65535u, 1000000u, 2147483647u, 4294967294u, 4294967295u}) {
            std::mt19937 reference(seed);
            SeedRng(seed);
            for (int i = 0; i < 200; ++i) {
                const uint32_t expected = std::uniform_int_distribution<uint32_t>(0, n)(reference);
                ASSERT_EQ(expected, DrawUpTo(n)) << "seed " << seed << ", bound " << n << ", draw " << i;
            }
        }
    }
}

TEST(DrawUpTo, StaysWithinItsBoundsAndReachesBoth) {
    SeedRng(7);
    bool sawZero = false, sawTop = false;
    for (int i = 0; i < 2000; ++i) {
        const uint32_t v = DrawUpTo(3);
        ASSERT_LE(v, 3u);
        sawZero |= v == 0;
        sawTop |= v == 3;
    }
    EXPECT_TRUE(sawZero);
    EXPECT_TRUE(sawTop);
}
