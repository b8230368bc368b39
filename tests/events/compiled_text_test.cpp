// Parameter texts compiled once give, bit for bit, the value of substituting their references and parsing the
// result: on every text of the evaluator's value table with references put in, and on generated texts. The
// per-scene name index answers as a scan of the object list does, through Create, Delete and Duplicate.
#include <gtest/gtest.h>

#include <cstring>
#include <random>
#include <string>
#include <vector>

#include "actions/ActionTestSupport.h"
#include "events/Access.h"
#include "events/Chercher.h"
#include "events/EventTestSupport.h"
#include "expr/ValueTable.h"
#include "runtime/Random.h"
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

    // Both ways, with the whole scene and with an object list, twice (the second time from the caches), the
    // random draws starting from the same seed.
    void ExpectSame(const std::string& text) {
        const std::vector<int> list = {2, 1};
        for (const std::vector<int>* objList : {static_cast<const std::vector<int>*>(nullptr), &list}) {
            SeedRng(77);
            const double slow = EvalExpSubstituted(text, &scene, objList);
            for (int round = 0; round < 2; ++round) {
                SeedRng(77);
                const double fast = EvalExp(text, &scene, objList);
                ASSERT_TRUE(SameBits(fast, slow))
                    << "'" << text << "' gives " << fast << ", substituted " << slow << (objList ? " (list)" : "");
            }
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

TEST_F(CompiledTexts, ValuesFollowTheScene) {
    const std::string text = "OBJ(a[x])*2+VAL(score[])";
    EXPECT_EQ(EvalExp(text, &scene, nullptr), 24.5);
    scene.objects[0].x = 1.5f;
    scene.variables.valeurs[0] = -1;
    EXPECT_EQ(EvalExp(text, &scene, nullptr), 2);
    const std::vector<int> list = {1};
    EXPECT_EQ(EvalExp(text, &scene, &list), 39);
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
    // A list changed by hand (as loading a scene does) is noticed at the next lookup.
    scene.objects = {evtest::MakeObject("c", 0), evtest::MakeObject("a", 0), evtest::MakeObject("c", 0)};
    ExpectIndexMatchesScan("after the list was replaced");
}

} // namespace
