// Bad input scripts given to `ludovant-tool run`: the run is refused before the game starts, with status 2 and
// one line naming the script and the line at fault.
#include <gtest/gtest.h>

#include "robustness/RobustnessSupport.h"

namespace {

TEST(BadInputScript, IsRefusedBeforeTheGameStartsNamingTheLine) {
    const std::string dir = robust::GameDir();
    robust::WriteGame(dir, robust::OneSceneGame({}, {}, {}), "dev.xml");
    const struct {
        const char* name;
        std::string script;
        std::string message; // after "ludovant-tool run: <script>: "
    } cases[] = {
        {"not a frame", "x key down a\n", "line 1: the frame must be a whole number from 1"},
        {"frame 0", "# comment\n\n0 close\n", "line 3: the frame must be a whole number from 1"},
        {"frame past the long range", "99999999999999999999999 close\n", "line 1: the frame must be a whole number"},
        {"unknown key", "1 key down a\n2 key down A\n", "line 2: unknown key name 'A'"},
        {"unknown verb", "3 jump\n", "line 1: unknown verb 'jump'"},
        {"mouse far away", "3 mouse move 1 2000000\n", "line 1: expected 'mouse move X Y'"},
        {"binary bytes", std::string("\x01\xff\x00\x80 key\n", 8), "line 1: the frame must be a whole number"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const std::string script = dir + "/script.txt";
        WriteWholeFile(script, c.script);
        const ProcessResult r = RunProcess({LUDOVANT_TOOL, "run", "--no-render", "--frames", "5", "--input", script},
                                           dir, {{"LUDOVANT_DEV_GAME", "dev.xml"}});
        EXPECT_EQ(r.status, 2);
        EXPECT_EQ(r.err.rfind("ludovant-tool run: " + script + ": " + c.message, 0), 0u) << r.err;
        EXPECT_EQ(r.out, "") << "the game must not have started";
    }
    const ProcessResult missing = RunProcess({LUDOVANT_TOOL, "run", "--no-render", "--input", dir + "/absent.txt"}, dir,
                                             {{"LUDOVANT_DEV_GAME", "dev.xml"}});
    EXPECT_EQ(missing.status, 2);
    EXPECT_EQ(missing.err, "ludovant-tool run: cannot read the input script '" + dir + "/absent.txt'\n");
    // A folder is no script (it used to read as an empty one).
    const ProcessResult folder =
        RunProcess({LUDOVANT_TOOL, "run", "--no-render", "--input", dir}, dir, {{"LUDOVANT_DEV_GAME", "dev.xml"}});
    EXPECT_EQ(folder.status, 2);
    EXPECT_EQ(folder.err, "ludovant-tool run: cannot read the input script '" + dir + "'\n");
    EXPECT_EQ(folder.out, "");
}

} // namespace
