// Inputs that are not what they should be: a named pipe where a game, a packaged game or a trace is read (refused
// at once, never waited on for a writer), and inputs cut part-way (as a copy or a download cut short leaves
// them): each program says what is wrong in a line and writes nothing half done.
#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>

#include "support/Process.h"
#include "support/SmallGame.h"

namespace {

std::string Replaced(std::string text, const std::string& mark, const std::string& by) {
    for (size_t at = text.find(mark); at != std::string::npos; at = text.find(mark, at + by.size()))
        text.replace(at, mark.size(), by);
    return text;
}

struct InputCase {
    const char* what;
    std::vector<std::string> argv; // @DIR: the folder holding the input
    int status;
    std::string says; // in standard error, or standard output for the player's log
};

ProcessResult RunIn(const std::string& dir, const std::vector<std::string>& argv, double timeout = 60) {
    std::vector<std::string> replaced;
    for (const std::string& arg : argv)
        replaced.push_back(Replaced(arg, "@DIR", dir));
    return RunProcess(replaced, dir, {{"ALSOFT_DRIVERS", "null"}, {"DISPLAY", ""}}, timeout);
}

TEST(NamedPipeInput, EveryProgramRefusesItAtOnce) {
    const std::string tool = LUDOVANT_TOOL;
    const std::string notRegular = "it is not a regular file (a named pipe or a device)";
    const std::string packagedPipe = "ce n'est pas un fichier ordinaire (un tube nommé, un périphérique)";
    // Each case's folder holds a named pipe named `pipe`.
    struct PipeCase {
        const char* pipe;
        InputCase c;
    };
    const std::vector<PipeCase> cases = {
        {"game.xml", {"check a game file", {tool, "check", "game.xml"}, 1, "cannot read 'game.xml': " + notRegular}},
        {"game.xml", {"pack a game file", {tool, "pack", "game.xml"}, 1, "cannot read 'game.xml': " + notRegular}},
        {"game.xml", {"play a game file", {tool, "play", "game.xml"}, 1, "cannot read 'game.xml': " + notRegular}},
        {"game.xml",
         {"run --xml",
          {tool, "run", "--no-render", "--xml", "game.xml"},
          1,
          "cannot read the game file '@DIR/game.xml': " + notRegular}},
        {"gam.elv",
         {"unpack a packaged game",
          {tool, "unpack", "gam.elv", "-o", "out.xml"},
          1,
          "cannot decrypt 'gam.elv': " + packagedPipe}},
        {"gam.elv", {"check a packaged game", {tool, "check", "gam.elv"}, 1, "cannot read 'gam.elv': " + notRegular}},
        {"gam.elv",
         {"run a folder whose gam.elv is a pipe",
          {tool, "run", "--no-render"},
          1,
          "Le fichier du jeu \"gam.elv\" n'a pas pu être déchiffré : " + packagedPipe}},
        {"game.xml",
         {"run a folder whose development game is a pipe",
          {tool, "run", "--no-render"},
          1,
          "Erreur lors du chargement : Failed to open file"}},
        {"trace.jsonl",
         {"report of a trace",
          {tool, "report", "trace.jsonl", "-o", "page.html"},
          1,
          "cannot read the trace 'trace.jsonl': " + notRegular}},
    };
    for (const PipeCase& p : cases) {
        const std::string dir = MakeTempDir();
        ASSERT_EQ(mkfifo((dir + "/" + p.pipe).c_str(), 0600), 0);
        const ProcessResult r = RunIn(dir, p.c.argv, 20);
        ASSERT_FALSE(r.timedOut) << p.c.what << ": waited for a writer";
        EXPECT_EQ(r.status, p.c.status) << p.c.what << ": " << r.out << r.err;
        EXPECT_NE((r.err + r.out).find(Replaced(p.c.says, "@DIR", dir)), std::string::npos)
            << p.c.what << ": " << r.out << r.err;
        EXPECT_EQ(access((dir + "/out.xml").c_str(), F_OK), -1) << p.c.what;
        EXPECT_EQ(access((dir + "/page.html").c_str(), F_OK), -1) << p.c.what;
    }
}

TEST(CutInput, EachProgramSaysWhatIsWrongAndWritesNothingHalfDone) {
    // Whole inputs, cut in the middle below.
    const std::string whole = SmallGameFolder();
    ASSERT_EQ(RunProcess({LUDOVANT_TOOL, "pack", "game.xml"}, whole).status, 0);
    WriteWholeFile(whole + "/script.txt", "2 key down Space\n40 key up Space\n");
    const ProcessResult traced = RunIn(whole, {LUDOVANT_TOOL, "run", "--no-render", "--frames", "3", "--trace",
                                               "trace.jsonl", "--trace-fields", "--record", "run.rec"});
    ASSERT_EQ(traced.status, 0) << traced.err;
    const std::string tool = LUDOVANT_TOOL;
    struct CutCase {
        const char* file;
        InputCase c;
        const char* notWritten; // an output the program must not leave behind, or nullptr
    };
    const std::vector<CutCase> cases = {
        {"game.xml",
         {"check", {tool, "check", "game.xml"}, 1, "ludovant-tool check: 'game.xml' holds no game the player can read"},
         nullptr},
        {"game.xml",
         {"run --xml",
          {tool, "run", "--no-render", "--xml", "game.xml", "--dump-state", "state.json"},
          1,
          "Erreur lors du chargement"},
         "state.json"},
        {"gam.elv",
         {"unpack",
          {tool, "unpack", "gam.elv", "-o", "out.xml"},
          1,
          "cannot decrypt 'gam.elv': le fichier est tronqué ou abîmé"},
         "out.xml"},
        {"script.txt",
         {"run --input",
          {tool, "run", "--no-render", "--frames", "3", "--input", "script.txt", "--dump-state", "state.json"},
          2,
          "ludovant-tool run: script.txt: line 2: "},
         "state.json"},
        // A recording's last line being written when its session was killed is left out: the rest replays.
        {"run.rec",
         {"run --replay", {tool, "run", "--no-render", "--replay", "run.rec"}, 0, "replay matches all "},
         nullptr},
        // The complete lines make the page; the cut one is said and left out.
        {"trace.jsonl",
         {"report",
          {tool, "report", "trace.jsonl", "-o", "page.html"},
          0,
          "ludovant-tool report: the last line of 'trace.jsonl' is cut short (the run did not finish writing it); it "
          "is left out\n"},
         nullptr},
    };
    for (const CutCase& cut : cases) {
        const std::string dir = SmallGameFolder();
        const std::string content = ReadWholeFile(whole + "/" + cut.file);
        // Cut in the middle of the last line.
        const size_t lastLine = content.rfind('\n', content.size() - 2);
        const size_t from = lastLine == std::string::npos ? 0 : lastLine + 1;
        const size_t at = from + (content.size() - from) / 2;
        WriteWholeFile(dir + "/" + cut.file, content.substr(0, at));
        for (const char* other : {"game.xml", "gam.elv"})
            if (cut.file != std::string(other) && access((whole + "/" + other).c_str(), F_OK) == 0)
                WriteWholeFile(dir + "/" + other, ReadWholeFile(whole + "/" + other));
        const ProcessResult r = RunIn(dir, cut.c.argv);
        EXPECT_EQ(r.signal, 0) << cut.c.what;
        EXPECT_EQ(r.status, cut.c.status) << cut.c.what << ": " << r.out << r.err;
        EXPECT_NE((r.err + r.out).find(cut.c.says), std::string::npos) << cut.c.what << ": " << r.out << r.err;
        if (cut.notWritten)
            EXPECT_EQ(access((dir + "/" + cut.notWritten).c_str(), F_OK), -1) << cut.c.what;
    }
    // The page of the cut trace holds the frames whose lines were whole, and no half line.
    const std::string dir = SmallGameFolder();
    const std::string trace = ReadWholeFile(whole + "/trace.jsonl");
    const size_t secondLineEnd = trace.find('\n', trace.find('\n') + 1);
    WriteWholeFile(dir + "/trace.jsonl", trace.substr(0, secondLineEnd + 12));
    ASSERT_EQ(RunIn(dir, {LUDOVANT_TOOL, "report", "trace.jsonl", "-o", "page.html"}).status, 0);
    const std::string page = ReadWholeFile(dir + "/page.html");
    EXPECT_NE(page.find("{\"frame\":2"), std::string::npos);
    EXPECT_EQ(page.find("{\"frame\":3"), std::string::npos);
}

} // namespace
