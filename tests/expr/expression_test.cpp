// The arithmetic evaluator: the value of each text (exact to the bit, the error value and infinities included),
// the shape of the trees, the agreement of the parser with the step-by-step one, robustness against hostile
// texts, the cache, and the eval subcommand.
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <random>
#include <string>

#include "expr/ExprInternal.h"
#include "expr/ValueTable.h"
#include "expr/expression.h"
#include "support/Process.h"

namespace {

constexpr double E = kErrorValue;
const double inf = HUGE_VAL;
const double pi = 3.141592653589793;

bool SameBits(double a, double b) {
    return std::memcmp(&a, &b, sizeof a) == 0;
}

std::string Show(const std::string& text) {
    std::string out;
    for (unsigned char c : text)
        out += c == '\t' ? std::string("\\t") : c == '\n' ? std::string("\\n") : std::string(1, static_cast<char>(c));
    return "'" + out + "'";
}

// Every evaluation path gives the same value: a fresh tree from the step-by-step parser (twice: Val touches only
// its stack), and EvalArith, through the parser, both before and after the text is cached.
void ExpectValue(const std::string& text, double expected) {
    ROperation tree(text);
    const double first = tree.Val();
    EXPECT_TRUE(SameBits(first, expected)) << Show(text) << " gives " << first << ", expected " << expected;
    EXPECT_TRUE(SameBits(tree.Val(), first)) << Show(text) << " changes when evaluated again";
    EXPECT_TRUE(SameBits(EvalArith(text), first)) << Show(text) << ": EvalArith differs";
    EXPECT_TRUE(SameBits(EvalArith(text), first)) << Show(text) << ": cached value differs";
}

TEST(Expression, ValueTable) {
    for (const expr_table::Case& c : expr_table::ValueTable())
        ExpectValue(c.text, c.value);
}

// The tree shows the grouping, not only the value.
TEST(Expression, TreeShape) {
    ROperation power("2^3^2");
    ASSERT_EQ(power.op, ROperator::Power);
    EXPECT_EQ(power.left->op, ROperator::Power);
    EXPECT_EQ(power.right->op, ROperator::Constant);
    EXPECT_EQ(power.right->constant, 2);

    ROperation sum("1+2-3");
    ASSERT_EQ(sum.op, ROperator::Sum);
    EXPECT_EQ(sum.right->op, ROperator::Difference);

    ROperation product("2*3/4");
    ASSERT_EQ(product.op, ROperator::Product);
    EXPECT_EQ(product.right->op, ROperator::Quotient);

    ROperation list("atan(1,2,3)");
    ASSERT_EQ(list.op, ROperator::ArcTangent);
    ASSERT_EQ(list.right->op, ROperator::List);
    EXPECT_EQ(list.right->NMembers(), 3);
    EXPECT_FALSE(list.left);

    ROperation dropped("abc#9");
    EXPECT_EQ(dropped.op, ROperator::SquareRoot);
    EXPECT_FALSE(dropped.left);
    ROperation root("3#9");
    EXPECT_EQ(root.op, ROperator::Root);

    ROperation bare("2*sin 3*4");
    ASSERT_EQ(bare.op, ROperator::Product);
    ASSERT_EQ(bare.right->op, ROperator::Sine);
    EXPECT_EQ(bare.right->right->op, ROperator::Product);

    ROperation invalid("0*abc");
    EXPECT_EQ(invalid.right->op, ROperator::Invalid);
    EXPECT_EQ(invalid.right->constant, E);
}

// On every text the parser's code is exactly the step-by-step parser's: the same tree, the same constants.
TEST(Expression, ParserAgreesWithStepByStepParser) {
    using namespace expr_internal;
    std::mt19937 rng(20240611);
    for (int i = 0; i < 20000; ++i) {
        const std::string text = expr_table::RandomText(rng, 0);
        Code parsed, oracle;
        ASSERT_EQ(ParseArith(text, parsed), ParseStepByStep(text, oracle)) << Show(text);
        ASSERT_EQ(parsed.size(), oracle.size()) << Show(text);
        for (std::size_t k = 0; k < parsed.size(); ++k) {
            ASSERT_EQ(parsed[k].op, oracle[k].op) << Show(text) << " at " << k;
            ASSERT_EQ(parsed[k].pair, oracle[k].pair) << Show(text) << " at " << k;
            ASSERT_TRUE(parsed[k].op != ROperator::Constant || SameBits(parsed[k].value, oracle[k].value))
                << Show(text);
        }
        // The folded tree, the folded code and the unfolded code agree too.
        const double unfolded = RunCode(oracle.data(), oracle.size());
        ASSERT_TRUE(SameBits(ROperation(text).Val(), unfolded)) << Show(text);
        FoldConstants(parsed);
        ASSERT_TRUE(SameBits(RunCode(parsed.data(), parsed.size()), unfolded)) << Show(text);
    }
}

// A huge text is evaluated once through each path: the tree and EvalArith.
void ExpectHuge(const std::string& text, double expected) {
    EXPECT_TRUE(SameBits(EvalArith(text), expected)) << text.size() << " characters from " << Show(text.substr(0, 20));
    EXPECT_TRUE(SameBits(ROperation(text).Val(), expected));
}

TEST(Expression, HostileTextsEvaluateWithoutCrashing) {
    using expr_internal::kMaxDepth;
    ExpectHuge(std::string(65536, '('), E);
    ExpectHuge(std::string(65536, ')'), E);
    ExpectHuge(std::string(100000, '(') + "1" + std::string(100000, ')'), 1);
    ExpectHuge(std::string(100000, '(') + "x" + std::string(100000, ')'), E);
    ExpectHuge(std::string(100000, '-') + "1", E);
    std::string nested;
    for (int i = 0; i < 50000; ++i)
        nested += "sin(";
    ExpectHuge(nested + "1" + std::string(50000, ')'), E);
    std::string operators;
    for (int i = 0; i < 6554; ++i)
        operators += "+-*/^#E,:;";
    ExpectHuge(operators, E);

    // Trees deeper than the limit give the error value, from either parser; at the limit they still evaluate.
    ExpectValue(std::string(kMaxDepth - 1, '-') + "1", (kMaxDepth - 1) % 2 ? -1 : 1);
    ExpectValue(std::string(kMaxDepth, '-') + "1", E);
    ExpectValue(std::string(kMaxDepth - 2, '-') + "abc*0", 0); // junk leaves at the limit
    ExpectValue(std::string(kMaxDepth - 1, '-') + "abc*0", E);
    std::string sum = "1";
    for (int i = 0; i < 600; ++i)
        sum += "+1";
    ExpectValue(sum, 601);
    ExpectValue(sum + "+abc*0", 601);
    ExpectValue("1" + operators.substr(0, 400) + "1", 1); // a list whose last member is ':;1'
    ExpectValue("1" + operators.substr(0, 400) + "*1", E);

    std::string high;
    for (int c = 0x80; c <= 0xFF; ++c) {
        ExpectValue(std::string(1, static_cast<char>(c)), E);
        high += static_cast<char>(c);
    }
    ExpectValue(high, E);
    ExpectValue("1+" + high, E);

    // NUL-free junk: whatever it gives, every path gives the same.
    std::mt19937 rng(7);
    for (int i = 0; i < 2000; ++i) {
        std::string junk(rng() % 200, ' ');
        for (char& c : junk)
            c = static_cast<char>(1 + rng() % 255);
        const double value = EvalArith(junk);
        EXPECT_TRUE(SameBits(ROperation(junk).Val(), value)) << Show(junk);
    }
}

TEST(Expression, CacheKeepsValuesRightWhenFull) {
    // Far more distinct texts than the cache holds, then the first ones again.
    for (int round = 0; round < 2; ++round)
        for (int i = 0; i < 20000; ++i)
            ASSERT_EQ(EvalArith(std::to_string(i) + "+0.5"), i + 0.5) << i;
    const std::string same = "2*3+4";
    ASSERT_EQ(EvalArith(std::string_view(same.data(), 3)), 6); // a prefix is its own text
    ASSERT_EQ(EvalArith(same), 10);
}

TEST(EvalTool, PrintsOneValuePerLine) {
    const std::string dir = MakeTempDir();
    WriteWholeFile(dir + "/in.txt", "2*3+4\n1e5\n-3^2\n\nexp(710)\nsin 2*3\r\n1/3");
    ProcessResult r = RunProcess({"/bin/sh", "-c", std::string("'") + LUDOVANT_TOOL + "' eval < in.txt"}, dir);
    EXPECT_EQ(r.status, 0) << r.err;
    EXPECT_EQ(r.out, "10\n1.7976931348623157e+308\n-9\n1.7976931348623157e+308\ninf\n-0.27941549819892586\n"
                     "0.33333333333333331\n");

    // With -z a text may hold newlines.
    WriteWholeFile(dir + "/in0.txt", std::string("1\t+\n2\0(5)\t", 10));
    r = RunProcess({"/bin/sh", "-c", std::string("'") + LUDOVANT_TOOL + "' eval -z < in0.txt"}, dir);
    EXPECT_EQ(r.status, 0) << r.err;
    EXPECT_EQ(r.out, "3\n1.7976931348623157e+308\n");

    r = RunProcess({LUDOVANT_TOOL, "eval", "--bogus"}, dir);
    EXPECT_EQ(r.status, 2);
    EXPECT_NE(r.err.find("unknown argument '--bogus'"), std::string::npos);
    r = RunProcess({LUDOVANT_TOOL, "eval", "--help"}, dir);
    EXPECT_EQ(r.status, 0);
    EXPECT_NE(r.out.find("Usage: ludovant-tool eval"), std::string::npos);
}

} // namespace
