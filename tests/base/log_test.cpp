// The log writer, the error report and the live-object tracer, read through a captured log stream.
#include <gtest/gtest.h>

#include <sstream>

#include "base/ErrorReport.h"
#include "base/Latin1.h"
#include "base/Log.h"
#include "base/MemTrace.h"
#include "base/algo.h"

namespace {

class CapturedLog : public ::testing::Test {
protected:
    void SetUp() override { SetLogStream(&out); }
    void TearDown() override { SetLogStream(nullptr); }
    std::ostringstream out;
};

TEST_F(CapturedLog, BannerIsThreeExactLines) {
    InitLog();
    EXPECT_EQ(out.str(), "Ludovant - 1.0.822.4066 Alpha\nBuild du 23/07/2008\n\n");
}

TEST_F(CapturedLog, LinesAreWrittenUnchanged) {
    EcrireLog("Objet %s\\n", "100% \\t %d");
    EcrireLog("", "vide");
    EXPECT_EQ(out.str(), "Objet %s\\n : 100% \\t %d\n : vide\n");
}

// Game names are ISO-8859-1, the player's words UTF-8: a line holding both comes out as valid UTF-8.
TEST_F(CapturedLog, GameNamesInALineAreWrittenAsUtf8) {
    EcrireLog("Changement d'animation", "L'animation n°3 pour l'objet nommé \xc9lan n'a pas pu être trouvée");
    EXPECT_EQ(out.str(), "Changement d'animation : L'animation n°3 pour l'objet nommé Élan n'a pas pu être trouvée\n");
}

TEST(MixedToUtf8, KeepsUtf8AndConvertsEveryOtherByteAsLatin1) {
    const struct {
        std::string in, out;
    } cases[] = {
        {"plain ASCII", "plain ASCII"},
        {"nommé \xc9lan", "nommé Élan"},                  // UTF-8 é kept, Latin-1 É converted
        {"\xe9t\xe9", "été"},                             // Latin-1 only
        {"\x85 \x80 \x9c", "\xc2\x85 \xc2\x80 \xc2\x9c"}, // Windows' … € œ bytes are C1 controls in ISO-8859-1
        {"fin \xc3", "fin Ã"},                            // a sequence cut at the end
        {"\xc0\x80", "À\xc2\x80"},                        // an overlong form is no UTF-8
        {"\xed\xa0\x80", "í\xc2\xa0\xc2\x80"},            // nor is a surrogate
        {"\xf0\x9f\x8e\xae ok", "\xf0\x9f\x8e\xae ok"},   // four-byte sequences are kept
    };
    for (const auto& c : cases)
        EXPECT_EQ(MixedToUtf8(c.in), c.out) << c.in;
}

// A file read as ISO-8859-1: a UTF-8 file is told by the same validator, Windows' bytes are counted otherwise.
TEST(FindLatin1Misread, TellsUtf8FromWindowsBytes) {
    using K = Latin1Misread::Kind;
    const struct {
        std::string in;
        K kind;
        size_t at, length, count;
    } cases[] = {
        {"plain ASCII", K::None, 0, 0, 0},
        {"\xe9t\xe9", K::None, 0, 0, 0},                     // Latin-1 letters only
        {"nomm\xc3\xa9 \xf0\x9f\x8e\xae", K::Utf8, 4, 2, 0}, // the first sequence
        {"a\x85 b\x93", K::Control, 1, 1, 2},                // Windows' "…" and a curly quote
        {"\xc3\xa9 \x85", K::Control, 3, 1, 1},              // one byte no UTF-8 holds: the file is not UTF-8
        {"\xc0\x80", K::Control, 1, 1, 1},                   // an overlong form is no UTF-8
    };
    for (const auto& c : cases) {
        const Latin1Misread m = FindLatin1Misread(c.in);
        EXPECT_EQ(m.kind, c.kind) << c.in;
        EXPECT_EQ(m.at, c.at) << c.in;
        EXPECT_EQ(m.length, c.length) << c.in;
        EXPECT_EQ(m.count, c.count) << c.in;
    }
}

TEST_F(CapturedLog, ErrorReportKeepsTheEntryAndWritesTwoLines) {
    ErrorReport report;
    report.Add("Canal invalide", "img", "Balle", -1, 2);
    report.Add("autre", "", "", 7, 1);
    EXPECT_EQ(out.str(), "Erreur reportée : Canal invalide\n"
                         "     concernant : Image : img, Objet :Balle, Event n°-1\n"
                         "Erreur reportée : autre\n"
                         "     concernant : Image : , Objet :, Event n°7\n");
    ASSERT_EQ(report.messages.size(), 2u);
    EXPECT_EQ(report.imageNames[0], "img");
    EXPECT_EQ(report.objectNames[0], "Balle");
    EXPECT_EQ(report.eventIndices[1], 7);
    EXPECT_EQ(report.kinds[1], 1);
}

TEST_F(CapturedLog, ReportWithNothingRegistered) {
    MemTrace tracer;
    tracer.Rapport(LogStream()); // standard input is not a terminal under ctest: no wait
    EXPECT_EQ(out.str(), "\nRapport de mémoire\n------------------\n------------------\n\n");
}

TEST_F(CapturedLog, ReportListsRegisteredObjectsWithFullAddresses) {
    MemTrace tracer;
    const long big = 0x7ffd12345678L; // beyond 32 bits: printed in full
    tracer.AddObj("Game", big);
    tracer.AddObj("Scene", 16);
    tracer.DelObj(99); // never registered: ignored
    tracer.Rapport(LogStream());
    EXPECT_EQ(out.str(), "\nRapport de mémoire\n------------------"
                         "\nUn \"Game\" non libéré ( adresse : " +
                             std::to_string(big) +
                             ")"
                             "\nUn \"Scene\" non libéré ( adresse : 16)"
                             "\n------------------\n\n");
}

TEST_F(CapturedLog, ReportKeepsTheOrderOfWhatRemainsAfterManyWithdrawals) {
    // Enough withdrawals for the tracer to drop withdrawn entries; an address registered twice loses its latest
    // registration first.
    MemTrace tracer;
    std::string expected;
    for (long long a = 1; a <= 300; ++a)
        tracer.AddObj(a % 2 ? "Un objet" : "Animation", a);
    tracer.AddObj("Scene", 3); // a second registration of a live address
    for (long long a = 1; a <= 300; ++a)
        if (a % 3 != 0)
            tracer.DelObj(a);
    tracer.DelObj(3); // withdraws "Scene"; the first registration of 3 keeps its place
    tracer.AddObj("Game", 9);
    tracer.DelObj(9);
    for (long long a = 3; a <= 300; a += 3)
        expected += std::string("\nUn \"") + (a % 2 ? "Un objet" : "Animation") +
                    "\" non libéré ( adresse : " + std::to_string(a) + ")";
    EXPECT_EQ(tracer.Count(), 100u);
    tracer.Rapport(LogStream());
    EXPECT_EQ(out.str(), "\nRapport de mémoire\n------------------" + expected + "\n------------------\n\n");
}

TEST(TextUtilities, SpliterVCutsAtTheSeparator) {
    struct Case {
        std::string text;
        std::vector<std::string> pieces;
    };
    const Case cases[] = {
        {"", {}},
        {"a", {"a"}},
        {"a;b;a", {"a", "b", "a"}},
        {";", {""}},
        {";;", {"", ""}},
        {";a", {"", "a"}},
        {"a;", {"a"}},
        {"a;;b", {"a", "", "b"}},
        {" a ; b ", {" a ", " b "}},
    };
    for (const Case& c : cases) {
        std::vector<std::string> pieces;
        SpliterV(&pieces, c.text, ';');
        EXPECT_EQ(pieces, c.pieces) << "text '" << c.text << "'";
    }
    std::vector<std::string> pieces{"x"};
    SpliterV(&pieces, "a;b", ';');
    SpliterV(&pieces, "c", ';');
    EXPECT_EQ(pieces, (std::vector<std::string>{"x", "a", "b", "c"}));
}

TEST(TextUtilities, ToStringWritesDecimal) {
    EXPECT_EQ(ToString(0), "0");
    EXPECT_EQ(ToString(-1), "-1");
    EXPECT_EQ(ToString(2147483647), "2147483647");
    EXPECT_EQ(ToString(-2147483647 - 1), "-2147483648");
}

} // namespace
