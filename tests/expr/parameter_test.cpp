// Parameter expressions compiled in expr, read through a reader of the test's own: each reference is read once,
// every OBJ reference before any VAL reference, and the value is that of the text with each value written in its
// reference's place, bit for bit, whatever the value's written form does to the grammar there.
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <map>
#include <string>
#include <vector>

#include "expr/Parameter.h"
#include "expr/expression.h"

namespace {

bool SameBits(double a, double b) {
    return std::memcmp(&a, &b, sizeof a) == 0;
}

// Values by name; records what was read, in order.
class TableReader final : public ReferenceReader {
public:
    ReferenceValue Read(const ExprReference& r) override {
        read.push_back(std::string(r.kind == ExprReference::Kind::Object ? "OBJ " : "VAL ") + r.name + "[" +
                       r.property + "]");
        const auto it = values.find(r.name);
        return it == values.end() ? ReferenceValue() : it->second;
    }
    std::map<std::string, ReferenceValue> values;
    std::vector<std::string> read;
};

TEST(Parameter, ReadsEachReferenceOnceObjectsFirstInTextOrder) {
    const std::string text = "VAL(v[])+OBJ(a[x])*VAL(w[6])-OBJ(b[y])";
    const std::vector<std::string> order = {"OBJ a[x]", "OBJ b[y]", "VAL v[]", "VAL w[6]"};
    TableReader compiled, written;
    EvalParameter(*CompileParameter(text), compiled);
    EvalWrittenOut(text, written);
    EXPECT_EQ(compiled.read, order);
    EXPECT_EQ(written.read, order);
}

TEST(Parameter, ValueIsThatOfTheWrittenText) {
    const ReferenceValue zero;
    const struct {
        const char* text;
        ReferenceValue a;
        const char* written;
    } kCases[] = {
        {"OBJ(a[x])*2", ReferenceValue::Real(123.456789), "123.457*2"}, // six significant digits
        {"OBJ(a[x])*2", ReferenceValue::Real(0.1f), "0.1*2"},           // not the float's own digits
        {"OBJ(a[x])^2", ReferenceValue::Real(-3), "-3^2"},              // the minus covers the power
        {"(OBJ(a[x]))^2", ReferenceValue::Real(-3), "(-3)^2"},
        {"2 OBJ(a[x])", ReferenceValue::Real(-3), "2 -3"}, // a difference, not a product
        {"2^OBJ(a[x])", ReferenceValue::Whole(-2), "2^-2"},
        {"OBJ(a[x])*1", ReferenceValue::Real(-0.0), "-0*1"},
        {"OBJ(a[x])-1", ReferenceValue::Real(1.5e6), "1.5E6-1"}, // an exponent, written with the operator
        {"2E OBJ(a[x])", ReferenceValue::Real(1.5e6), "2E 1.5E6"},
        {"OBJ(a[x])*3", ReferenceValue::Real(-1e-5), "-1E-5*3"},
        {"sin;OBJ(a[x])", ReferenceValue::Real(1.5e6), "sin;1.5E6"},       // the argument ends at 1.5
        {"OBJ(a[x])\t", ReferenceValue::Real(1.5e6), "1.5E6\t"},           // no group between tabs
        {"OBJ(a[x])s in(1)", ReferenceValue::Real(1.5e6), "1.5E6s in(1)"}, // split, the rest reads as a call
        {"5OBJ(a[x])", ReferenceValue::Whole(3), "53"},                    // digits join
        {"(OBJ(a[x]) 5)", ReferenceValue::Whole(3), "(3 5)"},              // so does whitespace inside brackets
        {"OBJ(a[x]) 5", ReferenceValue::Whole(3), "3 5"},                  // not outside them
        {"OBJ(a[x]).5", ReferenceValue::Whole(3), "3.5"},
        {"OBJ(a[x])OBJ(a[x])", ReferenceValue::Whole(1), "11"},
        {"OBJ(a[x])*0", ReferenceValue::Real(NAN), "nan*0"},
        {"OBJ(a[x])+1", ReferenceValue::Real(INFINITY), "inf+1"},
        {"sin OBJ(a[x]) OBJ(zz[x])", ReferenceValue::Real(2), "sin 2 0"}, // nothing there reads 0
        {"OBJ(a[x])+OBJ(a[x])+OBJ(a[x])+OBJ(a[x])+OBJ(a[x])", ReferenceValue::Real(-1.25),
         "-1.25+-1.25+-1.25+-1.25+-1.25"},
        {"OBJ(a[x])*2", zero, "0*2"},
    };
    for (const auto& c : kCases) {
        TableReader reader;
        reader.values["a"] = c.a;
        const double expected = EvalArith(c.written);
        EXPECT_TRUE(SameBits(EvalParameter(*CompileParameter(c.text), reader), expected))
            << c.text << " should read as " << c.written << " = " << expected;
        EXPECT_TRUE(SameBits(EvalWrittenOut(c.text, reader), expected)) << c.text;
        double constant = 0;
        EXPECT_FALSE(ParameterConstant(*CompileParameter(c.text), &constant)) << c.text;
    }
    double constant = 0;
    ASSERT_TRUE(ParameterConstant(*CompileParameter("2*3"), &constant));
    EXPECT_EQ(constant, 6);
}

// A resolver's fields reach the reader of that program alone: the same text by text, compiled before or after it
// and through the cache, reads unresolved references.
TEST(Parameter, ResolvedReferencesAreTheirProgramsOwn) {
    class Resolutions final : public ReferenceReader {
    public:
        ReferenceValue Read(const ExprReference& r) override {
            seen.push_back(r.name + ":" + std::to_string(r.reads) + "," + std::to_string(r.object) + "," +
                           std::to_string(r.variable));
            return ReferenceValue::Whole(r.object);
        }
        std::vector<std::string> seen;
    };
    const std::string text = "OBJ(a[x])*10+VAL(v[])";
    int next = 0;
    const auto resolve = [&next](ExprReference& r) {
        r.reads = 7;
        r.object = ++next;
        r.variable = r.kind == ExprReference::Kind::Scene ? 40 : -1;
    };
    Resolutions before, resolved, after;
    EXPECT_EQ(EvalParameter(text, before), -11);
    EXPECT_EQ(EvalParameter(*CompileParameter(text, resolve), resolved), 12);
    EXPECT_EQ(EvalParameter(text, after), -11);
    EXPECT_EQ(before.seen, (std::vector<std::string>{"a:-1,-1,-1", "v:-1,-1,-1"}));
    EXPECT_EQ(resolved.seen, (std::vector<std::string>{"a:7,1,-1", "v:7,2,40"}));
    EXPECT_EQ(after.seen, before.seen);
}

} // namespace
