// Fuzz target of the arithmetic evaluator. Any byte string is a text. Besides crashes, hangs and sanitizer
// reports, it checks that every path agrees: EvalArith (cached or not) and a fresh ROperation (built by the
// step-by-step parser) give the same bits, and the parser's code is exactly the step-by-step parser's.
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
    // The two parsers count their work differently (tokens, characters), so a text far beyond the player's may
    // be given up by one only; everything else must read the same.
    Code parsed, oracle;
    const ParseStatus status = ParseArith(text, parsed);
    const ParseStatus oracleStatus = ParseStepByStep(text, oracle);
    if (status == ParseStatus::GaveUp || oracleStatus == ParseStatus::GaveUp) {
        if (status == oracleStatus && !SameBits(ROperation(text).Val(), value))
            Fail("ROperation::Val differs from EvalArith", text);
        return 0;
    }
    if (!SameCode(parsed, oracle))
        Fail("the parser's code differs from the step-by-step parser's", text);
    if (!SameBits(ROperation(text).Val(), value))
        Fail("ROperation::Val differs from EvalArith", text);
    if (!SameBits(RunCode(oracle.data(), oracle.size()), value))
        Fail("the unfolded code gives another value", text);
    return 0;
}
