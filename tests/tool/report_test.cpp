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
    EXPECT_EQ(Count(page, "{\"frame\": "), 120u);
    EXPECT_NE(page.find("\"Heros.x\": \"200\""), std::string::npos);
    EXPECT_NE(page.find("const PLOTS = [\"Heros.x\", \"score\"];"), std::string::npos);
    for (const char* fetched : {"http:", "https:", "src=", "href=", "fetch("})
        EXPECT_EQ(page.find(fetched), std::string::npos) << fetched;
    // The same run gives the same frames, whichever way the page was made.
    const std::string other = ReadWholeFile(tmp + "/direct.html");
    EXPECT_EQ(other.substr(other.find("const FRAMES")), page.substr(page.find("const FRAMES")));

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

} // namespace
