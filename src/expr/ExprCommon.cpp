// Helpers shared by the expression parsers and the evaluator: number reading, the table of built-in function
// names, the bracket check, the stack machine that runs postfix code, constant folding, and a list's comma.
#include <cctype>
#include <charconv>
#include <cstring>
#include <string>

#include "base/Numbers.h"
#include "expr/ExprInternal.h"

namespace expr_internal {

namespace {

struct BuiltinName {
    const char* name;
    std::size_t length;
    ROperator op;
};

// No name is a prefix of another, so at most one name begins at any position.
constexpr BuiltinName kNames[] = {
    {"abs", 3, ROperator::Absolute},   {"acos", 4, ROperator::ArcCosine},    {"arccos", 6, ROperator::ArcCosine},
    {"arcsin", 6, ROperator::ArcSine}, {"arctan", 6, ROperator::ArcTangent}, {"arctg", 5, ROperator::ArcTangent},
    {"asin", 4, ROperator::ArcSine},   {"atan", 4, ROperator::ArcTangent},   {"atg", 3, ROperator::ArcTangent},
    {"cos", 3, ROperator::Cosine},     {"exp", 3, ROperator::Exponential},   {"ln", 2, ROperator::Logarithm},
    {"log", 3, ROperator::Logarithm},  {"sin", 3, ROperator::Sine},          {"sqrt", 4, ROperator::SquareRoot},
    {"tan", 3, ROperator::Tangent},    {"tg", 2, ROperator::Tangent},
};

} // namespace

ROperator NameAt(const char* s, std::size_t n, std::size_t i, std::size_t* length) {
    const char c = s[i];
    if (c != 'a' && c != 'c' && c != 'e' && c != 'l' && c != 's' && c != 't')
        return ROperator::Invalid;
    for (const BuiltinName& name : kNames) {
        if (name.name[0] == c && n - i >= name.length && std::memcmp(s + i, name.name, name.length) == 0) {
            *length = name.length;
            return name.op;
        }
    }
    return ROperator::Invalid;
}

double LeadingDecimal(const char* s, std::size_t n) {
    // The number ends at a second '.'.
    std::size_t end = 0;
    bool dot = false, digits = false;
    for (; end < n; ++end) {
        if (s[end] == '.') {
            if (dot)
                break;
            dot = true;
        } else {
            digits = true;
        }
    }
    if (!digits)
        return 0.0;

    // Up to 2^53 with at most 22 decimals the quotient of two exact doubles is the correctly rounded value.
    static constexpr double kPow10[] = {1e0,  1e1,  1e2,  1e3,  1e4,  1e5,  1e6,  1e7,  1e8,  1e9,  1e10, 1e11,
                                        1e12, 1e13, 1e14, 1e15, 1e16, 1e17, 1e18, 1e19, 1e20, 1e21, 1e22};
    std::uint64_t mantissa = 0;
    int decimals = 0;
    bool inFraction = false, exact = true;
    for (std::size_t i = 0; i < end; ++i) {
        if (s[i] == '.') {
            inFraction = true;
            continue;
        }
        mantissa = mantissa * 10 + static_cast<unsigned>(s[i] - '0');
        if (inFraction)
            ++decimals;
        if (mantissa > (std::uint64_t{1} << 53) || decimals > 22) {
            exact = false;
            break;
        }
    }
    if (exact)
        return static_cast<double>(mantissa) / kPow10[decimals];

    double value = 0.0;
    if (!ParseFixedReal(s, s + end, value)) {
        // Out of range means too large when the whole part has a non-zero digit, too small otherwise.
        for (std::size_t i = 0; i < end && s[i] != '.'; ++i)
            if (s[i] != '0')
                return HUGE_VAL;
        return 0.0;
    }
    return value;
}

bool BalancedBrackets(std::string_view text) {
    long depth = 0;
    for (char c : text) {
        if (c == '(') {
            ++depth;
        } else if (c == ')') {
            if (--depth < 0)
                return false;
        }
    }
    return depth == 0;
}

double RunCode(const Instr* code, std::size_t n, const double* loads) {
    // The stack never holds more values than the code pushes.
    double local[64];
    thread_local std::vector<double> large;
    double* stack = local;
    if (n > 64) {
        if (large.size() < n)
            large.resize(n);
        stack = large.data();
    }
    std::size_t top = 0; // one past the top value
    for (std::size_t i = 0; i < n; ++i) {
        const Instr& in = code[i];
        switch (in.op) {
        case ROperator::Constant:
            stack[top++] = in.value;
            break;
        case ROperator::Variable:
            stack[top++] = loads[in.slot];
            break;
        case ROperator::Invalid:
            stack[top++] = kE;
            break;
        case ROperator::List:
            break; // both members stay on the stack
        default:
            if (IsBinary(in.op) || (in.op == ROperator::ArcTangent && in.pair)) {
                const double b = stack[--top];
                stack[top - 1] = ApplyBinary(in.op, stack[top - 1], b);
            } else {
                stack[top - 1] = ApplyUnary(in.op, stack[top - 1]);
            }
            break;
        }
    }
    return top > 0 ? stack[top - 1] : kE;
}

void FoldConstants(Code& code) {
    // An operation whose operands are the instructions just before it, each pushing a known value, consumes
    // exactly those values. A list keeps both members, so it is left alone, and so is what reads it.
    const auto known = [](const Instr& in) { return in.op == ROperator::Constant || in.op == ROperator::Invalid; };
    const auto value = [](const Instr& in) { return in.op == ROperator::Constant ? in.value : kE; };
    std::size_t out = 0;
    for (const Instr& in : code) {
        const bool binary = IsBinary(in.op) && in.op != ROperator::List;
        const bool unary = !IsBinary(in.op) && !IsLeaf(in.op) && in.op != ROperator::Variable && !in.pair;
        if (binary && out >= 2 && known(code[out - 2]) && known(code[out - 1])) {
            code[out - 2] = {ROperator::Constant, false, 0,
                             ApplyBinary(in.op, value(code[out - 2]), value(code[out - 1]))};
            --out;
        } else if (unary && out >= 1 && known(code[out - 1])) {
            code[out - 1] = {ROperator::Constant, false, 0, ApplyUnary(in.op, value(code[out - 1]))};
        } else {
            code[out++] = in;
        }
    }
    code.resize(out);
}

// The first comma outside the two-argument arc tangent's brackets of a text without references; npos for none.
std::size_t ListComma(std::string_view text) {
    std::string arcTangent; // one flag for each bracket open: '1' after an arc tangent's name
    for (std::size_t i = 0; i < text.size(); ++i) {
        if (text[i] == '(') {
            std::size_t j = i;
            while (j > 0 && std::isalpha(static_cast<unsigned char>(text[j - 1])))
                --j;
            const std::string_view word = text.substr(j, i - j);
            arcTangent += word == "atan" || word == "atg" || word == "arctan" || word == "arctg" ? '1' : '0';
        } else if (text[i] == ')' && !arcTangent.empty()) {
            arcTangent.pop_back();
        } else if (text[i] == ',' && (arcTangent.empty() || arcTangent.back() == '0')) {
            return i;
        }
    }
    return std::string_view::npos;
}

} // namespace expr_internal

std::vector<std::string_view> ExpressionFunctionNames() {
    std::vector<std::string_view> out;
    for (const expr_internal::BuiltinName& name : expr_internal::kNames)
        out.emplace_back(name.name, name.length);
    return out;
}

bool IsExpressionWord(std::string_view word) {
    if ((word.size() == 2 && expr_internal::PiAt(word.data(), 2, 0)) || word == "E" || word == "Error")
        return true;
    for (const expr_internal::BuiltinName& name : expr_internal::kNames)
        if (word == std::string_view(name.name, name.length))
            return true;
    return false;
}
