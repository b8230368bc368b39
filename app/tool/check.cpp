// ludovant-tool check: reads a game as the player would and reports, one line each, what the player would
// trip on: what the reader found missing, image files that are not there, placements of objects the scene
// does not define, direction texts naming unknown images, "Scene" actions naming no scene, condition and
// action names the player does not know and parameter counts that differ from what the name reads.
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <set>
#include <sstream>
#include <string>
#include <sys/stat.h>
#include <vector>

#include "events/EventTables.h"
#include "model/OpenSaveGame.h"

#include <SFML/System/Err.hpp>
#include "model/PackagedGame.h"
#include "runtime/Log.h"
#include "runtime/algo.h"
#include "tool/FileIo.h"
#include "tool/commands.h"

namespace {

const char* kHelp =
    "Usage: ludovant-tool check GAME.xml|gam.elv [--dir DIR] [--passphrase-env NAME]\n"
    "\n"
    "Reads the game (an XML game file, or a packaged gam.elv decrypted with the pass phrase) as the player\n"
    "would, and prints one line for each thing the player would trip on:\n"
    "  - what the reader found missing or malformed (its log lines, prefixed 'reader:');\n"
    "  - image files that do not exist, and the default images Vide.png and vide.png;\n"
    "  - placements of objects that their scene does not define;\n"
    "  - direction texts that name images the game does not define;\n"
    "  - \"Scene\" actions that name no scene of the game;\n"
    "  - condition and action names the player does not know, and parameter counts that differ from what\n"
    "    the name reads.\n"
    "\n"
    "Options:\n"
    "  --dir DIR             where image files are looked for, as the player's working directory\n"
    "                        (default: the directory of the checked file)\n"
    "  --passphrase-env NAME take the pass phrase of gam.elv from the environment variable NAME instead\n"
    "                        of the setting\n"
    "\n"
    "Exit status: 0 when nothing was found, 1 when something was found or the game could not be read,\n"
    "2 for a usage error.\n";

int Usage(const std::string& message) {
    std::fprintf(stderr, "ludovant-tool check: %s\nRun 'ludovant-tool check --help' for the options.\n",
                 message.c_str());
    return 2;
}

// Game strings are ISO-8859-1 bytes; they are shown in UTF-8 unless they already are.
bool IsUtf8(const std::string& s) {
    for (size_t i = 0; i < s.size();) {
        const unsigned char c = static_cast<unsigned char>(s[i]);
        const size_t n = c < 0x80 ? 1 : (c >> 5) == 6 ? 2 : (c >> 4) == 14 ? 3 : (c >> 3) == 30 ? 4 : 0;
        if (n == 0 || i + n > s.size())
            return false;
        for (size_t k = 1; k < n; ++k)
            if ((static_cast<unsigned char>(s[i + k]) >> 6) != 2)
                return false;
        i += n;
    }
    return true;
}

std::string Show(const std::string& s) {
    if (IsUtf8(s))
        return "\"" + s + "\"";
    std::string out = "\"";
    for (char ch : s) {
        const unsigned char c = static_cast<unsigned char>(ch);
        if (c < 0x80) {
            out += ch;
        } else {
            out += static_cast<char>(0xc0 | (c >> 6));
            out += static_cast<char>(0x80 | (c & 0x3f));
        }
    }
    return out + "\"";
}

bool FileExists(const std::string& path) {
    struct stat info;
    return stat(path.c_str(), &info) == 0 && S_ISREG(info.st_mode);
}

// The reader's log lines, without the trace it writes for each placement (which starts with a line break,
// ends without one, and so runs into the next log line).
std::vector<std::string> ReaderFindings(const std::string& log) {
    std::vector<std::string> findings;
    std::istringstream in(log);
    std::string line;
    while (std::getline(in, line)) {
        if (line.rfind("Ouverture : ", 0) == 0) {
            const size_t at = line.rfind(" est en");
            if (at == std::string::npos)
                continue;
            const char* p = line.c_str() + at + 7;
            char* end = nullptr;
            std::strtod(p, &end);
            if (*end == ';')
                std::strtod(end + 1, &end);
            line = end;
        }
        if (line.empty())
            continue;
        if (line.rfind("Chargement", 0) == 0 || findings.empty())
            findings.push_back(line);
        else
            findings.back() += " " + line; // a message of several lines
    }
    return findings;
}

class Checker {
public:
    Checker(const Game& game, const std::string& dir) : game_(game), dir_(dir) {
        for (const ConditionTable& t : AllConditionTables())
            conditionsKnown_ += t.count;
        for (const ActionTable& t : AllActionTables())
            actionsKnown_ += t.count;
    }

    void Run() {
        CheckImages();
        for (size_t s = 0; s < game_.scenes.size(); ++s)
            CheckScene(game_.scenes[s]);
    }

    void Report(const std::string& line) {
        std::printf("%s\n", line.c_str());
        ++found_;
    }
    int Found() const { return found_; }

private:
    std::string Path(const std::string& file) const { return dir_.empty() ? file : dir_ + "/" + file; }

    void CheckImages() {
        for (const char* name : {"Vide.png", "vide.png"})
            if (!FileExists(Path(name)))
                Report(std::string("default image \"") + name + "\" is missing");
        if (game_.nomsImages.size() != game_.fichiersImages.size())
            Report("the game has " + std::to_string(game_.nomsImages.size()) + " image names but " +
                   std::to_string(game_.fichiersImages.size()) + " image files: names and files no longer match");
        for (size_t i = 0; i < game_.fichiersImages.size(); ++i) {
            const std::string name = i < game_.nomsImages.size() ? Show(game_.nomsImages[i]) : "#" + std::to_string(i);
            if (!FileExists(Path(game_.fichiersImages[i])))
                Report("image " + name + ": file " + Show(game_.fichiersImages[i]) + " is missing");
        }
    }

    void CheckScene(const Scene& scene) {
        const std::string where = "scene " + Show(scene.nom);
        std::set<std::string> objects;
        for (const Object& o : scene.objets)
            objects.insert(o.nom);
        const std::set<std::string> images(game_.nomsImages.begin(), game_.nomsImages.end());

        for (const Object& o : scene.objets) {
            for (size_t a = 0; a < o.animations.size(); ++a) {
                const Animation& anim = o.animations[a];
                for (size_t d = 0; d < anim.images.size(); ++d) {
                    std::vector<std::string> names;
                    SpliterV(&names, anim.images[d], ';');
                    for (const std::string& n : names)
                        if (!images.count(n))
                            Report(where + ", object " + Show(o.nom) + ", animation " + std::to_string(a) +
                                   ", direction " + std::to_string(d) + ": no image is named " + Show(n));
                }
            }
        }
        for (const Position& p : scene.positions)
            if (!objects.count(p.nom))
                Report(where + ": a placement names " + Show(p.nom) + ", which the scene does not define");

        for (size_t e = 0; e < scene.events.size(); ++e) {
            const Event& event = scene.events[e];
            if (event.type == "Commentaire" || event.type == "Dossier" || event.type == "DossierFin")
                continue;
            const std::string at = where + ", event " + std::to_string(e);
            for (size_t c = 0; c < event.conditions.size(); ++c) {
                const size_t count = c < event.conditionsParametres.size() ? event.conditionsParametres[c].size() : 0;
                const std::string what = at + ", condition " + std::to_string(c) + " " + Show(event.conditions[c]);
                if (const ConditionEntry* entry = FindCondition(event.conditions[c]))
                    CheckCount(what, count, entry->parameters, "condition");
                else if (conditionsKnown_ > 0)
                    Report(what + ": unknown condition name (the condition is always false)");
            }
            for (size_t a = 0; a < event.actions.size(); ++a) {
                const std::string& name = event.actions[a];
                const std::vector<std::string> none;
                const std::vector<std::string>& params =
                    a < event.actionsParametres.size() ? event.actionsParametres[a] : none;
                const std::string what = at + ", action " + std::to_string(a) + " " + Show(name);
                if (name == "Scene" && !params.empty() && ChercherScene(game_.scenes, params[0]) < 0)
                    Report(what + ": no scene is named " + Show(params[0]));
                if (const ActionEntry* entry = FindAction(name))
                    CheckCount(what, params.size(), entry->parameters, "action");
                else if (name == "Scene")
                    CheckCount(what, params.size(), 1, "action");
                else if (name == "Quit")
                    CheckCount(what, params.size(), 0, "action");
                else if (actionsKnown_ > 0)
                    Report(what + ": unknown action name (the action is ignored)");
            }
        }
    }

    void CheckCount(const std::string& what, size_t given, int reads, const char* kind) {
        if (given == static_cast<size_t>(reads))
            return;
        Report(what + ": " + std::to_string(given) + " parameter" + (given == 1 ? "" : "s") + ", the " + kind +
               " reads " + std::to_string(reads) +
               (given < static_cast<size_t>(reads)
                    ? (std::string(" (the ") + kind + (kind[0] == 'c' ? " is always false)" : " is skipped)"))
                    : std::string(" (the others are not read)")));
    }

    const Game& game_;
    std::string dir_;
    size_t conditionsKnown_ = 0;
    size_t actionsKnown_ = 0;
    int found_ = 0;
};

} // namespace

int ToolCheck(int argc, char** argv) {
    std::string input, dir, passEnv;
    bool dirGiven = false;
    for (int i = 1; i < argc; ++i) {
        const std::string arg = argv[i];
        if (arg == "--help" || arg == "-h") {
            std::fputs(kHelp, stdout);
            return 0;
        } else if (arg == "--dir" || arg == "--passphrase-env") {
            if (i + 1 >= argc)
                return Usage(arg + " needs a value");
            if (arg == "--dir") {
                dir = argv[++i];
                dirGiven = true;
            } else {
                passEnv = argv[++i];
            }
        } else if (!arg.empty() && arg[0] == '-') {
            return Usage("unknown option '" + arg + "'");
        } else if (input.empty()) {
            input = arg;
        } else {
            return Usage("one game at a time");
        }
    }
    if (input.empty())
        return Usage("which game? (check GAME.xml or check gam.elv)");
    if (!dirGiven) {
        const size_t slash = input.rfind('/');
        dir = slash == std::string::npos ? std::string() : input.substr(0, slash);
        if (slash == 0)
            dir = "/";
    }

    std::string content, error;
    if (!ReadFileBytes(input, &content, &error)) {
        std::fprintf(stderr, "ludovant-tool check: cannot read '%s': %s\n", input.c_str(), error.c_str());
        return 1;
    }
    // An XML game file starts with '<' (after white space or a UTF-8 byte order mark); base64 text never does.
    size_t first = content.compare(0, 3, "\xEF\xBB\xBF") == 0 ? 3 : 0;
    while (first < content.size() && std::strchr(" \t\r\n", content[first]))
        ++first;
    const bool xml = first < content.size() && content[first] == '<';
    std::string text;
    if (!xml) {
        std::string passphrase;
        if (!ToolPassPhrase(passEnv, "check", &passphrase))
            return 2;
        const PackagedGame packed = ReadPackagedGame(input, passphrase);
        if (packed.status != PackagedGame::Ok) {
            std::fprintf(stderr, "ludovant-tool check: cannot decrypt '%s': %s\n", input.c_str(),
                         packed.reason.c_str());
            return 1;
        }
        if (packed.text.empty()) {
            std::fprintf(stderr,
                         "ludovant-tool check: '%s' decrypts to an empty text: the player would read its "
                         "development game instead\n",
                         input.c_str());
            return 1;
        }
        text = packed.text;
    }

    std::ostringstream log;
    SetLogStream(&log);
    // The reader's placeholder images are looked for in the working directory; whether the game's own
    // default images exist is checked below, so the graphics library's complaints would only repeat it.
    std::streambuf* graphicsErrors = sf::err().rdbuf(nullptr);
    OpenSaveGame reader(xml ? input : text, Game(), !xml);
    const Game game = reader.Open();
    sf::err().rdbuf(graphicsErrors);
    SetLogStream(nullptr);

    Checker checker(game, dir);
    for (const std::string& line : ReaderFindings(log.str()))
        checker.Report("reader: " + line);
    if (!reader.documentLu) {
        std::fprintf(stderr, "ludovant-tool check: '%s' holds no game the player can read\n", input.c_str());
        return 1;
    }
    checker.Run();
    if (checker.Found() > 0)
        std::fprintf(stderr, "ludovant-tool check: %d problem%s found in '%s'\n", checker.Found(),
                     checker.Found() == 1 ? "" : "s", input.c_str());
    return checker.Found() > 0 ? 1 : 0;
}
