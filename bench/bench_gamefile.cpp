// Reading a large game file (about 5 MB, thousands of events) into a Game, against the floor of any reader
// built on TinyXML: parsing the same text and visiting every attribute once. Also the decryption of the same
// file packaged. Prints the read / walk ratio at the end.
#include <benchmark/benchmark.h>

#include <cstdio>
#include <map>
#include <ostream>
#include <streambuf>
#include <string>
#include <unistd.h>

#include <tinyxml.h>

#include "model/OpenSaveGame.h"
#include "model/PackagedGame.h"
#include "base/Log.h"

namespace {

// Passed both to PackGameText and to ReadPackagedGame below; the two calls have to agree on it for
// the packaged text to be read back.
const char kPass[] = "BenchPassPhrase12345";

// A game shaped like an editor's: a few scenes, each with objects, placements and many events.
std::string MakeGameXml() {
    std::string x = "<?xml version=\"1.0\" encoding=\"ISO-8859-1\" ?>\n<Game>\n"
                    "<LVVersion Major=\"1\" Minor=\"0\" Build=\"822\" Revision=\"4066\" />\n"
                    "<Info><Nom value=\"Banc d'essai\" /><Auteur value=\"Ludovant\" /><WindowW value=\"800\" />"
                    "<WindowH value=\"600\" /></Info>\n<Images>\n";
    // The 200 names cover the ones the directions below use, which go no further than image4 (d =
    // 3 gives "image3;image4").
    for (int i = 0; i < 200; ++i)
        x += "<Image nom=\"image" + std::to_string(i) + "\" fichier=\"images/image" + std::to_string(i) + ".png\" />\n";
    x += "</Images>\n<Scenes>\n";
    // The 4 scenes here and the 1700 events in each are repeated as literals in the check of
    // BM_ReadGame: change them together, or that benchmark stops with an error.
    for (int s = 0; s < 4; ++s) {
        x += "<Scene nom=\"Scène " + std::to_string(s) +
             "\" r=\"125.000000\" v=\"125.000000\" b=\"125.000000\" titre=\"Titre\">\n<Objets>\n";
        for (int o = 0; o < 40; ++o) {
            x += "<Objet nom=\"Objet" + std::to_string(o) + "\"><Animations>";
            for (int a = 0; a < 2; ++a) {
                x += "<Animation typeNormal=\"true\">";
                for (int d = 0; d < 4; ++d)
                    x += "<Direction Images=\"image" + std::to_string(d) + ";image" + std::to_string(d + 1) +
                         "\" boucle=\"true\" tempsEntre=\"0.100000\" />";
                x += "</Animation>";
            }
            x += "</Animations></Objet>\n";
        }
        x += "</Objets>\n<Positions>\n";
        // The modulo keeps each placement on one of the 40 objects declared above: p = 149 places
        // Objet29 at x 1043, y 447 on plan 4.
        for (int p = 0; p < 150; ++p)
            x += "<Objet nom=\"Objet" + std::to_string(p % 40) + "\" x=\"" + std::to_string(p * 7) + "\" y=\"" +
                 std::to_string(p * 3) + "\" direction=\"0\" animation=\"0\" plan=\"" + std::to_string(p % 5) +
                 "\" />\n";
        x += "</Positions>\n<Events>\n";
        // These 6800 events over the four scenes make up the bulk of the text. Each has two
        // conditions and two actions, with an escaped "&gt;" that a reader has to decode.
        for (int e = 0; e < 1700; ++e) {
            x += "<Event><Type value=\"AND\" /><Conditions>"
                 "<Condition><Type value=\"PosX\" loc=\"false\" Contraire=\"false\" /><Parametre value=\"Objet" +
                 std::to_string(e % 40) +
                 "\" /><Parametre value=\"&gt;\" /><Parametre value=\"OBJ(Heros[X]) + 32\" /></Condition>"
                 "<Condition><Type value=\"VarObjet\" loc=\"true\" Contraire=\"true\" /><Parametre value=\"Objet" +
                 std::to_string(e % 40) +
                 "\" /><Parametre value=\"vie\" /><Parametre value=\"=\" /><Parametre value=\"0\" /></Condition>"
                 "</Conditions><Actions>"
                 "<Action><Type value=\"AddForceXY\" loc=\"true\" /><Parametre value=\"Objet" +
                 std::to_string(e % 40) +
                 "\" /><Parametre value=\"120\" /><Parametre value=\"-40\" /><Parametre value=\"0.5\" /></Action>"
                 "<Action><Type value=\"ModVarScene\" loc=\"false\" /><Parametre value=\"score\" />"
                 "<Parametre value=\"+\" /><Parametre value=\"VAL(bonus) * 2\" /></Action>"
                 "</Actions></Event>\n";
        }
        x += "</Events>\n</Scene>\n";
    }
    return x + "</Scenes>\n</Game>\n";
}

// Built on the first call and kept for the whole process. main asks for its size before running
// the benchmarks, so building it is not timed.
const std::string& GameXml() {
    static const std::string xml = MakeGameXml();
    return xml;
}

// The log and the placement traces go nowhere during the measure.
struct NullBuffer : std::streambuf {
    // Returning the character rather than EOF reports success, so the stream never goes into a
    // failed state.
    int overflow(int c) override { return c; }
    // Claims all n characters as written; a smaller count would set the stream's badbit.
    std::streamsize xsputn(const char*, std::streamsize n) override { return n; }
};
// Declared before g_null, which holds its address, so that it is constructed first and destroyed
// last.
NullBuffer g_nullBuffer;
std::ostream g_null(&g_nullBuffer);

// Adds up the lengths of the attribute values, so that every value is read to its end: <Type
// value="AND" /> counts 3. Text between elements is not counted, and `e` must not be null.
size_t Walk(const TiXmlElement* e) {
    size_t total = 0;
    for (const TiXmlAttribute* a = e->FirstAttribute(); a; a = a->Next())
        total += std::char_traits<char>::length(a->Value());
    // Siblings are taken by the loop and only children by recursion, so the stack grows with the
    // nesting of the elements, not with the number of events.
    for (const TiXmlElement* c = e->FirstChildElement(); c; c = c->NextSiblingElement())
        total += Walk(c);
    return total;
}

void BM_TinyXmlParseAndWalk(benchmark::State& state) {
    const std::string& xml = GameXml();
    for (auto _ : state) {
        // A new document each iteration, so that building and freeing the tree are both in the
        // time, as they are for a reader that uses one.
        TiXmlDocument doc;
        doc.Parse(xml.c_str(), nullptr, TIXML_ENCODING_UNKNOWN);
        benchmark::DoNotOptimize(Walk(doc.RootElement()));
    }
    // Lets the library print a throughput next to the time.
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * xml.size()));
}
BENCHMARK(BM_TinyXmlParseAndWalk)->Unit(benchmark::kMillisecond);

void BM_ReadGame(benchmark::State& state) {
    const std::string& xml = GameXml();
    // Set once outside the timed loop and undone after it, also when the loop is left by the
    // break.
    SetLogStream(&g_null);
    for (auto _ : state) {
        OpenSaveGame reader(xml, Game(), true);
        Game game = reader.Open();
        // A partial read would be quicker and flatter the ratio, so it counts as an error. The
        // scene count is tested first because scenes[3] is only valid once there are four.
        if (!reader.documentLu || game.scenes.size() != 4 || game.scenes[3].events.size() != 1700) {
            state.SkipWithError("the game was not read whole");
            // SkipWithError does not leave the loop by itself.
            break;
        }
        benchmark::DoNotOptimize(game.scenes.size());
    }
    SetLogStream(nullptr);
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * xml.size()));
}
BENCHMARK(BM_ReadGame)->Unit(benchmark::kMillisecond);

void BM_DecryptPackaged(benchmark::State& state) {
    // The process id keeps two runs at the same time from using each other's file.
    const std::string path = "/tmp/bench_gamefile_" + std::to_string(getpid()) + ".elv";
    {
        const std::string packed = PackGameText(GameXml(), kPass);
        FILE* f = std::fopen(path.c_str(), "wb");
        std::fwrite(packed.data(), 1, packed.size(), f);
        std::fclose(f);
    }
    for (auto _ : state) {
        PackagedGame p = ReadPackagedGame(path, kPass);
        benchmark::DoNotOptimize(p.text.size());
    }
    std::remove(path.c_str());
    // Counts the bytes of the XML, not of the packed file, so the rate compares with the other two
    // benchmarks.
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * GameXml().size()));
}
BENCHMARK(BM_DecryptPackaged)->Unit(benchmark::kMillisecond);
// The baseline once more at the end, once the heap has grown to its working size for both.
BENCHMARK(BM_TinyXmlParseAndWalk)->Unit(benchmark::kMillisecond);

// Keeps each benchmark's time per iteration to print the ratio after the run.
class RatioReporter : public benchmark::ConsoleReporter {
public:
    // Called several times during a run, so `times` gathers results across calls.
    void ReportRuns(const std::vector<Run>& runs) override {
        // The fastest repetition in CPU time: the machine may be shared, and the least disturbed run is the
        // fairest comparison.
        for (const Run& r : runs) {
            // Means, medians and deviations are left out, as is a failed read, which then has no
            // entry and gives no ratio.
            if (r.run_type != Run::RT_Iteration || r.error_occurred)
                continue;
            // The bare function name, so both registrations of the TinyXML baseline share one
            // entry and the faster counts: 40 ms, then 38 ms, leaves 38.
            const std::string name = r.run_name.function_name;
            // Time per iteration in the unit of the registration. The ratio holds because the walk
            // and the read are both registered in milliseconds.
            const double t = r.GetAdjustedCPUTime();
            // The count test comes first because times[name] would insert a 0 that no time could
            // beat.
            if (!times.count(name) || t < times[name])
                times[name] = t;
        }
        ConsoleReporter::ReportRuns(runs);
    }
    std::map<std::string, double> times;
};

} // namespace

int main(int argc, char** argv) {
    benchmark::Initialize(&argc, argv);
    // The first use of GameXml, which generates the text here.
    std::printf("game file: %.2f MB of XML\n", static_cast<double>(GameXml().size()) / 1e6);
    RatioReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    const auto walk = reporter.times.find("BM_TinyXmlParseAndWalk");
    const auto read = reporter.times.find("BM_ReadGame");
    // Either entry can be absent, for instance when a filter on the command line leaves a
    // benchmark out. With 30 ms for the walk and 39 ms for the read it prints 1.30x.
    if (walk != reporter.times.end() && read != reporter.times.end() && walk->second > 0)
        std::printf("read / TinyXML parse-and-walk: %.2fx (goal: within 1.3x)\n", read->second / walk->second);
    benchmark::Shutdown();
    return 0;
}
