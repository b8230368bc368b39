// Pieces shared by the expression parser, its step-by-step oracle, the compiler and the evaluator: the step
// routines on doubles, the postfix code the parsers emit, and the parser entry points. Not for use outside src/expr
// (and its tests, bench and fuzz target).
#pragma once

#include <cmath>
#include <cstddef>
#include <cstdint>
#include <string_view>
#include <vector>

#include "expr/expression.h"

namespace expr_internal {

constexpr double kE = kErrorValue;
constexpr double kBig = 1.3407807929942596e154;  // the largest double below 2^512
constexpr double kTiny = 0x1p-511;               // 1.4916681462400413e-154
constexpr double kTrigRange = 450359962737049.6; // 2^52 / 10
constexpr double kPi = 3.141592653589793;
static_assert(kBig == 0x1.fffffffffffffp511, "big is the largest double below 2^512");
static_assert(kE == 0x1.fffffffffffffp1023, "the error value is the largest finite double");

// Trees deeper than this evaluate to the error value: a sound answer where parsing would exhaust the stack.
constexpr int kMaxDepth = 1000;
// Parsing work is bounded too, so that a huge text cannot stall a frame: a parser gives up, and the text
// evaluates to the error value, once it has scanned this many tokens (parser) or characters (step-by-step parser)
// in all. Only texts of many thousand characters that also nest deeply reach it; texts of the player (511
// characters at most) stay far below.
constexpr long kStepsBudget = 1L << 22;
constexpr long kParseBudget = 1L << 24;

inline bool IsE(double v) {
    return v == kE;
}

// The step routines on values. Their checks run in this order; the error value is recognised by exact equality.
inline double Addition(double a, double b) {
    if (IsE(b) || std::fabs(b) > kBig || IsE(a) || std::fabs(a) > kBig)
        return kE;
    return a + b;
}
inline double Soustraction(double a, double b) {
    if (IsE(b) || std::fabs(b) > kBig || IsE(a) || std::fabs(a) > kBig)
        return kE;
    return a - b;
}
// A (nearly) zero right operand wins over everything, even an error on the left.
inline double Multiplication(double a, double b) {
    if (std::fabs(b) < kTiny)
        return 0.0;
    if (IsE(b) || std::fabs(b) > kBig)
        return kE;
    if (std::fabs(a) < kTiny)
        return 0.0;
    if (IsE(a) || std::fabs(a) > kBig)
        return kE;
    return a * b;
}
inline double Division(double a, double b) {
    if (std::fabs(b) < kTiny || IsE(b) || std::fabs(b) > kBig)
        return kE;
    if (std::fabs(a) < kTiny)
        return 0.0;
    if (IsE(a) || std::fabs(a) > kBig)
        return kE;
    return a / b;
}
// A power of zero is zero whatever the exponent, even the error value.
inline double Puissance(double a, double b) {
    if (a == 0)
        return 0.0;
    if (IsE(b) || IsE(a))
        return kE;
    if (std::fabs(b * std::log(std::fabs(a))) > 1024)
        return kE;
    if (a < 0 && b != std::floor(b))
        return kE;
    return std::pow(a, b);
}
// n # x: the n-th root of x.
inline double RacineN(double n, double x) {
    if (IsE(n) || IsE(x) || n == 0)
        return kE;
    if (x * std::log(std::fabs(n)) < -1021)
        return kE;
    if (x >= 0)
        return std::pow(x, 1 / n);
    if (std::fabs(std::fmod(n, 2.0)) == 1)
        return -std::pow(-x, 1 / n);
    return kE;
}
// a E b: a times ten to the power b.
inline double Puiss10(double a, double b) {
    if (IsE(b) || std::fabs(b) > 308)
        return kE;
    if (std::fabs(a) < kTiny)
        return 0.0;
    if (IsE(a) || std::fabs(a) > kBig)
        return kE;
    return a * std::pow(10.0, b);
}
inline double ArcTangente2(double y, double x) {
    if (IsE(x) || std::fabs(x) > kTrigRange || IsE(y) || std::fabs(y) > kTrigRange)
        return kE;
    if (x == 0 && y == 0)
        return kE;
    return std::atan2(y, x);
}
inline double Oppose(double a) {
    return IsE(a) ? kE : -a;
}
inline double Absolu(double a) {
    return IsE(a) ? kE : std::fabs(a);
}
inline double ArcTangente(double a) {
    return IsE(a) ? kE : std::atan(a);
}
inline double Racine(double a) {
    return IsE(a) || a > kBig || a < 0 ? kE : std::sqrt(a);
}
inline double Sinus(double a) {
    return IsE(a) || std::fabs(a) > kTrigRange ? kE : std::sin(a);
}
inline double Cosinus(double a) {
    return IsE(a) || std::fabs(a) > kTrigRange ? kE : std::cos(a);
}
inline double Tangente(double a) {
    return IsE(a) || std::fabs(a) > kTrigRange ? kE : std::tan(a);
}
inline double Logarithme(double a) {
    return IsE(a) || a <= 0 ? kE : std::log(a);
}
inline double Exponentielle(double a) {
    return IsE(a) || a > 1024 ? kE : std::exp(a);
}
inline double ArcSinus(double a) {
    return IsE(a) || std::fabs(a) > 1 ? kE : std::asin(a);
}
inline double ArcCosinus(double a) {
    return IsE(a) || std::fabs(a) > 1 ? kE : std::acos(a);
}

inline bool IsBinary(ROperator op) {
    switch (op) {
    case ROperator::List:
    case ROperator::Sum:
    case ROperator::Difference:
    case ROperator::Product:
    case ROperator::Quotient:
    case ROperator::Power:
    case ROperator::Root:
    case ROperator::Scientific:
        return true;
    default:
        return false;
    }
}

inline bool IsLeaf(ROperator op) {
    return op == ROperator::Constant || op == ROperator::Invalid;
}

// The routine of a binary node (List excepted: its routine does nothing).
inline double ApplyBinary(ROperator op, double a, double b) {
    switch (op) {
    case ROperator::Sum:
        return Addition(a, b);
    case ROperator::Difference:
        return Soustraction(a, b);
    case ROperator::Product:
        return Multiplication(a, b);
    case ROperator::Quotient:
        return Division(a, b);
    case ROperator::Power:
        return Puissance(a, b);
    case ROperator::Root:
        return RacineN(a, b);
    case ROperator::Scientific:
        return Puiss10(a, b);
    case ROperator::ArcTangent: // the two-argument form
        return ArcTangente2(a, b);
    default:
        return kE;
    }
}

// The routine of a unary node or a one-argument call.
inline double ApplyUnary(ROperator op, double a) {
    switch (op) {
    case ROperator::Negation:
        return Oppose(a);
    case ROperator::SquareRoot:
        return Racine(a);
    case ROperator::Absolute:
        return Absolu(a);
    case ROperator::Sine:
        return Sinus(a);
    case ROperator::Cosine:
        return Cosinus(a);
    case ROperator::Tangent:
        return Tangente(a);
    case ROperator::Logarithm:
        return Logarithme(a);
    case ROperator::Exponential:
        return Exponentielle(a);
    case ROperator::ArcCosine:
        return ArcCosinus(a);
    case ROperator::ArcSine:
        return ArcSinus(a);
    case ROperator::ArcTangent:
        return ArcTangente(a);
    default:
        return kE;
    }
}

// One instruction of the postfix code that the parsers emit, in the order a node's program runs: left operand,
// right operand, then the node's own routine. Constant pushes value, Invalid pushes the error value, Variable pushes
// the number in slot `slot` (a load); an ArcTangent with pair set is the two-argument form (its argument was a
// comma list).
struct Instr {
    ROperator op;
    bool pair;
    short slot;
    double value;
};
using Code = std::vector<Instr>;

enum class ParseStatus {
    Ok,     // code holds the tree
    GaveUp, // the tree is deeper than kMaxDepth, or parsing exceeded its budget: the value is the error value
    Merged, // (texts with slots) a slot's digit runs into other digits or dots: it is no number of its own
};

// Parses any text into code (the parser of Parser.cpp).
ParseStatus ParseArith(std::string_view text, Code& code);

// The same for a text whose characters tagged with a slot number (tags[i] >= 0, one tag per character) are each a
// digit standing for the number that slot holds when the code runs: each becomes a load of its slot. The load
// stands for a plain number (digits and at most one '.'); a number written with an exponent ("mEe", "mE-e") reads
// as the load of its value too, m times ten to the e, except where the grammar would split it: those slots are
// set in `exponents` (one entry per slot, when given), and such a number must be written out.
ParseStatus ParseSlots(std::string_view text, const short* tags, Code& code, std::vector<char>* exponents = nullptr);

// The step-by-step parser, which rewrites the text as the written rules do and recurses into the parts: slow,
// kept as the oracle the parser is checked against (and for the trees of ROperation). Any text.
ParseStatus ParseStepByStep(std::string_view text, Code& code);

// Folds every operation whose operands are constants into its value, as evaluating the code would compute it.
void FoldConstants(Code& code);

// True when every '(' of the text has its ')' and no ')' comes before its '('.
bool BalancedBrackets(std::string_view text);

// Runs code on a stack machine (as Val does) and returns the value on top at the end; `loads` holds the numbers of
// the slots the code loads.
double RunCode(const Instr* code, std::size_t n, const double* loads = nullptr);

// The value of a run of digits and '.': its longest leading decimal number (digits, at most one '.', digits).
double LeadingDecimal(const char* s, std::size_t n);

// True when the constant pi ("pi", "PI" or "Pi") begins at s[i].
inline bool PiAt(const char* s, std::size_t n, std::size_t i) {
    return i + 1 < n && ((s[i] == 'p' && s[i + 1] == 'i') || (s[i] == 'P' && (s[i + 1] == 'I' || s[i + 1] == 'i')));
}

// The built-in function whose name begins at s[i] (names match even when letters follow), or Invalid.
ROperator NameAt(const char* s, std::size_t n, std::size_t i, std::size_t* length);

// The first comma of a text without references that stands outside the two-argument arc tangent's brackets, where
// it makes the text a list whose value is its last member; npos for none.
std::size_t ListComma(std::string_view text);

} // namespace expr_internal
