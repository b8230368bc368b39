// Outputs and what the programs read: no output is written over one of the run's inputs, however it is named
// (its own name, another way round, a hard link), and an existing file holding other work is replaced only with
// --force. Each refusal is one line, exit status 1, and every file as it was.
#include <gtest/gtest.h>

#include <unistd.h>

#include <algorithm>
#include <dirent.h>

#include "support/Process.h"
#include "support/SmallGame.h"

namespace {

// Swaps every occurrence of mark for by; the cases below use it to turn @DIR into their own
// folder, in the arguments and in the expected message alike. mark must not be empty: an empty one
// is found at every position, and the loop would never end.
std::string Replaced(std::string text, const std::string& mark, const std::string& by) {
    // The search resumes after the inserted text, so a replacement that itself contains mark is
    // not expanded again. With by "/tmp/a", "@DIR/game.xml" becomes "/tmp/a/game.xml" and the
    // search goes on from position 6.
    for (size_t at = text.find(mark); at != std::string::npos; at = text.find(mark, at + by.size()))
        text.replace(at, mark.size(), by);
    return text;
}

// Every file of a folder with its bytes.
std::vector<std::pair<std::string, std::string>> Contents(const std::string& dir) {
    std::vector<std::pair<std::string, std::string>> files;
    if (DIR* d = opendir(dir.c_str())) {
        // Names starting with a dot are skipped, which leaves out "." and "..", the folder entries
        // that cannot be read as files. Hidden files are therefore not compared either.
        while (dirent* e = readdir(d))
            if (e->d_name[0] != '.')
                files.emplace_back(e->d_name, ReadWholeFile(dir + "/" + e->d_name));
        closedir(d);
    }
    // readdir promises no order; sorting by name lets two listings of the same folder be compared
    // with ==.
    std::sort(files.begin(), files.end());
    return files;
}

// A game folder with game.xml, its gam.elv, alias.xml (a hard link to game.xml), an input script and a trace.
std::string Inputs() {
    const std::string dir = SmallGameFolder();
    // Packing comes first because the run further down is given no --xml and so needs the packaged
    // game. The checks here are EXPECT, not ASSERT: ASSERT returns without a value, which does not
    // compile in a function returning a string.
    EXPECT_EQ(RunProcess({LUDOVANT_TOOL, "pack", "game.xml"}, dir).status, 0);
    // Both names lead to the same file on disk, so comparing paths as text cannot tell that
    // writing alias.xml would overwrite game.xml.
    EXPECT_EQ(link((dir + "/game.xml").c_str(), (dir + "/alias.xml").c_str()), 0);
    WriteWholeFile(dir + "/script.txt", "2 key down Space\n");
    // The trace left by this run is what the report case later reads and tries to overwrite. The
    // null driver keeps the run independent of the machine's sound devices.
    EXPECT_EQ(RunProcess({LUDOVANT_TOOL, "run", "--no-render", "--frames", "2", "--trace", "trace.jsonl"}, dir,
                         {{"ALSOFT_DRIVERS", "null"}})
                  .status,
              0);
    return dir;
}

TEST(OutputOverInput, IsRefusedWhateverTheNameAndEveryFileStaysAsItWas) {
    struct Case {
        const char* what;
        std::vector<std::string> argv; // @DIR: the game folder
        // Looked for anywhere in the error output, so it may stop before the end of the message;
        // @DIR is replaced here too.
        std::string says;
    };
    const std::string tool = LUDOVANT_TOOL;
    const std::vector<std::string> run = {tool, "run", "@DIR", "--no-render", "--frames", "2"};
    // Adds a case's own options after the common run arguments, working on a copy so that cases do
    // not pile up on one another.
    auto Run = [&](std::vector<std::string> more) {
        std::vector<std::string> argv = run;
        argv.insert(argv.end(), more.begin(), more.end());
        return argv;
    };
    // The run messages name the output with the game folder in front, even where the option gave a
    // bare name, while pack, unpack and report repeat the path as typed ("./game.xml"). The cases
    // with --force show that it does not lift this refusal.
    const std::vector<Case> cases = {
        {"pack of gam.elv, whose default output is itself",
         {tool, "pack", "gam.elv"},
         "ludovant-tool pack: will not write the packaged game 'gam.elv': it is the game file this command reads"},
        {"pack onto its source",
         {tool, "pack", "game.xml", "-o", "./game.xml"},
         "ludovant-tool pack: will not write the packaged game './game.xml': it is the game file"},
        {"pack onto a hard link of its source",
         {tool, "pack", "game.xml", "-o", "alias.xml", "--force"},
         "ludovant-tool pack: will not write the packaged game 'alias.xml': it is the game file"},
        {"unpack onto its packaged game",
         {tool, "unpack", "gam.elv", "-o", "@DIR/gam.elv", "--force"},
         "ludovant-tool unpack: will not write the game's XML '@DIR/gam.elv': it is the packaged game"},
        {"a recording over the game given by --xml", Run({"--xml", "game.xml", "--record", "game.xml"}),
         "ludovant-tool run: will not write the recording '@DIR/game.xml': it is the game file"},
        {"a recording over gam.elv", Run({"--record", "gam.elv"}),
         "ludovant-tool run: will not write the recording '@DIR/gam.elv': it is the game file"},
        {"a state dump over the input script", Run({"--input", "script.txt", "--dump-state", "script.txt"}),
         "ludovant-tool run: will not write the state dump '@DIR/script.txt': it is the input script"},
        {"a trace over the game by another name", Run({"--xml", "game.xml", "--trace", "alias.xml"}),
         "ludovant-tool run: will not write the trace '@DIR/alias.xml': it is the game file"},
        {"a report over the development game", Run({"--report", "game.xml"}),
         "ludovant-tool run: will not write the report '@DIR/game.xml': it is the development game"},
        {"dumps at iterations over the game", Run({"--dump-at", "1", "--dump-state", "game.json"}),
         "ludovant-tool run: will not write the state dump '@DIR/game-1.json': it is the game file"},
        {"a state dump over the game's default image", Run({"--dump-state", "Vide.png"}),
         "ludovant-tool run: will not write the state dump '@DIR/Vide.png': it is the default image"},
        {"a trace over the game's default image", Run({"--trace", "vide.png"}),
         "ludovant-tool run: will not write the trace '@DIR/vide.png': it is the default image"},
        {"a snapshot over the game's default image", Run({"--frames", "1", "--snapshot-at", "1", "Vide.png"}),
         "ludovant-tool run: will not write the snapshot '@DIR/Vide.png': it is the default image"},
        {"a snapshot over the game", Run({"--snapshot-at", "1", "gam.elv"}),
         "ludovant-tool run: will not write the snapshot '@DIR/gam.elv': it is the game file"},
        {"a report over its trace",
         {tool, "report", "trace.jsonl", "-o", "trace.jsonl"},
         "ludovant-tool report: will not write the report 'trace.jsonl': it is the trace"},
        {"the player's recording over gam.elv",
         {LUDOVANT_PLAYER, "--record", "gam.elv"},
         "ludovant: will not record over 'gam.elv': it is the game file the player reads"},
    };
    for (const Case& c : cases) {
        // A fresh folder for each case, so a file damaged by one failure cannot upset the next.
        const std::string dir = Inputs();
        // With --dump-at 1, the name game.json becomes game-1.json, so the clash exists only once
        // that name is linked to the game. The text must match the case's description exactly, or
        // the link is not made; std::string makes this compare characters rather than pointers.
        if (c.what == std::string("dumps at iterations over the game"))
            ASSERT_EQ(link((dir + "/gam.elv").c_str(), (dir + "/game-1.json").c_str()), 0);
        // Taken after the extra link, which would otherwise count as a change.
        const auto before = Contents(dir);
        std::vector<std::string> argv;
        for (const std::string& arg : c.argv)
            argv.push_back(Replaced(arg, "@DIR", dir));
        const ProcessResult r = RunProcess(argv, dir, {{"ALSOFT_DRIVERS", "null"}, {"DISPLAY", ""}});
        EXPECT_EQ(r.status, 1) << c.what << ": " << r.err;
        EXPECT_NE(r.err.find(Replaced(c.says, "@DIR", dir)), std::string::npos) << c.what << ": " << r.err;
        // Names and bytes are both compared, so a stray new file fails the case as surely as an
        // altered one.
        EXPECT_EQ(Contents(dir), before) << c.what;
    }
}

// The cases share one folder, which works because each writes to a different target and none
// writes to game.xml or gam.elv, their sources.
TEST(OutputOverWork, AFileThatWouldBeLostIsReplacedOnlyWithForce) {
    const std::string dir = Inputs();
    const std::string game = ReadWholeFile(dir + "/game.xml");
    // Still the same game, but one comment longer than what gam.elv unpacks to, so replacing it
    // would lose text.
    WriteWholeFile(dir + "/edited.xml", game + "<!-- edited since -->\n");
    WriteWholeFile(dir + "/notes.txt", "my notes\n");
    WriteWholeFile(dir + "/same.xml", game);
    ASSERT_EQ(RunProcess({LUDOVANT_TOOL, "pack", "game.xml", "-o", "other.elv"}, dir).status, 0);
    struct Case {
        std::vector<std::string> args;
        const char* target;
        int status; // without --force
        const char* says;
    };
    const std::vector<Case> cases = {
        {{"unpack", "gam.elv", "-o", "edited.xml"},
         "edited.xml",
         1,
         "ludovant-tool unpack: will not replace 'edited.xml': it differs from the game in 'gam.elv' (its edits "
         "would be lost); nothing was written (--force replaces it)\n"},
        {{"pack", "game.xml", "-o", "notes.txt"},
         "notes.txt",
         1,
         "ludovant-tool pack: will not replace 'notes.txt': it is not a packaged game and would be lost; nothing "
         "was written (--force replaces it)\n"},
        // Nothing is lost: the same text, or a packaged game packed again from its source.
        {{"unpack", "gam.elv", "-o", "same.xml"}, "same.xml", 0, ""},
        {{"pack", "game.xml", "-o", "other.elv"}, "other.elv", 0, ""},
    };
    for (const Case& c : cases) {
        std::vector<std::string> argv = {LUDOVANT_TOOL};
        argv.insert(argv.end(), c.args.begin(), c.args.end());
        const std::string before = ReadWholeFile(dir + "/" + c.target);
        const ProcessResult kept = RunProcess(argv, dir);
        EXPECT_EQ(kept.status, c.status) << c.target << ": " << kept.err;
        EXPECT_NE(kept.err.find(c.says), std::string::npos) << kept.err;
        // Only a refusal must leave the bytes alone; where the command succeeds, the target may be
        // rewritten, and its content is checked further down.
        if (c.status != 0)
            EXPECT_EQ(ReadWholeFile(dir + "/" + c.target), before) << c.target;
        // The same command again with just this flag added, so any change in the outcome comes
        // from --force.
        argv.push_back("--force");
        const ProcessResult forced = RunProcess(argv, dir);
        EXPECT_EQ(forced.status, 0) << c.target << ": " << forced.err;
        // Whatever was written holds the game.
        const ProcessResult back =
            RunProcess(c.args[0] == "unpack" ? std::vector<std::string>{"/bin/cat", c.target}
                                             : std::vector<std::string>{LUDOVANT_TOOL, "unpack", c.target},
                       dir);
        // An unpacked target is already XML and is read with cat; a packed one is unpacked to
        // standard output first. Either way the text must equal game.xml byte for byte, so the
        // comment added to edited.xml has to be gone.
        EXPECT_EQ(back.out, game) << c.target;
    }
}

} // namespace
