// Fuzz target of the arithmetic evaluator. Any byte string is a text. Besides crashes, hangs and sanitizer
// reports, it checks that every path agrees: EvalArith (cached or not) and a fresh ROperation give the same bits,
// and wherever the fast parser answers, its code is exactly the general parser's.
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string_view>

#include "expr/ExprInternal.h"
#include "expr/expression.h"

namespace {

bool SameBits(double a, double b) {
    return std::memcmp(&a, &b, sizeof a) == 0;
}

[[noreturn]] void Fail(const char* what, std::string_view text) {
    std::fprintf(stderr, "fuzz_expr: %s for a text of %zu bytes\n", what, text.size());
    std::abort();
}

bool SameCode(const expr_internal::Code& a, const expr_internal::Code& b) {
    if (a.size() != b.size())
        return false;
    for (std::size_t i = 0; i < a.size(); ++i)
        if (a[i].op != b[i].op || a[i].pair != b[i].pair ||
            (a[i].op == ROperator::Constant && !SameBits(a[i].value, b[i].value)))
            return false;
    return true;
}

} // namespace

// The parsers recurse, so allocations happen under ever new call stacks; recording each one's full stack (and
// holding every freed block in a large quarantine) makes the resident size of a long run grow past the memory
// limit. Short allocation stacks and a smaller quarantine keep it flat; a report still shows the faulting stack.
extern "C" const char* __asan_default_options() {
    return "malloc_context_size=4:quarantine_size_mb=64";
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    using namespace expr_internal;
    const std::string_view text(reinterpret_cast<const char*>(data), size);

    const double value = EvalArith(text);
    if (!SameBits(EvalArith(text), value))
        Fail("the cached value differs", text);
    const ROperation tree(text);
    if (!SameBits(tree.Val(), value))
        Fail("ROperation::Val differs from EvalArith", text);

    if (BalancedBrackets(text)) {
        Code fast, general;
        const ParseStatus fastStatus = ParseFast(text, fast);
        if (fastStatus == ParseStatus::Ok) {
            if (ParseSteps(text, general) != ParseStatus::Ok || !SameCode(fast, general))
                Fail("the fast parser's code differs from the general parser's", text);
            if (!SameBits(RunCode(general.data(), general.size()), value))
                Fail("the unfolded code gives another value", text);
        }
    }
    return 0;
}
