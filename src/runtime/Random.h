// The game's random generator: seeded from the clock in the player, from --seed in headless runs.
#pragma once

#include <cstdint>
#include <random>

std::mt19937& Rng();
void SeedRng(uint32_t seed);
