// ludovant-tool check: reads a game as the player would and names, one line each, every mistake the player
// would trip on or silently turn into something else (the checks are in tool/lint). Also reads a game folder.
#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <dirent.h>
#include <filesystem>
#include <sstream>
#include <string>
#include <sys/stat.h>
#include <vector>

#include "model/OpenSaveGame.h"

#include "model/PackagedGame.h"
#include "platform/Files.h"
#include "base/Log.h"
#include "tool/FileIo.h"
#include "tool/commands.h"
#include "tool/lint/Lint.h"
#include <SFML/System/Err.hpp>
#include <tinyxml.h>

namespace {

// This text repeats facts the code decides elsewhere, so it has to change with them: the options
// are those ToolCheck parses by hand, and the exit statuses are the values ToolCheck returns.
const char* kHelp =
    "Usage: ludovant-tool check GAME_DIR|GAME.xml|gam.elv [--dir DIR] [--json] [--quiet] [--passphrase-env NAME]\n"
    "\n"
    "Reads the game (a folder, an XML game file, or a packaged gam.elv decrypted with the pass phrase) as the\n"
    "player would, and prints one line for each mistake the player would trip on or silently turn into\n"
    "something else:\n"
    "  WHERE: LEVEL CODE: WHAT WAS FOUND (WHAT THE PLAYER DOES); write WHAT TO WRITE\n"
    "WHERE names the scene, the event, the condition or action and the parameter, counted from 0 as the log\n"
    "counts them. LEVEL is 'error' (the game cannot do what it says) or 'warning' (legal, but almost surely not\n"
    "what was meant). Each CODE has its entry in docs/common-mistakes.md.\n"
    "\n"
    "A folder is checked through its gam.elv when it has one, else through its one .xml game file; the file\n"
    "checked is named on standard error, and an XML file beside gam.elv that is newer than it is a warning\n"
    "(stale-package): the player would not play its changes.\n"
    "\n"
    "Options:\n"
    "  --dir DIR             where image and sound files are looked for, as the player's working directory\n"
    "                        (default: the directory of the checked file)\n"
    "  --json                one JSON object per line instead of text\n"
    "  --quiet               print nothing; the exit status alone tells\n"
    "  --passphrase-env NAME take the pass phrase of gam.elv from the environment variable NAME instead\n"
    "                        of the setting\n"
    "\n"
    "Exit status: 0 when nothing was found, 1 when something was found or the game could not be read,\n"
    "2 for a usage error.\n";

// Returns the usage status itself, so that a caller can write `return Usage(...)` and end the
// command in one step.
int Usage(const std::string& message) {
    std::fprintf(stderr, "ludovant-tool check: %s\nRun 'ludovant-tool check --help' for the options.\n",
                 message.c_str());
    return 2;
}

// A path that cannot be examined counts as no folder. ToolCheck then treats a mistyped name as a
// game file, and LoadGameForCheck reports that it cannot be read.
bool IsDirectory(const std::string& path) {
    struct stat info;
    return stat(path.c_str(), &info) == 0 && S_ISDIR(info.st_mode);
}

} // namespace

// Tries gam.elv first, then lists the folder for a single XML file. A path that is no folder gives
// an empty result too, because neither look finds anything; ToolControls relies on this to tell a
// game file from a folder.
std::string ResolveGameFolder(const std::string& given, bool preferXml, std::string* error) {
    // "breakout/" or "breakout//" names the same folder as "breakout": its files are shown as breakout/game.xml.
    std::string folder = given;
    // Drops a separator only while another stands before it, so "breakout//" becomes "breakout/"
    // and a lone "/" stays whole. Joining a file name then adds no second separator.
    while (folder.size() > 1 && std::string(kPathSeparators).find(folder.back()) != std::string::npos &&
           std::string(kPathSeparators).find(folder[folder.size() - 2]) != std::string::npos)
        folder.pop_back();
    if (!preferXml) {
        const std::string packed = (std::filesystem::path(folder) / "gam.elv").string();
        struct stat info;
        // Only a regular file counts: a folder that happens to be called gam.elv falls through to
        // the XML search.
        if (stat(packed.c_str(), &info) == 0 && S_ISREG(info.st_mode))
            return packed;
    }
    std::vector<std::string> xmls;
    // When the folder cannot be opened the list stays empty, which ends in the "holds no gam.elv"
    // message below.
    if (DIR* d = opendir(folder.c_str())) {
        while (dirent* entry = readdir(d)) {
            const std::string name = entry->d_name;
            if (name.size() > 4 && name.compare(name.size() - 4, 4, ".xml") == 0)
                xmls.push_back(name);
        }
        closedir(d);
    }
    // Exactly one candidate is needed. The order in which readdir lists files is not fixed, so
    // picking one of several could check a different game on another machine.
    if (xmls.size() == 1)
        return (std::filesystem::path(folder) / xmls[0]).string();
    *error = xmls.empty() ? "'" + folder + "' holds no gam.elv and no .xml game file"
                          : "'" + folder + "' holds several .xml files: name the game file";
    return "";
}

std::vector<std::string> NewerXmlBeside(const std::string& packedFile) {
    namespace fs = std::filesystem;
    std::vector<std::string> newer;
    std::error_code ec;
    // The overloads taking an error code are used throughout so that a file that vanishes or
    // cannot be read throws no exception. Without the package's own time there is nothing to
    // compare, and the list is empty.
    const fs::file_time_type packed = fs::last_write_time(packedFile, ec);
    if (ec)
        return newer;
    const size_t slash = packedFile.find_last_of(kPathSeparators);
    // Keeps the separator, so "games/gam.elv" gives "games/" and results such as "games/game.xml".
    // A bare "gam.elv" gives an empty prefix: the search goes through "." but the names are
    // returned without "./".
    const std::string prefix = slash == std::string::npos ? std::string() : packedFile.substr(0, slash + 1);
    // One error code serves the whole loop. An error on a single file only skips that file, since
    // a successful increment clears the code before the loop condition tests it again.
    for (fs::directory_iterator it(prefix.empty() ? "." : prefix, ec), end; !ec && it != end; it.increment(ec)) {
        const std::string name = it->path().filename().string();
        if (name.size() > 4 && name.compare(name.size() - 4, 4, ".xml") == 0 && it->is_regular_file(ec) &&
            fs::last_write_time(prefix + name, ec) > packed && !ec)
            newer.push_back(prefix + name);
    }
    // Directory order is unspecified; sorting keeps the findings made from this list in the same
    // order from run to run.
    std::sort(newer.begin(), newer.end());
    return newer;
}

// Recognises the format by content, not by file name, then runs the player's own reader on it. The
// reader's notes are copied out before success is judged, because the failure message quotes them.
bool LoadGameForCheck(const std::string& input, const std::string& passEnv, LoadedGame* out, std::string* error) {
    std::string content;
    if (!ReadFileBytes(input, &content, error)) {
        *error = "cannot read '" + input + "': " + *error;
        return false;
    }
    // An XML game file starts with '<' (after white space or a UTF-8 byte order mark); base64 text never does.
    size_t first = content.compare(0, 3, "\xEF\xBB\xBF") == 0 ? 3 : 0;
    while (first < content.size() && std::strchr(" \t\r\n", content[first]))
        ++first;
    // Also reached by a file holding only white space or only a byte order mark.
    if (first == content.size()) {
        // An editor caught in the middle of a save (the file truncated, not yet written) shows as an empty file.
        *error = "'" + input + "' is empty (caught in the middle of a save?)";
        return false;
    }
    const bool xml = content[first] == '<';
    if (xml) {
        out->xml = content;
    } else {
        std::string passphrase;
        if (!ToolPassPhrase(passEnv, "check", &passphrase)) {
            *error = "";
            // The empty error tells the caller that the message is already out; ToolCheck turns it
            // into exit status 2 instead of 1.
            return false;
        }
        const PackagedGame packed = ReadPackagedGame(input, passphrase);
        if (packed.status != PackagedGame::Ok) {
            *error = "cannot decrypt '" + input + "': " + packed.reason;
            return false;
        }
        if (packed.text.empty()) {
            *error = "'" + input + "' decrypts to an empty text: the player would read its development game instead";
            return false;
        }
        out->xml = packed.text;
        out->packed = true;
    }
    // The reader's log stays out of check's output: the reader hands its lenient reads over itself.
    std::ostringstream log;
    // The stream is a local variable, so the log has to be pointed away from it again before this
    // function returns.
    SetLogStream(&log);
    // The reader's placeholder images are looked for in the working directory; whether the game's own
    // default images exist is checked by the linter, so the graphics library's complaints would only repeat it.
    std::streambuf* graphicsErrors = sf::err().rdbuf(nullptr);
    // An XML game is handed over by its path, a package by its decrypted text; the last argument
    // says which of the two the first one is.
    OpenSaveGame reader(xml ? input : out->xml, Game(), !xml);
    out->game = reader.Open();
    sf::err().rdbuf(graphicsErrors);
    SetLogStream(nullptr);
    out->readerLines = reader.lenientReads;
    out->readerRows = reader.lenientReadRows;
    out->attributes = reader.lenientAttributes;
    out->unpairedImages = reader.unpairedImages;
    out->readerMeanings = reader.lenientReadMeanings;
    if (!reader.documentLu) {
        *error = "'" + input + "' holds no game the player can read";
        for (const std::string& line : out->readerLines)
            *error += "\n  reader: " + line;
        // Where the XML parser stopped, which the reader's log does not say.
        TiXmlDocument doc;
        // The text is parsed a second time only on this failure path, to learn the position.
        // Well-formed XML that holds no game has no parse error, so no line and column are added.
        doc.Parse(out->xml.c_str(), nullptr, TIXML_ENCODING_UNKNOWN);
        if (doc.Error())
            *error += "\n  at line " + std::to_string(doc.ErrorRow()) + ", column " + std::to_string(doc.ErrorCol()) +
                      ": " + doc.ErrorDesc();
        return false;
    }
    return true;
}

// Works in order: options, then folder to file, then loading, then the linter. Findings go to
// standard output and remarks to standard error, so the findings can be piped on their own.
int ToolCheck(int argc, char** argv) {
    std::string input, dir, passEnv;
    bool dirGiven = false, json = false, quiet = false;
    for (int i = 1; i < argc; ++i) {
        const std::string arg = argv[i];
        if (arg == "--help" || arg == "-h") {
            std::fputs(kHelp, stdout);
            return 0;
        } else if (arg == "--json") {
            json = true;
        } else if (arg == "--quiet" || arg == "-q") {
            quiet = true;
        } else if (arg == "--dir" || arg == "--passphrase-env") {
            if (i + 1 >= argc)
                return Usage(arg + " needs a value");
            if (arg == "--dir") {
                dir = argv[++i];
                // Kept apart from `dir` because an empty value is legal: `--dir ""` means file
                // names are used as they stand, and must not be replaced by the default.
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
        // "games/a.xml" gives "games" and "a.xml" gives an empty directory. For "/a.xml" the part
        // before the slash is empty as well, which would mean the working directory, so the root
        // is put back by hand.
        const size_t slash = input.find_last_of(kPathSeparators);
        dir = slash == std::string::npos ? std::string() : input.substr(0, slash);
        if (slash == 0)
            dir = "/";
    }

    if (IsDirectory(input)) {
        std::string error;
        const std::string file = ResolveGameFolder(input, false, &error);
        if (file.empty()) {
            std::fprintf(stderr, "ludovant-tool check: %s\n", error.c_str());
            return 1;
        }
        // The default worked out above is the folder's parent ("games" for "games/breakout"),
        // while the game's images and sounds are looked for in the folder itself.
        if (!dirGiven)
            dir = input;
        input = file;
        if (!quiet && !json)
            std::fprintf(stderr, "ludovant-tool check: checking '%s'\n", input.c_str());
    }
    LoadedGame loaded;
    std::string error;
    if (!LoadGameForCheck(input, passEnv, &loaded, &error)) {
        if (!error.empty())
            std::fprintf(stderr, "ludovant-tool check: %s\n", error.c_str());
        return error.empty() ? 2 : 1;
    }
    LintInput lint;
    // The linter borrows the game through this pointer, so `loaded` must outlive the call to
    // LintGame.
    lint.game = &loaded.game;
    lint.xml = loaded.xml;
    lint.dir = dir;
    lint.readerLines = loaded.readerLines;
    lint.readerRows = loaded.readerRows;
    lint.attributes = loaded.attributes;
    lint.unpairedImages = loaded.unpairedImages;
    lint.readerMeanings = loaded.readerMeanings;
    if (loaded.packed) {
        // A non-empty packedFile also makes the linter leave line numbers off the reader's
        // findings, as they would count lines of the decrypted text.
        lint.packedFile = input;
        lint.newerXml = NewerXmlBeside(input);
    }
    const std::vector<Finding> findings = LintGame(lint);
    int errors = 0;
    for (const Finding& f : findings) {
        // Only errors are counted; the warnings are the rest. Five findings with two errors are
        // summed up as "2 errors and 3 warnings".
        errors += f.kind->error ? 1 : 0;
        if (!quiet)
            std::printf("%s\n", (json ? FindingJson(f) : FormatFinding(f)).c_str());
    }
    if (!findings.empty() && !quiet)
        std::fprintf(stderr, "ludovant-tool check: %d error%s and %d warning%s in '%s'\n", errors,
                     errors == 1 ? "" : "s", static_cast<int>(findings.size()) - errors,
                     findings.size() - errors == 1 ? "" : "s", input.c_str());
    else if (!quiet && !json) // silence would leave a first-time user wondering whether anything was checked
        std::fprintf(stderr, "ludovant-tool check: no mistake found in '%s'\n", input.c_str());
    // Warnings alone also give 1, so a script that needs a zero status has to clear them too.
    return findings.empty() ? 0 : 1;
}
