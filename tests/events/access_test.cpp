// Parameter expressions: which number each OBJ(...) and VAL(...) reference becomes and in what written form,
// the cutting of references, and the embedded expressions of texts.
#include <gtest/gtest.h>

#include <cmath>
#include <set>

#include "events/Access.h"
#include "events/EventTestSupport.h"
#include "expr/expression.h"
#include "base/Random.h"
#include "scene/SceneIG.h"

namespace {

class Expressions : public ::testing::Test {
protected:
    void SetUp() override {
        auto& o = scene.objects;
        o.push_back(evtest::MakeObject("a", 10));              // 0
        o.push_back(evtest::MakeObject("a", 20));              // 1
        o.push_back(evtest::MakeObject("b", 123.456789f, -3)); // 2
        o[2].direc = 2;
        o[2].sprite = 3;
        o[2].anim = 1;
        o[2].variables.noms = {"v", "x", "v", "v)"};
        o[2].variables.valeurs = {1, 99, 2.5f, 8};
        o.push_back(evtest::MakeObject("big", 1500000, -1234567));    // 3
        o.push_back(evtest::MakeObject("tiny", 0.00001f, -2.5e-7f));  // 4
        o.push_back(evtest::MakeObject("round", 999999.5f, 0.0001f)); // 5
        scene.variables.noms = {"score", "huge", "score2", "score2"};
        scene.variables.valeurs = {4.5f, 1e10f, 1, 7};
        scene.data.sourisX = 5;
        scene.data.vueX = 100;
        scene.data.sourisY = 7;
        scene.data.vueY = -3;
        scene.data.tempsFrame = 0.25f;
    }
    SceneIG scene;
};

struct Substitution {
    const char* text;
    const char* plain; // the text the arithmetic must be given
};

// Each text must evaluate exactly as the plain text that its references stand for.
TEST_F(Expressions, ReferencesBecomeTheirNumbers) {
    const Substitution cases[] = {
        {"OBJ(a[x])*2", "10*2"},
        {"OBJ(b[x])", "123.457"}, // six significant digits
        {"OBJ(b[y])^2", "-3^2"},  // textual: no brackets are added
        {"2*OBJ(b[y])", "2*-3"},
        {"OBJ(b[direc])+OBJ(b[sprite])*10+OBJ(b[anim])*100", "2+3*10+1*100"},
        {"OBJ(b[v])", "2.5"},    // the last variable of the name
        {"OBJ(b[none])", "0"},   // no such variable
        {"OBJ(zz[x])+1", "0+1"}, // no such object
        {"OBJ(b[X])", "0"},      // properties are case-sensitive
        // Exponent forms are written the way the arithmetic reads them.
        {"OBJ(big[x])", "1.5E6"},
        {"OBJ(big[y])", "-1.23457E6"},
        {"OBJ(tiny[x])", "1E-5"},
        {"OBJ(tiny[y])*2", "-2.5E-7*2"},
        {"OBJ(round[x])", "1E6"},
        {"OBJ(round[y])", "0.0001"},
        {"VAL(huge[])", "1E10"},
        // Cutting rules.
        {"OBJ(b)", "0"},                            // the name "b)" finds nothing; the ')' closes the reference
        {"OBJ(a[x]+OBJ(b[y])", "10"},               // one reference through the first ')'
        {"1+OBJ(a[x]", "1+10a[x]"},                 // no ')': only the marker is replaced
        {"OBJ(b[v)", "8"},                          // no ']': the property runs to the end
        {"VAL(SourisX[])+VAL(SourisY[])", "105+4"}, // the mouse in scene coordinates
        {"VAL(VueX[])*VAL(VueY[])", "100*-3"},
        {"VAL(TempsFrame[])", "0.25"},
        {"VAL(score[])*10", "4.5*10"},
        {"VAL(score2[])", "7"},
        {"VAL(SourisX)", "0"}, // without brackets the keyword is "SourisX)"
        {"VAL(random[abc])", "0"},
        {"VAL(random[-5])", "0"}, // a negative bound gives 0
        {"VAL(random[0])", "0"},
        {"VAL(OBJ(a[x])[])", "0"}, // object references first: VAL(10[]) names no variable
    };
    for (const Substitution& c : cases) {
        EXPECT_EQ(EvalExp(c.text, &scene, nullptr), EvalArith(c.plain)) << c.text << " should read as " << c.plain;
    }
    // The forms that matter are numbers, not the error value.
    EXPECT_EQ(EvalExp("OBJ(big[x])", &scene, nullptr), 1500000);
    EXPECT_DOUBLE_EQ(EvalExp("OBJ(tiny[x])", &scene, nullptr), 1e-5);
    EXPECT_DOUBLE_EQ(EvalExp("OBJ(tiny[y])", &scene, nullptr), -2.5e-7);
    EXPECT_EQ(EvalExp("OBJ(b[x])", &scene, nullptr), 123.457);
}

TEST_F(Expressions, ObjectListChoosesTheObject) {
    const std::vector<int> second{1};
    const std::vector<int> none;
    const std::vector<int> order{4, 1, 0};
    EXPECT_EQ(EvalExp("OBJ(a[x])*2", &scene, nullptr), 20);
    EXPECT_EQ(EvalExp("OBJ(a[x])*2", &scene, &second), 40);
    EXPECT_EQ(EvalExp("OBJ(a[x])*2", &scene, &none), 0);
    EXPECT_EQ(EvalExp("OBJ(a[x])", &scene, &order), 20); // the first in the list's order
}

TEST_F(Expressions, RandomDrawsWithinBounds) {
    SeedRng(3);
    std::set<double> seen;
    for (int i = 0; i < 200; ++i) {
        const double v = EvalExp("VAL(random[6])", &scene, nullptr);
        EXPECT_GE(v, 0);
        EXPECT_LE(v, 6);
        EXPECT_EQ(v, std::floor(v));
        seen.insert(v);
    }
    EXPECT_EQ(seen.size(), 7u);
    EXPECT_LE(EvalExp("VAL(random[ 2x])", &scene, nullptr), 2); // read as 2
}

TEST_F(Expressions, LongTextsAreEvaluatedWhole) {
    std::string text = "OBJ(a[x])";
    for (int i = 0; i < 300; ++i)
        text += "+1";
    ASSERT_GT(text.size(), 511u);
    EXPECT_EQ(EvalExp(text, &scene, nullptr), 310);
}

TEST_F(Expressions, TextsReplaceTheirEmbeddedExpressions) {
    const struct {
        const char* text;
        const char* expected;
    } cases[] = {
        {"Score : CAL\"VAL(score[])*10\" points", "Score : 45 points"},
        {"sans expression", "sans expression"},
        {"CAL\"1+1\"CAL\"OBJ(b[x])\"", "2123.457"},
        {"fin CAL\"2*3", "fin 6"},                 // no closing quote: to the end
        {"x = CAL\"OBJ(big[x])\"", "x = 1.5e+06"}, // shown, so in the usual general format
        {"cal\"1\" CAL \"1\"", "cal\"1\" CAL \"1\""},
    };
    for (const auto& c : cases)
        EXPECT_EQ(EvalTxt(c.text, &scene, nullptr), c.expected) << c.text;
    const std::vector<int> second{1};
    EXPECT_EQ(EvalTxt("CAL\"OBJ(a[x])\"", &scene, &second), "20");
}

} // namespace
