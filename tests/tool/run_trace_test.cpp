// ludovant-tool run --trace and --dump-at / --dump-every: one JSON line per iteration telling which events ran
// their actions, the actions, sounds, objects created and deleted and scene changes; the log moves to standard
// error when JSON goes to standard output.
#include <gtest/gtest.h>

#include <sstream>
#include <string>
#include <vector>

#include "support/Process.h"

namespace {

// Builds a condition or an action; only a condition carries the Contraire attribute. Parameters
// are positional, so their order matters, and they go in unescaped: callers must not pass quotes,
// ampersands or angle brackets.
std::string Call(const char* name, const std::vector<std::string>& params, bool condition) {
    std::string out = condition
                          ? "<Condition><Type value=\"" + std::string(name) + "\" loc=\"false\" Contraire=\"false\"/>"
                          : "<Action><Type value=\"" + std::string(name) + "\" loc=\"false\"/>";
    for (const std::string& p : params)
        out += "<Parametre value=\"" + p + "\"/>";
    return out + (condition ? "</Condition>" : "</Action>");
}

std::string Event(const std::string& conditions, const std::string& actions) {
    return "<Event><Type value=\"AND\"/><Conditions>" + conditions + "</Conditions><Actions>" + actions +
           "</Actions></Event>";
}

// Every scene starts with exactly one object "a" already placed. TraceGame relies on it: one
// Create brings the count to the 2 that its NbObjet condition asks for.
std::string Scene(const std::string& name, const std::string& events) {
    return "<Scene nom=\"" + name +
           "\" r=\"0\" v=\"0\" b=\"0\" titre=\"t\"><Objets><Objet nom=\"a\"><Animations>"
           "<Animation typeNormal=\"true\"><Direction Images=\"\" tempsEntre=\"1\" boucle=\"true\"/></Animation>"
           "</Animations></Objet></Objets><Positions><Objet nom=\"a\" x=\"0\" y=\"0\" direction=\"0\" "
           "animation=\"0\" plan=\"0\"/></Positions><Events>" +
           events + "</Events></Scene>";
}

// Scene "Un": in its first frame a second "a" is created and a sound started, then both are deleted; a held
// Space key goes to scene "Deux", which quits at once.
std::string TraceGame() {
    // The comment event takes index 0 although it never runs, so the three real events are 1, 2
    // and 3 in the trace. Their order matters too: the count is tested after Create in the same
    // frame, so both objects go in frame 1.
    const std::string un =
        Scene("Un", "<Event><Type value=\"Commentaire\"/><Couleur r=\"0\" v=\"0\" b=\"0\"/><Com1 value=\"\"/>"
                    "<Com2 value=\"\"/></Event>" +
                        Event(Call("DepartScene", {}, true),
                              Call("Create", {"a", "1", "2"}, false) + Call("PlaySound", {"s.wav"}, false)) +
                        Event(Call("NbObjet", {"a", "2", "="}, true), Call("Delete", {"a"}, false)) +
                        Event(Call("KeyPressed", {"Space"}, true), Call("Scene", {"Deux"}, false)));
    // No comment event here, so the quitting event has index 0.
    const std::string deux = Scene("Deux", Event(Call("Toujours", {}, true), Call("Quit", {}, false)));
    return "<Game><LVVersion Major=\"1\" Minor=\"0\" Build=\"822\" Revision=\"4066\"/><Info><Nom value=\"\"/>"
           "<Auteur value=\"\"/><WindowW value=\"64\"/><WindowH value=\"48\"/></Info><Images/><Scenes>" +
           un + deux + "</Scenes></Game>";
}

// A game folder: the game file and the default images the scene loader needs.
std::string TraceFolder() {
    const std::string dir = MakeTempDir();
    WriteWholeFile(dir + "/game.xml", TraceGame());
    for (const char* image : {"Vide.png", "vide.png"})
        WriteWholeFile(dir + "/" + image, ReadWholeFile(std::string(LUDOVANT_FIXTURES) + "/scene/" + image));
    return dir;
}

// A newline at the end of the text adds no empty last line, so the size is the number of lines
// written; empty text gives none.
std::vector<std::string> Lines(const std::string& text) {
    std::vector<std::string> lines;
    std::istringstream in(text);
    for (std::string line; std::getline(in, line);)
        lines.push_back(line);
    return lines;
}

TEST(RunTrace, OneLinePerIterationWithEventsActionsSoundsObjectsAndSceneChanges) {
    const std::string dir = TraceFolder();
    // The key goes down at iteration 3 and not before, which leaves frame 2 as an iteration where
    // no event runs.
    WriteWholeFile(dir + "/input.txt", "3 key down Space\n");
    const std::map<std::string, std::string> env = {{"ALSOFT_DRIVERS", "null"}};
    // The limit of 10 frames is not reached: "Deux" quits in frame 4.
    const ProcessResult r = RunProcess({LUDOVANT_TOOL, "run", dir, "--xml", dir + "/game.xml", "--no-render",
                                        "--frames", "10", "--input", dir + "/input.txt", "--trace", "-"},
                                       dir, env);
    ASSERT_EQ(r.status, 0) << r.err;
    const std::vector<std::string> lines = Lines(r.out);
    ASSERT_EQ(lines.size(), 4u) << r.out; // three frames of "Un", one of "Deux" that quits
    // "deleted" names "a" twice, once for each object removed, while "created" has it once: the
    // object placed by the scene itself is not reported as created.
    EXPECT_EQ(lines[0],
              "{\"frame\": 1, \"scene\": 0, \"sceneName\": \"Un\", \"events\": [1, 2], \"actions\": [{\"event\": 1, "
              "\"action\": 0, \"name\": \"Create\"}, {\"event\": 1, \"action\": 1, \"name\": "
              "\"PlaySound\"}, {\"event\": 2, \"action\": 0, \"name\": \"Delete\"}], \"sounds\": "
              "[\"s.wav\"], \"created\": [\"a\"], \"deleted\": [\"a\", \"a\"]}");
    // An iteration without events still writes its line, with empty lists. DepartScene held only
    // in frame 1, and no "a" is left to count.
    EXPECT_EQ(lines[1],
              "{\"frame\": 2, \"scene\": 0, \"sceneName\": \"Un\", \"events\": [], \"actions\": [], \"sounds\": [], "
              "\"created\": [], \"deleted\": []}");
    // The frame that asks for the change still belongs to scene 0; the new index and name appear
    // from the next line on.
    EXPECT_EQ(
        lines[2],
        "{\"frame\": 3, \"scene\": 0, \"sceneName\": \"Un\", \"events\": [3], \"actions\": [{\"event\": 3, \"action\": "
        "0, \"name\": \"Scene\"}], \"sounds\": [], \"created\": [], \"deleted\": [], "
        "\"sceneChange\": {\"to\": \"Deux\", \"found\": true}}");
    // The frame number runs on across the scene change instead of starting again at 1.
    EXPECT_EQ(lines[3],
              "{\"frame\": 4, \"scene\": 1, \"sceneName\": \"Deux\", \"events\": [0], \"actions\": [{\"event\": 0, "
              "\"action\": 0, \"name\": \"Quit\"}], \"sounds\": [], \"created\": [], \"deleted\": [], "
              "\"quit\": true}");
    EXPECT_NE(r.err.find("Ludovant - 1.0.822.4066"), std::string::npos) << "the log goes to standard error";

    // To a file, the log stays on standard output.
    const ProcessResult f = RunProcess({LUDOVANT_TOOL, "run", dir, "--xml", dir + "/game.xml", "--no-render",
                                        "--frames", "2", "--trace", dir + "/trace.jsonl"},
                                       dir, env);
    ASSERT_EQ(f.status, 0) << f.err;
    EXPECT_EQ(Lines(ReadWholeFile(dir + "/trace.jsonl")).size(), 2u);
    EXPECT_NE(f.out.find("Ludovant - 1.0.822.4066"), std::string::npos);
}

TEST(RunTrace, StateDumpsAtChosenIterations) {
    const std::string dir = TraceFolder();
    const std::map<std::string, std::string> env = {{"ALSOFT_DRIVERS", "null"}};
    const std::vector<std::string> base = {LUDOVANT_TOOL,     "run",         dir,        "--xml",
                                           dir + "/game.xml", "--no-render", "--frames", "6"};
    std::vector<std::string> args = base;
    // 40 lies beyond the 6 iterations played: it gives no dump and the run still ends with status
    // 0.
    args.insert(args.end(), {"--dump-at", "2,5,40"});
    ProcessResult r = RunProcess(args, dir, env);
    ASSERT_EQ(r.status, 0) << r.err;
    EXPECT_EQ(r.out.find("Ludovant"), std::string::npos) << "only JSON on standard output";
    EXPECT_NE(r.out.find("\"frame\": 2,"), std::string::npos) << r.out;
    EXPECT_NE(r.out.find("\"frame\": 5,"), std::string::npos) << r.out;
    // Frame 6 is the last iteration of this run, so a dump made at the end would carry this
    // number.
    EXPECT_EQ(r.out.find("\"frame\": 6,"), std::string::npos) << "no final dump when iterations are chosen";

    args = base;
    // With 6 iterations, every third one gives 3 and 6. The iteration number goes into the file
    // name before the extension, so state.json becomes state-3.json and state-6.json.
    args.insert(args.end(), {"--dump-every", "3", "--dump-state", dir + "/state.json"});
    r = RunProcess(args, dir, env);
    ASSERT_EQ(r.status, 0) << r.err;
    EXPECT_NE(ReadWholeFile(dir + "/state-3.json").find("\"frame\": 3,"), std::string::npos);
    EXPECT_NE(ReadWholeFile(dir + "/state-6.json").find("\"frame\": 6,"), std::string::npos);

    // In turn: an iteration below the first, which is 1; a list with a valid number followed by a
    // word; a negative interval; and two JSON outputs that both claim standard output.
    for (const std::vector<std::string>& bad : {std::vector<std::string>{"--dump-at", "0"},
                                                {"--dump-at", "3,x"},
                                                {"--dump-every", "-1"},
                                                {"--trace", "-", "--dump-state", "-"}}) {
        args = base;
        args.insert(args.end(), bad.begin(), bad.end());
        // Status 2 stands for a wrong command line; an output that cannot be written gives 1, as
        // the next test checks.
        EXPECT_EQ(RunProcess(args, dir, env).status, 2) << bad[0] << " " << bad[1];
    }
}

// An output that cannot be written is said before the game plays, with the system's reason; nothing runs.
TEST(RunTrace, UnwritableOutputFolderStopsBeforeTheRunWithTheReason) {
    const std::string dir = TraceFolder();
    // A plain file used as a folder in the second case, which gives a different reason from a
    // folder that does not exist.
    WriteWholeFile(dir + "/file", "");
    const std::vector<std::string> base = {LUDOVANT_TOOL, "run", dir, "--xml", dir + "/game.xml", "--frames", "2"};
    const std::vector<std::vector<std::string>> cases = {
        {"--no-render", "--dump-state", "/nonexistent/x.json"},
        {"--no-render", "--trace", dir + "/file/t.json"},
        {"--screenshot", dir + "/missing/end.png"},
    };
    // One text for each entry of cases, in the same order. The first can be given whole because
    // its path is fixed; the others are only the parts that do not depend on the temporary folder.
    const char* expected[] = {
        "ludovant-tool run: cannot write the state dump '/nonexistent/x.json': folder '/nonexistent': No such file "
        "or directory\n",
        "': not a directory\n",
        "/missing': No such file or directory\n",
    };
    for (size_t i = 0; i < cases.size(); ++i) {
        std::vector<std::string> args = base;
        args.insert(args.end(), cases[i].begin(), cases[i].end());
        const ProcessResult r = RunProcess(args, dir, {{"ALSOFT_DRIVERS", "null"}});
        EXPECT_EQ(r.status, 1) << cases[i][1];
        EXPECT_NE(r.err.find(expected[i]), std::string::npos) << r.err;
        // None of these cases sends JSON to standard output, so the log would go there; if it is
        // empty, not even the log's first line was written.
        EXPECT_EQ(r.out, "") << "the game must not have started";
    }
}

} // namespace
