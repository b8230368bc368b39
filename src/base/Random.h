// The game's random draws, from the generator of the run (base/RunContext.h): seeded from the clock in the
// player, from --seed in headless runs.
#pragma once

#include <cstdint>
#include <random>

// The generator of the run in force, and seeding it.
std::mt19937& Rng();
void SeedRng(uint32_t seed);
// An integer drawn uniformly from 0 to n, both included, from `generator` (from Rng() without one). The draw is our own
// arithmetic rather than a standard-library distribution, whose algorithm differs between C++ libraries: a seed gives
// the same draws in every build of the player (desktop and browser).
uint32_t DrawUpTo(std::mt19937& generator, uint32_t n);
uint32_t DrawUpTo(uint32_t n);
