// The log writer, the error report and the live-object tracer, read through a captured log stream.
#include <gtest/gtest.h>

#include <sstream>

#include "runtime/ErrorReport.h"
#include "runtime/Log.h"
#include "runtime/MemTrace.h"
#include "runtime/algo.h"

namespace {

// Sends the log into a string for the length of one test. GoogleTest makes a new fixture object
// for each test, so out starts empty.
class CapturedLog : public ::testing::Test {
protected:
    void SetUp() override { SetLogStream(&out); }
    // Runs before out is destroyed, so the log is not left with a pointer to a dead stream.
    void TearDown() override { SetLogStream(nullptr); }
    std::ostringstream out;
};

TEST_F(CapturedLog, BannerIsThreeExactLines) {
    InitLog();
    EXPECT_EQ(out.str(), "Ludovant - 1.0.822.4066 Alpha\nBuild du 23/07/2008\n\n");
}

TEST_F(CapturedLog, LinesAreWrittenUnchanged) {
    // Neither argument may be used as a format: %s and %d stay as they are, and the backslash
    // followed by n is two characters, not a line break.
    EcrireLog("Objet %s\\n", "100% \\t %d");
    // An empty first part still gets the separator, giving " : vide".
    EcrireLog("", "vide");
    EXPECT_EQ(out.str(), "Objet %s\\n : 100% \\t %d\n : vide\n");
}

TEST_F(CapturedLog, ErrorReportKeepsTheEntryAndWritesTwoLines) {
    ErrorReport report;
    // Add writes to the log at once and also keeps its arguments in parallel lists, where one
    // index stands for one error. The last argument, the kind, is kept but not logged.
    report.Add("Canal invalide", "img", "Balle", -1, 2);
    report.Add("autre", "", "", 7, 1);
    EXPECT_EQ(out.str(), "Erreur reportée : Canal invalide\n"
                         "     concernant : Image : img, Objet :Balle, Event n°-1\n"
                         "Erreur reportée : autre\n"
                         "     concernant : Image : , Objet :, Event n°7\n");
    // Stops the test before the lists are indexed if an entry is missing.
    ASSERT_EQ(report.messages.size(), 2u);
    EXPECT_EQ(report.imageNames[0], "img");
    EXPECT_EQ(report.objectNames[0], "Balle");
    EXPECT_EQ(report.eventIndices[1], 7);
    EXPECT_EQ(report.kinds[1], 1);
}

TEST_F(CapturedLog, ReportWithNothingRegistered) {
    MemTrace tracer;
    tracer.Rapport(); // standard input is not a terminal under ctest: no wait
    // With nothing registered, the heading and both rules are still written, one right below the
    // other.
    EXPECT_EQ(out.str(), "\nRapport de mémoire\n------------------\n------------------\n\n");
}

TEST_F(CapturedLog, ReportListsRegisteredObjectsWithFullAddresses) {
    MemTrace tracer;
    const long big = 0x7ffd12345678L; // beyond 32 bits: printed in full
    tracer.AddObj("Game", big);
    tracer.AddObj("Scene", 16);
    tracer.DelObj(99); // never registered: ignored
    tracer.Rapport();
    // Each entry starts with its line break instead of ending with it, and so does the closing
    // rule.
    EXPECT_EQ(out.str(), "\nRapport de mémoire\n------------------"
                         "\nUn \"Game\" non libéré ( adresse : " + std::to_string(big) + ")"
                         "\nUn \"Scene\" non libéré ( adresse : 16)"
                         "\n------------------\n\n");
}

// Each separator ends a piece, even an empty one, but what follows the last separator counts only
// if it isn't empty: ";a" gives "" and "a", while "a;" gives just "a". Spaces are kept.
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
    // Pieces are added behind what the vector already holds; a caller wanting only the new ones
    // must pass an empty vector.
    std::vector<std::string> pieces{"x"};
    SpliterV(&pieces, "a;b", ';');
    SpliterV(&pieces, "c", ';');
    EXPECT_EQ(pieces, (std::vector<std::string>{"x", "a", "b", "c"}));
}

TEST(TextUtilities, ToStringWritesDecimal) {
    EXPECT_EQ(ToString(0), "0");
    EXPECT_EQ(ToString(-1), "-1");
    EXPECT_EQ(ToString(2147483647), "2147483647");
    // Written as a subtraction because 2147483648 doesn't fit a 32-bit int, so negating that
    // literal would give a wider type.
    EXPECT_EQ(ToString(-2147483647 - 1), "-2147483648");
}

} // namespace
