// Budgets of decoded memory for a whole game: the images it holds decoded, and the sounds it holds decoded, each
// within a total that one small file cannot take the player past. Each total is set in MB by an environment
// variable; without one, the default fits a phone.
#pragma once

#include <cstdint>
#include <string>

struct DecodeBudget {
    uint64_t total = 0;       // bytes
    uint64_t used = 0;        // bytes already held
    const char* kind = "";    // what it holds: "image", "sound"
    const char* setting = ""; // the environment variable that sets it

    uint64_t Left() const { return used < total ? total - used : 0; }
    bool Fits(uint64_t bytes) const { return bytes <= Left(); }
    // Why `bytes` more are refused, as the words between the brackets of a refusal line.
    std::string Refusal(uint64_t bytes) const;
};

// Default totals, in MB.
constexpr uint64_t kDefaultImageBudgetMb = 384;
constexpr uint64_t kDefaultSoundBudgetMb = 128;

// The budget of decoded images (LUDOVANT_IMAGE_BUDGET_MB) and of decoded sounds (LUDOVANT_SOUND_BUDGET_MB), with
// `used` bytes already held. A setting that is not a whole number of MB from 1 leaves the default.
DecodeBudget ImageBudget(uint64_t used = 0);
DecodeBudget SoundBudget(uint64_t used = 0);
