// The report page of a run: made by run --report or from a trace with fields, self-contained (nothing fetched
// from the network), with every frame's trace line and state, and drawn by a browser (headless Chromium, when
// there is one: the screenshot is kept for whoever wants to look at it).
#include <gtest/gtest.h>

#include <SFML/Graphics/Image.hpp>

#include <unistd.h>

#include <iostream>

#include "support/Process.h"

namespace {

const std::string kDemo = LUDOVANT_SOURCE_DIR "/examples/demo";

size_t Count(const std::string& text, const std::string& what) {
    size_t n = 0;
    for (size_t at = text.find(what); at != std::string::npos; at = text.find(what, at + 1))
        ++n;
    return n;
}

TEST(Report, ARunsPageHoldsEveryFrameAndNeedsNoNetwork) {
    const std::string tmp = MakeTempDir();
    WriteWholeFile(tmp + "/input.txt", "5 mouse move 320 290\n10 mouse down Left\n14 mouse up Left\n"
                                       "30 key down Right\n90 key up Right\n");
    const std::map<std::string, std::string> env = {{"ALSOFT_DRIVERS", "null"}, {"DISPLAY", ""}};
    const std::vector<std::string> run = {LUDOVANT_TOOL, "run", kDemo,     "--no-render",
                                          "--frames",    "120", "--input", tmp + "/input.txt"};
    std::vector<std::string> direct = run;
    direct.insert(direct.end(), {"--report", tmp + "/direct.html", "--plot", "Heros.x", "--plot", "score"});
    const ProcessResult made = RunProcess(direct, tmp, env);
    ASSERT_EQ(made.status, 0) << made.err;
    std::vector<std::string> traced = run;
    traced.insert(traced.end(), {"--trace", tmp + "/trace.jsonl", "--trace-fields"});
    ASSERT_EQ(RunProcess(traced, tmp, env).status, 0);
    const ProcessResult fromTrace = RunProcess({LUDOVANT_TOOL, "report", tmp + "/trace.jsonl", "-o",
                                                tmp + "/report.html", "--plot", "Heros.x", "--plot", "score"},
                                               tmp, env);
    ASSERT_EQ(fromTrace.status, 0) << fromTrace.err;

    const std::string page = ReadWholeFile(tmp + "/report.html");
    EXPECT_EQ(Count(page, "{\"frame\":"), 120u);
    EXPECT_NE(page.find("\"Heros.x\""), std::string::npos);
    EXPECT_NE(page.find("const PLOTS = [\"Heros.x\", \"score\"];"), std::string::npos);
    for (const char* fetched : {"http:", "https:", "src=", "href=", "fetch("})
        EXPECT_EQ(page.find(fetched), std::string::npos) << fetched;
    // The same run gives the same frames, whichever way the page was made.
    const std::string other = ReadWholeFile(tmp + "/direct.html");
    EXPECT_EQ(other.substr(other.find("const FRAMES")), page.substr(page.find("const FRAMES")));
    // The run's page is titled with the game's name, not the folder it was given.
    EXPECT_NE(other.find("<title>ludovant report: Démo Ludovant</title>"), std::string::npos);
    EXPECT_NE(other.find("<h1>Démo Ludovant</h1>"), std::string::npos);

    if (access("/usr/bin/chromium", X_OK) != 0)
        GTEST_SKIP() << "no Chromium to draw the page (the web tests install it)";
    const ProcessResult shot =
        RunProcess({"/usr/bin/chromium", "--headless", "--no-sandbox", "--disable-gpu", "--window-size=1200,900",
                    "--screenshot=" + tmp + "/report.png", "file://" + tmp + "/report.html?frame=60"},
                   tmp, {}, 60);
    sf::Image image;
    ASSERT_TRUE(image.loadFromFile(tmp + "/report.png")) << shot.err;
    std::cout << "the report page in Chromium: " << tmp << "/report.png\n";
    // The plot's line is drawn in its colour (the page's script ran).
    int plotted = 0;
    for (unsigned y = 0; y < image.getSize().y; ++y)
        for (unsigned x = 0; x < image.getSize().x; ++x)
            plotted += image.getPixel(x, y) == sf::Color(0x6a, 0x3f, 0xb0) ? 1 : 0;
    EXPECT_GT(plotted, 50);
}

// Runs the page's own expansion of its frames under Node.js and compares every frame with the trace.
void ExpectPageGivesBackTrace(const std::string& page, const std::string& trace) {
    if (access("/usr/bin/node", X_OK) != 0)
        GTEST_SKIP() << "no Node.js to run the page's script";
    const ProcessResult check = RunProcess(
        {"/usr/bin/node", LUDOVANT_SOURCE_DIR "/tests/tool/scripts/report_frames_check.js", page, trace}, "/", {}, 120);
    EXPECT_EQ(check.status, 0) << check.out << check.err;
    EXPECT_EQ(check.out.rfind("same ", 0), 0u) << check.out;
}

// A long run repeats itself: the page keeps what changed from frame to frame, and gives every frame back whole
// (objects going, the scene changing, sounds started).
TEST(Report, ALongRunsPageIsSmallAndGivesBackEveryFrame) {
    const std::string tmp = MakeTempDir();
    WriteWholeFile(tmp + "/input.txt", "5 mouse move 320 290\n10 mouse down Left\n14 mouse up Left\n"
                                       "30 key down Right\n90 key up Right\n");
    const ProcessResult made =
        RunProcess({LUDOVANT_TOOL, "run", kDemo, "--no-render", "--frames", "2000", "--input", tmp + "/input.txt",
                    "--trace", tmp + "/trace.jsonl", "--trace-fields", "--report", tmp + "/run.html", "--plot",
                    "Heros.x", "--plot", "score", "--plot", "Ennemi.y"},
                   tmp, {{"ALSOFT_DRIVERS", "null"}, {"DISPLAY", ""}});
    ASSERT_EQ(made.status, 0) << made.err;
    const std::string trace = ReadWholeFile(tmp + "/trace.jsonl");
    ASSERT_NE(trace.find("\"deleted\": [\""), std::string::npos) << "the run should delete objects";
    // Whole frames made the page larger than the trace; the demo's page is now a tenth of it.
    EXPECT_LT(ReadWholeFile(tmp + "/run.html").size(), trace.size() / 10);
    ExpectPageGivesBackTrace(tmp + "/run.html", tmp + "/trace.jsonl");
}

// A trace written or edited by hand: lines without events or fields, fields that go and come back with the
// same value or change order, a value that reads like the page's own marks or would close its script, a line
// that is not JSON (left out).
TEST(Report, AHandWrittenTracesOddLinesComeBackAsWritten) {
    const std::string tmp = MakeTempDir();
    WriteWholeFile(tmp + "/trace.jsonl",
                   "{\"frame\": 1, \"scene\": 0, \"sceneName\": \"A\"}\n"
                   "{\"frame\": 2, \"scene\": 0, \"events\": [1], \"fields\": {\"a\": \"1\", \"b\": \"2\"}}\n"
                   "{\"frame\": 3, \"events\": [1], \"actions\": [{\"event\": 1, \"action\": 0, \"name\": \"X\", "
                   "\"more\": 1}], \"fields\": {\"b\": \"2\", \"a\": \"1\"}}\n"
                   "{\"frame\": 4 broken\n"
                   "{\"frame\": 5, \"fields\": {\"a\": \"1\"}}\n"
                   "{\"frame\": 6, \"fields\": {\"a\": \"1\", \"b\": \"2\", \"c\": \"@FRAMES@</script>\\u00e9\"}}\n"
                   "{\"frame\": 7, \"quit\": true}\n"
                   "{\"frame\": 8, \"scene\": 1, \"sceneChange\": {\"to\": \"B\", \"found\": true}, "
                   "\"fields\": {}}\n");
    const ProcessResult made =
        RunProcess({LUDOVANT_TOOL, "report", tmp + "/trace.jsonl", "-o", tmp + "/page.html", "--plot", "a"}, tmp, {});
    ASSERT_EQ(made.status, 0) << made.err;
    EXPECT_NE(made.err.find("7 frames"), std::string::npos) << made.err;
    EXPECT_EQ(ReadWholeFile(tmp + "/page.html").find("</script>\\u00e9"), std::string::npos);
    ExpectPageGivesBackTrace(tmp + "/page.html", tmp + "/trace.jsonl");
}

} // namespace
