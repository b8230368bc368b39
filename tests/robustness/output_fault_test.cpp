// Outputs of the programs when the write fails: onto /dev/full (every write fails at once) and onto a small full
// file system (the file can be created, its bytes cannot be written). Each says what was not written in one line
// and exits with 1; a file that was there before is left as it was, and nothing half-written is left beside it.
#include <gtest/gtest.h>

#include <unistd.h>

#include <algorithm>
#include <cstdlib>
#include <dirent.h>

#include "support/FullDisk.h"
#include "support/Process.h"
#include "support/SmallGame.h"

namespace {

// Quits in its first frame, so that the player ends by itself.
const std::string kQuittingGame =
    SmallGameXml("<Event><Type value=\"AND\"/><Conditions><Condition><Type value=\"Toujours\" loc=\"false\" "
                 "Contraire=\"false\"/></Condition></Conditions><Actions><Action><Type value=\"Quit\" loc=\"false\"/>"
                 "</Action></Actions></Event>");

// One output: the command (@GAME: a game folder holding gam.elv and game.xml, @XML and @ELV those files, @TRACE
// a trace with fields, @DIR the folder written to, @OUT the output), the output's file name (none: standard
// output) and the start of the line that must say it was not written.
struct OutputCase {
    const char* what;
    std::vector<std::string> args;
    const char* file;
    std::string says;
    bool needsDisplay = false;
};

const std::vector<std::string> kRun = {"run", "@GAME", "--no-render", "--frames", "3"};

std::vector<std::string> Run(std::vector<std::string> more, bool render = false) {
    std::vector<std::string> args = kRun;
    if (render)
        args.erase(args.begin() + 2);
    args.insert(args.end(), more.begin(), more.end());
    return args;
}

const std::vector<OutputCase>& Cases() {
    static const std::vector<OutputCase> cases = {
        {"state dump", Run({"--dump-state", "@OUT"}), "state.json",
         "ludovant-tool run: could not write the state dump '@OUT': "},
        {"state dumps at iterations", Run({"--dump-at", "1,2", "--dump-state", "@DIR/state.json"}), "state-1.json",
         "ludovant-tool run: could not write the state dump '@OUT': "},
        {"state dump on standard output", Run({"--dump-state", "-"}), nullptr,
         "ludovant-tool run: could not write to standard output ("},
        {"trace", Run({"--trace", "@OUT"}), "trace.jsonl", "ludovant-tool run: could not write the trace '@OUT': "},
        {"trace on standard output", Run({"--trace", "-"}), nullptr,
         "ludovant-tool run: could not write the trace to standard output: "},
        {"recording", Run({"--record", "@OUT"}), "run.rec",
         "ludovant-tool run: the recording '@OUT' was not written: "},
        {"report of a run", Run({"--report", "@OUT"}), "run.html",
         "ludovant-tool run: could not write the report '@OUT': "},
        {"screenshot", Run({"--screenshot", "@OUT"}, true), "shot.png",
         "ludovant-tool run: could not save the screenshot '@OUT': ", true},
        {"report of a trace",
         {"report", "@TRACE", "-o", "@OUT"},
         "page.html",
         "ludovant-tool report: cannot write '@OUT': "},
        {"packaged game",
         {"pack", "@XML", "-o", "@OUT", "--force"},
         "gam.elv",
         "ludovant-tool pack: cannot write '@OUT': "},
        {"unpacked game",
         {"unpack", "@ELV", "-o", "@OUT", "--force"},
         "game.xml",
         "ludovant-tool unpack: cannot write '@OUT': "},
        {"unpacked game on standard output",
         {"unpack", "@ELV"},
         nullptr,
         "ludovant-tool unpack: cannot write to standard output"},
        {"documentation tables",
         {"docs", "tables"},
         nullptr,
         "ludovant-tool docs: could not write to standard output ("},
    };
    return cases;
}

std::string Replaced(std::string text, const std::string& mark, const std::string& by) {
    for (size_t at = text.find(mark); at != std::string::npos; at = text.find(mark, at + by.size()))
        text.replace(at, mark.size(), by);
    return text;
}

// The game folder and trace the cases read, made once.
struct Inputs {
    std::string game, trace;
};

const Inputs& MadeInputs() {
    static const Inputs inputs = [] {
        Inputs made;
        made.game = SmallGameFolder();
        RunProcess({LUDOVANT_TOOL, "pack", made.game + "/game.xml"}, made.game);
        made.trace = made.game + "/trace.jsonl";
        RunProcess(
            {LUDOVANT_TOOL, "run", made.game, "--no-render", "--frames", "2", "--trace", made.trace, "--trace-fields"},
            made.game);
        return made;
    }();
    return inputs;
}

// Runs a case writing into `dir`; its standard output goes to `stdoutFile`.
ProcessResult RunCase(const OutputCase& c, const std::string& dir, const std::string& out,
                      const std::string& stdoutFile) {
    const Inputs& in = MadeInputs();
    std::vector<std::string> argv = {"/bin/sh", "-c", "exec \"$0\" \"$@\" >'" + stdoutFile + "'", LUDOVANT_TOOL};
    for (const std::string& arg : c.args)
        argv.push_back(Replaced(
            Replaced(Replaced(Replaced(Replaced(Replaced(arg, "@GAME", in.game), "@XML", in.game + "/game.xml"), "@ELV",
                                       in.game + "/gam.elv"),
                              "@TRACE", in.trace),
                     "@DIR", dir),
            "@OUT", out));
    return RunProcess(argv, dir, {{"ALSOFT_DRIVERS", "null"}});
}

// The lines of ludovant-tool's own on standard error (the graphics library's notices left out).
std::vector<std::string> ToolLines(const std::string& err) {
    std::vector<std::string> lines;
    for (size_t from = 0, to; from < err.size(); from = to + 1) {
        to = std::min(err.find('\n', from), err.size());
        if (err.compare(from, 13, "ludovant-tool") == 0)
            lines.push_back(err.substr(from, to - from));
    }
    return lines;
}

void ExpectOneLineSaying(const OutputCase& c, const ProcessResult& r, const std::string& out) {
    EXPECT_EQ(r.signal, 0) << c.what << ": " << r.err;
    EXPECT_EQ(r.status, 1) << c.what << ": " << r.err;
    const std::vector<std::string> lines = ToolLines(r.err);
    ASSERT_EQ(lines.size(), 1u) << c.what << ": " << r.err;
    EXPECT_EQ(lines[0].rfind(Replaced(c.says, "@OUT", out), 0), 0u) << c.what << ": " << lines[0];
    EXPECT_NE(lines[0].find("No space left on device"), std::string::npos) << c.what << ": " << lines[0];
}

bool Skipped(const OutputCase& c) {
    const char* display = std::getenv("DISPLAY");
    return c.needsDisplay && (!display || !*display);
}

std::vector<std::string> Names(const std::string& dir) {
    std::vector<std::string> names;
    if (DIR* d = opendir(dir.c_str())) {
        while (dirent* e = readdir(d))
            if (e->d_name[0] != '.')
                names.push_back(e->d_name);
        closedir(d);
    }
    std::sort(names.begin(), names.end());
    return names;
}

TEST(OutputWriteFault, OntoDevFullEachOutputSaysWhatWasNotWrittenAndExitsWith1) {
    for (const OutputCase& c : Cases()) {
        if (Skipped(c))
            continue;
        const std::string dir = MakeTempDir();
        // The output's name leads to /dev/full, so that the case writes where every write fails.
        const std::string out = c.file ? dir + "/" + c.file : std::string();
        if (c.file)
            ASSERT_EQ(symlink("/dev/full", out.c_str()), 0);
        ExpectOneLineSaying(c, RunCase(c, dir, out, c.file ? dir + "/stdout.txt" : "/dev/full"), out);
    }
}

TEST(OutputWriteFault, OntoAFullFileSystemAnEarlierFileStaysWholeAndNothingIsLeftBeside) {
    FullDisk disk;
    if (disk.Dir().empty())
        GTEST_SKIP() << disk.Why();
    std::vector<std::string> before;
    for (const OutputCase& c : Cases())
        if (c.file && !Skipped(c))
            WriteWholeFile(disk.Dir() + "/" + c.file, std::string("earlier ") + c.what + "\n");
    disk.Fill();
    before = Names(disk.Dir());
    for (const OutputCase& c : Cases()) {
        if (Skipped(c))
            continue;
        const std::string out = c.file ? disk.Dir() + "/" + c.file : std::string();
        ExpectOneLineSaying(c, RunCase(c, disk.Dir(), out, disk.Dir() + (c.file ? "/../stdout.txt" : "/stdout.txt")),
                            out);
        if (c.file)
            EXPECT_EQ(ReadWholeFile(out), std::string("earlier ") + c.what + "\n") << c.what;
    }
    std::vector<std::string> after = Names(disk.Dir());
    after.erase(std::remove(after.begin(), after.end(), "stdout.txt"), after.end());
    EXPECT_EQ(after, before) << "a temporary file was left behind";
}

// The player: a recording that cannot be written is said, with exit status 1.
TEST(PlayerWriteFault, ARecordingThatCannotBeWrittenIsSaidAndExitsWith1) {
    const char* display = std::getenv("DISPLAY");
    if (!display || !*display)
        GTEST_SKIP() << "needs an X display (the test command runs the suite under xvfb-run)";
    const std::string dir = SmallGameFolder(kQuittingGame);
    ASSERT_EQ(symlink("/dev/full", (dir + "/session.rec").c_str()), 0);
    const ProcessResult r = RunProcess({LUDOVANT_PLAYER, "--record", "session.rec"}, dir,
                                       {{"LUDOVANT_DEV_GAME", dir + "/game.xml"}, {"ALSOFT_DRIVERS", "null"}}, 60);
    ASSERT_FALSE(r.timedOut) << r.out;
    EXPECT_EQ(r.status, 1) << r.out << r.err;
    EXPECT_NE(r.err.find("ludovant: the recording 'session.rec' was not written (No space left on device)\n"),
              std::string::npos)
        << r.err;
}

} // namespace
