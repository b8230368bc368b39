// The value table of the arithmetic evaluator: texts over the whole syntax and their exact values (the error
// value and infinities included). Shared by the evaluator's tests and the tests of compiled parameter texts.
#pragma once

#include <cmath>
#include <random>
#include <string>
#include <vector>

#include "expr/expression.h"

namespace expr_table {

// Supplies expected results and random inputs for checking an arithmetic evaluator. ValueTable
// hands out one shared list that pairs a text with the double it must give; where rounding
// matters, the expected side is computed in the evaluator's own grouping and with the standard
// math functions, so that a comparison of bits can succeed. RandomText builds texts from the same
// syntax but gives no expected value, so its output suits checks that compare two ways of
// evaluating one text. The two functions share no state: the table is filled on first use, and the
// generator advances only the engine its caller passes in.
struct Case {
    const char* text;
    // The expression tests compare this bit by bit, so 0 here means positive zero and a difference
    // in the last binary place is a failure.
    double value;
};

// The table is a static inside an inline function, so all source files that include this header
// share one copy, and the returned reference stays valid until the program ends.
inline const std::vector<Case>& ValueTable() {
    // The error value is a finite double, distinct from infinity, and the rows depend on that
    // difference: 10^400 overflows inside pow and must give inf, while 10^445 is stopped by a
    // guard and must give E.
    constexpr double E = kErrorValue;
    const double inf = HUGE_VAL;
    const double pi = 3.141592653589793;
    // List rows follow from operands lying on a stack. "3+(1,2)" leaves 3, 1, 2 and the sum takes
    // the top two, 1+2 = 3; "(1,2)+3" takes 2+3 = 5; "(1,2)*(3,4)" takes 3*4 = 12. Keep the C++
    // grouping of a computed expectation as it stands: 0.1 + (0.2 - 0.3) and (0.1 + 0.2) - 0.3
    // round differently.
    static const std::vector<Case> cases = {
        // Empty, bracketed, trimmed and marked forms.
        {"", E},
        {"()", E},
        {"Error", E},
        {"(5)", 5},
        {"((5))", 5},
        {" 5 ", 5},
        {":5", 5},
        {";(5)", 5},
        // Precedence, loosest first: ',' '+' binary '-' leading '-' call '*' '/' '^' '#' 'E'; left grouping.
        {"1+2*3", 7},
        {"(1+2)*3", 9},
        {"2*3-4*5", -14},
        {"1-2+3", 2},
        {"10-(-5)", 15},
        {"2--3", 5},
        {"2*-3", -6},
        {"4/-2", -2},
        {"-2*-3", 6},
        {"8/4/2", 1},
        {"3-2-1", 0},
        {"2^3^2", 64},
        {"0.1+0.2-0.3", 0.1 + (0.2 - 0.3)}, // '-' binds tighter than '+'
        {"10*1/3", 10 * (1.0 / 3)},         // '/' binds tighter than '*'
        {"6/2 3", 9},                       // side by side is a '*', looser than '/'
        {"-2^2", -4},
        {"-2^0.5", -std::pow(2.0, 0.5)},
        {"2^-1^2", 0.25},
        {"2*-3^2", -18},
        {"2^-1", 0.5},
        {"(-2)^2", 4},
        {"#9", 3},
        {"2#9", 3},
        {"3#-8", -2},
        {"2#-4", E},
        {"2#8^3", std::pow(std::sqrt(8.0), 3.0)},
        {"2#1E2", 10},
        {"##16", 4},
        {"2E#9", 3},
        {"1E2E1", 1000},
        // Side by side operands multiply.
        {"10 5", 50},
        {"1 2 3", 6},
        {"2 (3) 4", 24},
        {"2(3)", 6},
        {"(2)(3)", 6},
        {"2pi", 2 * pi},
        {"2(pi)", 2 * pi},
        {"pi pi", pi * pi},
        {"sin(1)sin(2)", std::sin(1.0) * std::sin(2.0)},
        {"2sin(1)", 2 * std::sin(1.0)},
        {"sin(1)2", std::sin(1.0) * 2},
        // Function arguments with and without brackets.
        {"sin(1)^2", std::pow(std::sin(1.0), 2.0)},
        {"sin 2*3", std::sin(6.0)},
        {"sin 2 3", std::sin(6.0)},
        {"sin 2+3", std::sin(2.0) + 3},
        {"sin 2-1", std::sin(2.0) - 1},
        {"sin 2^2", std::sin(4.0)},
        {"sqrt 4 sqrt 9", 6},
        {"2*sin 3*4", 2 * std::sin(12.0)},
        {"sin sin 1", std::sin(std::sin(1.0))},
        {"sin 2*cos 3*4", std::sin(2.0) * std::cos(12.0)},
        {"sin sqrt 4 sqrt 9", std::sin(2.0) * 3},
        {"sqrt 4/2", std::sqrt(2.0)},
        {"sqrt 16+1", 5},
        {"-sin 1", -std::sin(1.0)},
        {"sin -1", std::sin(-1.0)},
        {"sin2", std::sin(2.0)},
        {"sinpi", std::sin(pi)},
        {"exp ln 2", std::exp(std::log(2.0))},
        {"sin (2)*3", std::sin(2.0) * 3},
        {"sinx*0", 0},
        // Every function name.
        {"sin(0)", 0},
        {"sin(pi/2)", 1},
        {"cos 0", 1},
        {"tan 1", std::tan(1.0)},
        {"tg 1", std::tan(1.0)},
        {"log(2.718281828)", std::log(2.718281828)},
        {"ln 2", std::log(2.0)},
        {"exp 1", std::exp(1.0)},
        {"abs(-3)", 3},
        {"sqrt 2", std::sqrt(2.0)},
        {"asin 1", pi / 2},
        {"arcsin 0.5", std::asin(0.5)},
        {"acos(-1)", pi},
        {"arccos 0.5", std::acos(0.5)},
        {"atan(1)", pi / 4},
        {"atg 2", std::atan(2.0)},
        {"arctan 2", std::atan(2.0)},
        {"arctg(1,1)", std::atan2(1.0, 1.0)},
        {"atan(1,0)", std::atan2(1.0, 0.0)},
        {"atan(-1,-1)", std::atan2(-1.0, -1.0)},
        {"atg(1,2)", std::atan2(1.0, 2.0)},
        {"atan(1,2,3)", std::atan2(2.0, 3.0)},
        {"atan(0,0)", E},
        // Comma lists: the value is the top of the stack.
        {"3,4", 4},
        {"sin 1,2", 2},
        {"sin(1,2)", std::sin(2.0)},
        {"atan 1,2", 2},
        {"(1,2)+3", 5},
        {"3+(1,2)", 3},
        {"(1,2)*(3,4)", 12},
        // The constant.
        {"pi", pi},
        {"PI", pi},
        {"Pi", pi},
        {"(pi)", pi},
        {"2*pi", 2 * pi},
        {"pi-1", pi - 1},
        {"pI", E},
        {"pi2", 2 * pi},
        {"Pie", E},
        // Numbers.
        {"007", 7},
        {"1.", 1},
        {".5", 0.5},
        {".", 0},
        {"1.2.3+1", 1.2 + 1},
        {"0.1", 0.1},
        {"12345678901234567890", 12345678901234567890.0},
        {"0.30000000000000000000000001", 0.3},
        {"1000000000000000000000000000000000000000000000000000000000000000000000000000000000000000000000000000000000"
         "000000000000000000000000000000000000000000000000000000000000000000000000000000000000000000000000000000000"
         "000000000000000000000000000000000000000000000000000000000000000000000000000000000000000000000000000000000"
         "00000000000000000000000000000",
         inf},
        {"1.5E2", 150},
        {"1E309", E},
        {"1E-308", 1e-308},
        {"2E0", 2},
        {"1E-3", 0.001},
        {"1e5", E},
        {"1e+06", E},
        {"1e-05", E},
        // Addition and subtraction: operands beyond big.
        {"1.4E154+1", E},
        {"1+1.4E154", E},
        {"1E154+1", 1e154},
        {"1E308-1", E},
        {"1+abc", E},
        // Multiplication: a (nearly) zero right operand wins, then the right guards, then the left.
        {"abc*0", 0},
        {"0*abc", E},
        {"abc*1E-200", 0},
        {"1E-200*abc", E},
        {"5*1E-200", 0},
        {"1E-200*5", 0},
        {"1E154*1E154", 1e154 * 1e154},
        {"2*1.4E154", E},
        {"1.4E154*2", E},
        // Division.
        {"1/0", E},
        {"0/0", E},
        {"1/1E-200", E},
        {"1/1.4E154", E},
        {"0/5", 0},
        {"1E-200/abc", E},
        {"abc/5", E},
        {"1.4E154/2", E},
        {"6/4", 1.5},
        // Power: zero to anything is zero, then the error value, the magnitude guard, odd roots of negatives.
        {"0^0", 0},
        {"0^(-1)", 0},
        {"0^abc", 0},
        {"abc^0", E},
        {"2^abc", E},
        {"(-2)^0.5", E},
        {"(-8)^(1/3)", E},
        {"(-2)^3", -8},
        {"10^308", std::pow(10.0, 308.0)},
        {"10^400", inf},
        {"10^445", E},
        {"2^1024", inf},
        // n-th root.
        {"0#4", E},
        {"2#abc", E},
        {"(abc)#9", E},
        {"0.001#1000", E},
        {"4#16", 2},
        {"-2#-8", E},
        // Scientific.
        {"0E400", E},
        {"0E5", 0},
        {"1E-400", E},
        {"1.4E154E1", E},
        {"abcE2", E},
        // One-argument routines.
        {"-abc", E},
        {"abs(abc)", E},
        {"atan(abc)", E},
        {"atan(1E300)", std::atan(1e300)},
        {"sqrt(-1)", E},
        {"sqrt(1.4E154)", E},
        {"ln(0)", E},
        {"ln(-1)", E},
        {"log 1", 0},
        {"exp(1024)", inf},
        {"exp(710)", inf},
        {"exp(1025)", E},
        {"exp(-1000)", 0},
        {"acos(2)", E},
        {"arcsin(-1.0000001)", E},
        {"sin(450359962737049)", std::sin(450359962737049.0)},
        {"sin(450359962737049.7)", E},
        {"cos(-450359962737050)", E},
        {"tan(450359962737049.7)", E},
        {"atan(1E15,1)", E},
        {"atan(1,1E15)", E},
        {"atan(abc,1)", E},
        // Invalid forms.
        {"(1+2", E},
        {"1+2)", E},
        {")(", E},
        {"3+", E},
        {"+3", E},
        {"2**3", E},
        {"5-", E},
        {"2^", E},
        {"E", E},
        {"#", E},
        {",", E},
        {"1:2", E},
        {"sin", E},
        {"sin()", E},
        {"2*sin", E},
        {"SIN(1)", E},
        {"Sin(1)", E},
        {"2x", E},
        {"x", E},
        {"abc", E},
        {"2+abc", E},
        {"abc#9", 3},
        // Whitespace: spaces are trimmed; tabs and newlines are removed only after numbers are isolated.
        {"1\t+\n2", 3},
        {"2\n*\n3", 6},
        {"5\t", E},
        {"\t5", E},
        {"(1+2)\t", E},
        {"(sin 1+1)\t", std::sin(2.0)},
        {"3*(1 2)", 36},
        {"(1 2)*3", 36},
        {"3*1 2", 6},
        {"1 .5", 0.5},
        {"(1 .5)", 0.5},
        {"2*(1 .5)", 3},
        {"s in(1)", E},
        {"2*s in(1)", 2 * std::sin(1.0)},
        {"sin\t(2)*3", std::sin(6.0)},
    };
    return cases;
}

// Random texts over the whole syntax (whitespace, bare and bracketed calls, lists, every operator, junk letters
// and markers).
inline std::string RandomText(std::mt19937& rng, int depth) {
    // The draws below use the literal 17, the length of this array. A name added without raising
    // that number is never drawn, and a name removed without lowering it lets the index run past
    // the end.
    static const char* const kNames[] = {"sin",  "cos", "tan",    "tg",    "sqrt", "abs",    "exp",  "ln",    "log",
                                         "atan", "atg", "arctan", "arctg", "asin", "arcsin", "acos", "arccos"};
    // Twelve entries, matched by pick(12). The last one lies just beyond the range that sin, cos
    // and tan accept: the table expects a sine for 450359962737049 and the error value for
    // 450359962737049.7.
    static const char* const kNumbers[] = {"0",   "1",     "2", "3",   "0.5", "12.5",
                                           "100", "1.2.3", ".", "007", "1.",  "450359962737049.7"};
    // Eleven entries, matched by pick(11). Several are near misses of valid syntax: the table
    // gives the error value for "pI", "Sin(1)" and "1e5", where "PI", "sin(1)" and "1E5" would be
    // accepted.
    static const char* const kJunk[] = {"x", ":", ";", "e", "p", "s", "in", "Error", "pI", "Sin", "1e5"};
    // Takes the raw engine output modulo n, giving 0 to n-1; n must be positive. The standard
    // fixes the numbers of mt19937 but not those of its distribution classes, so plain modulo
    // keeps the draws the same across libraries. The order in which the operands of + are
    // evaluated is unspecified, however, so one seed may still give different texts under
    // different compilers.
    auto pick = [&](int n) { return static_cast<int>(rng() % static_cast<unsigned>(n)); };
    // Out of twelve draws, seven give nothing, two a single space, and one each a tab, a newline
    // and two spaces. The declared std::string return type lets callers join the result to a
    // literal with +.
    auto blank = [&]() -> std::string {
        const int k = pick(12);
        return k < 7 ? "" : k < 9 ? " " : k == 9 ? "\t" : k == 10 ? "\n" : "  ";
    };
    // Beyond depth 5 only cases 0 to 2 can be drawn, and these do not recurse, which is what ends
    // the recursion. Started at depth 0, the calls go no deeper than 6, and since a case makes at
    // most two recursive calls, a text has at most 2^6 = 64 leaves.
    switch (depth > 5 ? pick(3) : pick(16)) {
    case 0:
    case 1:
        return kNumbers[pick(12)];
    case 2:
        // Gives "pi" half of the time and the other two accepted spellings a quarter each.
        return pick(2) ? "pi" : pick(2) ? "PI" : "Pi";
    case 3:
        return "(" + blank() + RandomText(rng, depth + 1) + blank() + ")";
    case 4:
        // Indexes the literal for one character, so pick(8) must match its eight operators; nine
        // would reach the terminating NUL. The left side is already a std::string, so the
        // character is appended rather than added as a number.
        return RandomText(rng, depth + 1) + blank() + "+-*/^#E,"[pick(8)] + blank() + RandomText(rng, depth + 1);
    case 5:
        return "-" + blank() + RandomText(rng, depth + 1);
    case 6:
        // The blank before the bracket changes the meaning: the table reads "sin (2)*3" as
        // sin(2)*3 but "sin\t(2)*3" as sin(6).
        return std::string(kNames[pick(17)]) + blank() + "(" + RandomText(rng, depth + 1) + ")";
    case 7:
        // A call without brackets takes the product that follows as its argument, so "sin 2*3" is
        // sin(6). The name is converted to std::string because two character pointers cannot be
        // added.
        return std::string(kNames[pick(17)]) + " " + RandomText(rng, depth + 1);
    case 8:
        // With no separator the name may run straight into a number, the constant, a bracket or
        // another name, as in "sin2", "sinpi" or "sinsin(1)".
        return std::string(kNames[pick(17)]) + RandomText(rng, depth + 1);
    case 9:
        // Neighbours multiply when they stay apart, but if the blank is empty two numbers fuse:
        // "1" and "2" become "12", not a product.
        return RandomText(rng, depth + 1) + blank() + RandomText(rng, depth + 1);
    case 10:
        // Puts a minus right after an operator that binds tighter than subtraction, as in "2*-3"
        // (-6), "2^-1" (0.5) and "1E-3" (0.001).
        return RandomText(rng, depth + 1) + "*/^#E"[pick(5)] + "-" + RandomText(rng, depth + 1);
    case 11:
        // A leading '#' has no left operand and means the square root, so "#9" is 3.
        return "#" + RandomText(rng, depth + 1);
    case 12:
        return RandomText(rng, depth + 1) + kJunk[pick(11)] + RandomText(rng, depth + 1);
    case 13:
        // When the right part itself starts with a minus, this yields a doubled one, such as
        // "2--3", which is 5.
        return RandomText(rng, depth + 1) + "-" + RandomText(rng, depth + 1);
    default:
        // Covers draws 14 and 15, so it is twice as likely as the other cases. A zero on the right
        // wins even over an invalid left side: "abc*0" is 0, while "0*abc" is the error value.
        return RandomText(rng, depth + 1) + "*0";
    }
}

} // namespace expr_table
