// The layers of the sources, read from their #include lines: each file of src/ and app/ includes only its own
// layer or lower ones (base < platform < model and expr < the game logic < run < app), and no two modules (a
// header and the source of the same name) include each other, directly or through others.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <functional>
#include <map>
#include <set>
#include <sstream>
#include <string>
#include <vector>

namespace {

namespace fs = std::filesystem;

using Sources = std::map<std::string, std::string>; // path from the root ("src/base/Log.h") -> text

// The layer of a path, bottom up; -1 for a folder of src/ that belongs to no layer.
int LayerOf(const std::string& path) {
    if (path.rfind("app/", 0) == 0)
        return 5;
    static const std::map<std::string, int> layers = {
        {"base", 0},   {"platform", 1}, {"model", 2},   {"expr", 2}, {"scene", 3},
        {"motion", 3}, {"events", 3},   {"actions", 3}, {"run", 4},
    };
    const size_t end = path.find('/', 4);
    const auto it = layers.find(path.substr(4, end == std::string::npos ? std::string::npos : end - 4));
    return it == layers.end() ? -1 : it->second;
}

std::string ModuleOf(const std::string& path) {
    return path.substr(0, path.rfind('.'));
}

// The files of `sources` that `path` includes with quotes, found from src/, then beside the file, then from app/
// (the include paths of the builds). Includes that name none of them (system and third-party headers) are left out.
std::vector<std::string> Included(const Sources& sources, const std::string& path) {
    std::vector<std::string> found;
    std::istringstream lines(sources.at(path));
    std::string line;
    while (std::getline(lines, line)) {
        const size_t hash = line.find_first_not_of(" \t");
        if (hash == std::string::npos || line[hash] != '#')
            continue;
        const size_t word = line.find_first_not_of(" \t", hash + 1);
        if (word == std::string::npos || line.compare(word, 7, "include") != 0)
            continue;
        const size_t open = line.find('"', word);
        const size_t close = open == std::string::npos ? open : line.find('"', open + 1);
        if (close == std::string::npos)
            continue;
        const std::string name = line.substr(open + 1, close - open - 1);
        const std::string beside = (fs::path(path).parent_path() / name).lexically_normal().generic_string();
        for (const std::string& candidate : {"src/" + name, beside, "app/" + name})
            if (sources.count(candidate)) {
                found.push_back(candidate);
                break;
            }
    }
    return found;
}

// Every include of a higher layer, and every cycle of modules (each once, from its smallest module), as lines.
std::vector<std::string> LayerFindings(const Sources& sources) {
    std::vector<std::string> findings;
    std::map<std::string, std::set<std::string>> graph;
    for (const auto& [path, text] : sources) {
        graph[ModuleOf(path)];
        if (LayerOf(path) < 0)
            findings.push_back(path + " lies in no layer");
        for (const std::string& target : Included(sources, path)) {
            if (LayerOf(target) > LayerOf(path))
                findings.push_back(path + " includes " + target + ", a higher layer");
            if (ModuleOf(target) != ModuleOf(path))
                graph[ModuleOf(path)].insert(ModuleOf(target));
        }
    }
    // Depth first: a module met again while it is on the path closes a cycle.
    std::map<std::string, int> state; // 1 on the path, 2 done
    std::vector<std::string> path;
    std::set<std::string> cycles;
    std::function<void(const std::string&)> visit = [&](const std::string& module) {
        state[module] = 1;
        path.push_back(module);
        for (const std::string& next : graph[module]) {
            if (state[next] == 1) {
                std::vector<std::string> cycle(std::find(path.begin(), path.end(), next), path.end());
                std::rotate(cycle.begin(), std::min_element(cycle.begin(), cycle.end()), cycle.end());
                std::string line = "modules in a cycle:";
                for (const std::string& m : cycle)
                    line += " " + m + " ->";
                cycles.insert(line + " " + cycle.front());
            } else if (state[next] == 0) {
                visit(next);
            }
        }
        path.pop_back();
        state[module] = 2;
    };
    for (const auto& entry : graph)
        if (state[entry.first] == 0)
            visit(entry.first);
    findings.insert(findings.end(), cycles.begin(), cycles.end());
    return findings;
}

Sources ReadSources(const fs::path& root) {
    Sources sources;
    for (const char* top : {"src", "app"})
        for (const auto& entry : fs::recursive_directory_iterator(root / top)) {
            const std::string ext = entry.path().extension().string();
            if (!entry.is_regular_file() || (ext != ".h" && ext != ".cpp" && ext != ".c"))
                continue;
            std::ifstream in(entry.path(), std::ios::binary);
            std::ostringstream text;
            text << in.rdbuf();
            sources[fs::relative(entry.path(), root).generic_string()] = text.str();
        }
    return sources;
}

TEST(Layers, EveryIncludeOfTheSourcesStaysInItsLayerOrBelowAndNoModulesFormACycle) {
    const Sources sources = ReadSources(LUDOVANT_SOURCE_DIR);
    ASSERT_GT(sources.count("src/run/FrameLoop.cpp"), 0u);
    std::string report;
    for (const std::string& finding : LayerFindings(sources))
        report += finding + "\n";
    EXPECT_EQ(report, "");
}

TEST(Layers, TheCheckFindsWhatBreaksTheLayers) {
    struct Case {
        const char* what;
        Sources sources;
        std::vector<std::string> findings;
    };
    const Case cases[] = {
        {"a lower layer including a higher one, found from src/, beside the file and from app/",
         {{"src/base/A.cpp", "#include \"platform/B.h\"\n  #  include \"C.h\"\n"},
          {"src/platform/B.h", ""},
          {"src/base/C.h", "#include \"tool/Cli.h\"\n"},
          {"app/tool/Cli.h", ""}},
         {"src/base/A.cpp includes src/platform/B.h, a higher layer",
          "src/base/C.h includes app/tool/Cli.h, a higher layer"}},
        {"the layers of one level and the ones below may be included; unknown headers are not read",
         {{"src/events/E.cpp", "#include \"actions/A.h\"\n#include \"model/M.h\"\n#include <vector>\n"
                               "#include \"tinyxml.h\"\n// #include \"run/R.h\"\n"},
          {"src/actions/A.h", ""},
          {"src/model/M.h", "#include \"expr/X.h\"\n"},
          {"src/expr/X.h", ""},
          {"src/run/R.h", ""}},
         {}},
        {"a folder of no layer", {{"src/misc/M.cpp", ""}}, {"src/misc/M.cpp lies in no layer"}},
        {"a cycle through a header and the source of its module",
         {{"src/events/A.h", ""},
          {"src/events/A.cpp", "#include \"events/A.h\"\n#include \"events/B.h\"\n"},
          {"src/events/B.h", ""},
          {"src/events/B.cpp", "#include \"events/C.h\"\n"},
          {"src/events/C.h", "#include \"events/A.h\"\n"}},
         {"modules in a cycle: src/events/A -> src/events/B -> src/events/C -> src/events/A"}},
    };
    for (const Case& c : cases)
        EXPECT_EQ(LayerFindings(c.sources), c.findings) << c.what;
}

} // namespace
