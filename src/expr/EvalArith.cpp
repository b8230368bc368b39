// EvalArith: the value of an arithmetic text, through a bounded cache keyed by text. Without variables a
// compiled program always computes the same value, so the program folds into that value once and the cache
// keeps it.
#include <cstring>
#include <memory>
#include <string>

#include "expr/ExprInternal.h"

namespace {

// Set-associative: a text can only live in the ways of the set its hash selects; a new text replaces the oldest
// of them. The size is fixed, so a game that writes ever-new texts cannot make it grow.
constexpr std::size_t kSets = 1024;
constexpr std::size_t kWays = 4;
// Longer texts are evaluated each time rather than kept.
constexpr std::size_t kMaxKeyLength = 512;

struct Entry {
    std::uint64_t hash = 0;
    std::string text;
    double value = 0.0;
    bool used = false;
};

struct Cache {
    Entry entries[kSets][kWays];
};

inline std::uint64_t Load(const char* p, std::size_t n) {
    std::uint64_t v = 0;
    std::memcpy(&v, p, n);
    return v;
}

inline std::uint64_t Mix(std::uint64_t a, std::uint64_t b) {
    const unsigned __int128 r = static_cast<unsigned __int128>(a ^ 0xa0761d6478bd642fULL) * (b ^ 0xe7037ed1a0b428dbULL);
    return static_cast<std::uint64_t>(r) ^ static_cast<std::uint64_t>(r >> 64);
}

std::uint64_t Hash(std::string_view text) {
    const char* p = text.data();
    std::size_t n = text.size();
    std::uint64_t h = 0x8bb84b93962eacc9ULL ^ n;
    while (n >= 16) {
        h = Mix(h ^ Load(p, 8), Load(p + 8, 8));
        p += 16;
        n -= 16;
    }
    if (n >= 8) {
        h = Mix(h ^ Load(p, 8), Load(p + n - 8, 8));
    } else if (n > 0) {
        h = Mix(h ^ Load(p, n), n);
    }
    return Mix(h, 0x589965cc75374cc3ULL);
}

double EvalUncached(std::string_view text) {
    thread_local expr_internal::Code code;
    if (expr_internal::ParseArith(text, code) != expr_internal::ParseStatus::Ok)
        return kErrorValue;
    return expr_internal::RunCode(code.data(), code.size());
}

} // namespace

double EvalArith(std::string_view text) {
    if (text.size() > kMaxKeyLength)
        return EvalUncached(text);
    thread_local std::unique_ptr<Cache> cache;
    if (!cache)
        cache.reset(new Cache());
    const std::uint64_t hash = Hash(text);
    Entry* set = cache->entries[hash & (kSets - 1)];
    for (std::size_t w = 0; w < kWays; ++w) {
        const Entry& entry = set[w];
        if (entry.hash == hash && entry.used && entry.text.size() == text.size() &&
            std::memcmp(entry.text.data(), text.data(), text.size()) == 0)
            return entry.value;
    }
    const double value = EvalUncached(text);
    for (std::size_t w = kWays - 1; w > 0; --w)
        std::swap(set[w], set[w - 1]);
    set[0].hash = hash;
    set[0].text.assign(text.data(), text.size());
    set[0].value = value;
    set[0].used = true;
    return value;
}
