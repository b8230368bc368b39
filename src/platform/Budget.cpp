// The budgets of decoded images and sounds: their settings and the words of their refusals.
#include "platform/Budget.h"

#include <cstdio>
#include <cstdlib>

namespace {
constexpr uint64_t kMb = 1024 * 1024;
// Beyond this a setting is a typing slip, not a budget (and MB × 2^20 would overflow).
constexpr uint64_t kMaxSettingMb = uint64_t{1} << 30;

uint64_t SettingMb(const char* variable, uint64_t fallback) {
    const char* text = std::getenv(variable);
    if (!text || *text < '0' || *text > '9')
        return fallback;
    char* end = nullptr;
    const unsigned long long mb = std::strtoull(text, &end, 10);
    if (*end != '\0' || mb == 0 || mb > kMaxSettingMb)
        return fallback;
    return mb;
}

DecodeBudget Budget(const char* kind, const char* variable, uint64_t fallbackMb, uint64_t used) {
    DecodeBudget b;
    b.total = SettingMb(variable, fallbackMb) * kMb;
    b.used = used;
    b.kind = kind;
    b.setting = variable;
    return b;
}

std::string Megabytes(uint64_t bytes) {
    char text[32];
    std::snprintf(text, sizeof text, "%.1f MB", static_cast<double>(bytes) / kMb);
    return text;
}
} // namespace

std::string DecodeBudget::Refusal(uint64_t bytes) const {
    return "decoded it would take " + Megabytes(bytes) + ", more than the " + Megabytes(Left()) +
           " left of the game's " + kind + " budget of " + std::to_string(total / kMb) + " MB; " + setting + " sets it";
}

DecodeBudget ImageBudget(uint64_t used) {
    return Budget("image", "LUDOVANT_IMAGE_BUDGET_MB", kDefaultImageBudgetMb, used);
}

DecodeBudget SoundBudget(uint64_t used) {
    return Budget("sound", "LUDOVANT_SOUND_BUDGET_MB", kDefaultSoundBudgetMb, used);
}
