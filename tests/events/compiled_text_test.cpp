// Parameter texts compiled once give, bit for bit, the value of substituting their references and parsing the
// result: on every text of the evaluator's value table with references put in, on generated texts, and on
// generated texts read with generated values (signs, zeros of both signs, non-integers, ties of the six-digit
// rounding, huge and tiny values, inf, nan). The per-scene name index answers as a scan of the object list does,
// through Create, Delete and Duplicate.
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <random>
#include <string>
#include <vector>

#include "actions/ActionTestSupport.h"
#include "events/Access.h"
#include "events/Chercher.h"
#include "events/EventTestSupport.h"
#include "events/SceneExpressions.h"
#include "expr/ValueTable.h"
#include "base/Random.h"
#include "scene/SceneIG.h"

namespace {

bool SameBits(double a, double b) {
    return std::memcmp(&a, &b, sizeof a) == 0;
}

// References of every kind and written form, well-formed and not: numbers in both notations and of both
// signs, missing objects and variables, references without ')' or brackets, references inside references,
// and VAL references whose parts come after an OBJ reference (read from the substituted text).
const char* const kReferences[] = {
    "OBJ(a[x])",
    "OBJ(b[y])",
    "OBJ(big[x])",
    "OBJ(big[y])",
    "OBJ(tiny[x])",
    "OBJ(tiny[y])",
    "OBJ(round[x])",
    "OBJ(b[v])",
    "OBJ(b[direc])",
    "OBJ(zz[x])",
    "OBJ(b[forceX])",
    "VAL(score[])",
    "VAL(huge[])",
    "VAL(VueX[])",
    "VAL(SourisY[])",
    "VAL(TempsFrame[])",
    "VAL(none[])",
    "VAL(score2[])",
    "OBJ(a[x]",
    "VAL(score[]",
    "VAL(score)",
    "OBJ(a)",
    "OBJ(VAL(x)[y])",
    "VAL(x[OBJ(a[x])])",
    "VAL(OBJ(b[y])[])",
    "VAL(random[7])",
    "OBJ(b[v)])",
    "VAL(a]b[c)",
    "OBJ(",
    "VAL(",
};

class CompiledTexts : public ::testing::Test {
protected:
    void SetUp() override {
        auto& o = scene.objects;
        o.push_back(evtest::MakeObject("a", 10));
        o.push_back(evtest::MakeObject("a", 20));
        o.push_back(evtest::MakeObject("b", 123.456789f, -3));
        o[2].direc = 2;
        o[2].variables.noms = {"v", "x", "v", "v)"};
        o[2].variables.valeurs = {1, 99, 2.5f, 8};
        o.push_back(evtest::MakeObject("big", 1500000, -1234567));
        o.push_back(evtest::MakeObject("tiny", 0.00001f, -2.5e-7f));
        o.push_back(evtest::MakeObject("round", 999999.5f, 0.0001f));
        scene.variables.noms = {"score", "huge", "score2", "score2"};
        scene.variables.valeurs = {4.5f, 1e10f, -1, 7};
        scene.data.sourisY = 7;
        scene.data.vueX = 100;
        scene.data.tempsFrame = 0.25f;
    }

    // Both ways, with the whole scene and with an object list, twice (the second time from the caches), and
    // compiled with the scene's slots, the random draws starting from the same seed.
    void ExpectSame(const std::string& text) {
        const std::vector<int> list = {2, 1};
        const std::shared_ptr<const CompiledExpression> compiled = CompileExpression(text, &scene);
        for (const std::vector<int>* objList : {static_cast<const std::vector<int>*>(nullptr), &list}) {
            SeedRng(77);
            const double slow = EvalExpSubstituted(text, &scene, objList);
            for (int round = 0; round < 2; ++round) {
                SeedRng(77);
                const double fast = EvalExp(text, &scene, objList);
                ASSERT_TRUE(SameBits(fast, slow))
                    << "'" << text << "' gives " << fast << ", substituted " << slow << (objList ? " (list)" : "");
            }
            SeedRng(77);
            const double slotted = EvalExp(*compiled, &scene, objList);
            ASSERT_TRUE(SameBits(slotted, slow)) << "'" << text << "' compiled with the scene gives " << slotted
                                                 << ", substituted " << slow << (objList ? " (list)" : "");
        }
        ++checked;
    }

    SceneIG scene;
    int checked = 0;
};

TEST_F(CompiledTexts, ValueTableWithReferencesPutIn) {
    std::mt19937 rng(5);
    for (const expr_table::Case& c : expr_table::ValueTable()) {
        const std::string text = c.text;
        ExpectSame(text); // no reference: the compiled text is its value
        // Each reference at the start, at the end and at a random place, and two references at once.
        for (const char* ref : kReferences) {
            const size_t at = text.empty() ? 0 : rng() % (text.size() + 1);
            ExpectSame(ref + text);
            ExpectSame(text + ref);
            ExpectSame(text.substr(0, at) + ref + text.substr(at));
            const char* other = kReferences[rng() % std::size(kReferences)];
            ExpectSame(text.substr(0, at) + ref + text.substr(at) + other);
        }
    }
    EXPECT_GT(checked, 20000);
}

TEST_F(CompiledTexts, GeneratedTextsWithReferences) {
    std::mt19937 rng(20240611);
    for (int i = 0; i < 20000; ++i) {
        std::string text = expr_table::RandomText(rng, 0);
        for (int k = static_cast<int>(rng() % 4); k > 0; --k) {
            const size_t at = rng() % (text.size() + 1);
            text.insert(at, kReferences[rng() % std::size(kReferences)]);
        }
        ExpectSame(text);
    }
}

// A value of any kind a reference reads: whole and fractional, of both signs, near and at the places where the
// six-digit writing rounds, changes form or ties, beyond its fixed form, and not numbers at all.
float RandomValue(std::mt19937& rng) {
    static const float kEdges[] = {0.0f,        -0.0f,      0.5f,  -0.5f,   100000.5f,     999999.5f,
                                   999999.4f,   -999999.6f, 1e6f,  0.0001f, 0.0000999995f, 9.999995f,
                                   123.456789f, -150,       1e-5f, 3.4e38f, -2.5e-7f,      1e-40f,
                                   INFINITY,    -INFINITY,  NAN,   0.1f,    1234565.0f,    12.34565f};
    switch (rng() % 6) {
    case 0:
        return static_cast<float>(static_cast<int>(rng() % 4001) - 2000);
    case 1:
        return static_cast<float>(static_cast<int>(rng() % 2000001) - 1000000) / 64.0f;
    case 2: {
        const uint32_t bits = static_cast<uint32_t>(rng());
        float v;
        std::memcpy(&v, &bits, sizeof v);
        return v;
    }
    case 3:
        return kEdges[rng() % std::size(kEdges)];
    case 4:
        return std::ldexp(static_cast<float>(rng() % 16777216) / 16777216.0f, static_cast<int>(rng() % 60) - 30) *
               (rng() % 2 ? -1.0f : 1.0f);
    default:
        return static_cast<float>(static_cast<int>(rng() % 2000001) - 1000000) / 1000.0f;
    }
}

TEST_F(CompiledTexts, GeneratedTextsReadWithGeneratedValues) {
    std::mt19937 rng(20261216);
    const char* const kPlain[] = {"OBJ(a[x])",   "OBJ(b[y])",      "OBJ(b[v])",   "OBJ(b[direc])",    "VAL(score[])",
                                  "VAL(huge[])", "VAL(SourisY[])", "VAL(VueX[])", "VAL(TempsFrame[])"};
    for (int i = 0; i < 20000; ++i) {
        for (Object& o : scene.objects) {
            o.x = RandomValue(rng);
            o.y = RandomValue(rng);
        }
        scene.objects[2].variables.valeurs[0] = RandomValue(rng);
        scene.objects[2].variables.valeurs[2] = RandomValue(rng);
        scene.objects[2].direc = static_cast<unsigned>(rng());
        for (float& v : scene.variables.valeurs)
            v = RandomValue(rng);
        scene.data.sourisY = static_cast<int>(rng());
        scene.data.vueX = static_cast<int>(rng() % 2001) - 1000;
        scene.data.tempsFrame = RandomValue(rng);
        // References in place of numbers, where they read as numbers, or anywhere in the text.
        std::string text = expr_table::RandomText(rng, 0);
        if (rng() % 2) {
            for (size_t at = 0; (at = text.find_first_of("0123456789.", at)) != std::string::npos;) {
                const size_t end = std::min(text.find_first_not_of("0123456789.", at), text.size());
                const std::string ref = rng() % 3 ? kPlain[rng() % std::size(kPlain)] : text.substr(at, end - at);
                text.replace(at, end - at, ref);
                at += ref.size();
            }
        } else {
            for (int k = static_cast<int>(rng() % 4); k > 0; --k) {
                const size_t at = rng() % (text.size() + 1);
                text.insert(at, kReferences[rng() % std::size(kReferences)]);
            }
        }
        ExpectSame(text);
    }
}

// How the written numbers read, where a value read as it is would give another result.
TEST_F(CompiledTexts, ReferencesReadAsTheirWrittenNumbers) {
    const struct {
        const char* text;
        float score;
        double value;
    } kCases[] = {
        {"VAL(score[])^2", -150, -22500},         // "-150^2": the minus covers the power
        {"(VAL(score[]))^2", -150, 22500},        //
        {"VAL(score[])*2", 123.456789f, 246.914}, // six significant digits: "123.457*2"
        {"VAL(score[])-1", 1500000, 1499999},     // "1.5E6-1"
        {"2VAL(score[])", 5, 25},                 // the digits merge: "25"
        {"VAL(score[]).5", 3, 3.5},               // "3.5"
        {"VAL(score[])VAL(score[])", 1, 11},      // "11"
        {"VAL(score[])*0", NAN, 0},               // "nan*0": a zero right operand wins over the error value
        {"VAL(score[])+1", INFINITY, kErrorValue},
        {"VAL(score[])*1", -0.0f, -0.0}, // "-0*1" is -(0*1)
        {"VAL(score[])/2", 0.0f, 0.0},
        {"VAL(score[])*2", 0.1f, 0.2}, // "0.1*2", not the float's own 0.100000001490116...
    };
    for (const auto& c : kCases) {
        scene.variables.valeurs[0] = c.score;
        EXPECT_TRUE(SameBits(EvalExp(c.text, &scene, nullptr), c.value))
            << c.text << " with " << c.score << " gives " << EvalExp(c.text, &scene, nullptr);
        ExpectSame(c.text);
    }
}

// Compiled by text or with the scene's slots, references read the scene as it is now: values changed, and objects
// and variables of the names made after the text was compiled.
TEST_F(CompiledTexts, ValuesFollowTheScene) {
    const std::string text = "OBJ(a[x])*2+VAL(score[])+OBJ(late[w])+VAL(later[])";
    const auto slotted = CompileExpression(text, &scene);
    auto both = [&](const std::vector<int>* list) {
        const double byText = EvalExp(text, &scene, list);
        EXPECT_TRUE(SameBits(EvalExp(*slotted, &scene, list), byText)) << byText;
        return byText;
    };
    EXPECT_EQ(both(nullptr), 24.5);
    scene.objects[0].x = 1.5f;
    scene.variables.valeurs[0] = -1;
    EXPECT_EQ(both(nullptr), 2);
    const std::vector<int> list = {1};
    EXPECT_EQ(both(&list), 39);
    scene.objects.push_back(evtest::MakeObject("late", 0));
    scene.objects.back().variables.noms = {"w", "w"};
    scene.objects.back().variables.valeurs = {100, 200};
    scene.variables.noms.push_back("later");
    scene.variables.valeurs.push_back(1000);
    EXPECT_EQ(both(nullptr), 1202);
}

// The index against a scan of the list, for every name, after each change made by the actions.
class NameIndex : public acttest::ActionScene {
protected:
    void ExpectIndexMatchesScan(const char* when) {
        for (const char* nom : {"a", "b", "c", "d"}) {
            EXPECT_EQ(ChercherListObjet(&scene, nom), ChercherListObjet(&scene.objects, std::string(nom)))
                << nom << " " << when;
            EXPECT_EQ(ChercherObjet(&scene, nom), ChercherObjet(&scene.objects, std::string(nom)))
                << nom << " " << when;
        }
    }
};

TEST_F(NameIndex, KeptUpToDateByCreateDeleteAndDuplicate) {
    for (const char* nom : {"a", "b", "a", "c", "b", "a"})
        Add(nom);
    scene.objectDefinitions = {evtest::MakeObject("d", 0), evtest::MakeObject("a", 0)};
    ExpectIndexMatchesScan("at first");
    for (int round = 0; round < 3; ++round) {
        Run("Create", {"d", "1", "2"});
        ExpectIndexMatchesScan("after Create");
        Run("Create", {"a", "OBJ(d[x])", "2"});
        ExpectIndexMatchesScan("after Create");
        selection = {2, 0, 2};
        RunLoc("Delete", {"a"});
        ExpectIndexMatchesScan("after a local Delete");
        Run("Duplicate", {"b"});
        ExpectIndexMatchesScan("after Duplicate");
        Run("Delete", {"c"});
        ExpectIndexMatchesScan("after Delete");
    }
    Run("Delete", {"b"});
    Run("Delete", {"a"});
    ExpectIndexMatchesScan("after deleting two names");
    // A list replaced by hand, in the same storage and of the same length, is rebuilt at the next lookup once the
    // index is told; one of another length is noticed.
    scene.objects = {evtest::MakeObject("c", 0), evtest::MakeObject("a", 0), evtest::MakeObject("c", 0)};
    scene.objectNames.Replaced();
    ExpectIndexMatchesScan("after the list was replaced");
    scene.objects.pop_back();
    ExpectIndexMatchesScan("after the list was shortened");
}

} // namespace
