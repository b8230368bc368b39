// ludovant-tool pack: encrypts a game's XML file, byte for byte, into the packaged gam.elv the player reads.
#include <cstdio>
#include <cstdlib>
#include <string>

#include "model/PackagedGame.h"
#include "platform/Files.h"
#include "platform/OutputFile.h"
#include "tool/FileIo.h"
#include "tool/commands.h"
#include "tool/lint/Lint.h"

namespace {

// Encrypts one game file and writes the result, with the tests that can refuse the job placed
// before the write and the advice after it. Bad usage, a missing pass phrase, an unreadable input
// or an output that holds something else stops the command. A file that does not load as a game is
// still packed: the reason is kept in notAGame and printed once the output exists. Only a game
// that did load goes on to the lint, whose errors are counted but do not change the exit status.
const char* kHelp =
    "Usage: ludovant-tool pack GAME.xml [-o gam.elv] [--force] [--passphrase-env NAME] [--line-length N]\n"
    "\n"
    "Encrypts GAME.xml, byte for byte, with the pass phrase of the packaged game file and writes it as\n"
    "base64 text: the gam.elv that the player reads from its working directory.\n"
    "\n"
    "Options:\n"
    "  -o FILE               where to write (default: gam.elv beside GAME.xml)\n"
    "  --passphrase-env NAME take the pass phrase from the environment variable NAME instead of the\n"
    "                        setting (LUDOVANT_PASSPHRASE, or the value chosen when the player was built)\n"
    "  --line-length N       base64 line length (default 72; 0 writes one line)\n"
    "  --force               replace the output even when it is not a packaged game (an XML file, a text):\n"
    "                        without it such a file is kept and nothing is written\n"
    "\n"
    "The file is packed byte for byte, whatever it holds. When it does not read as a game, as the player reads\n"
    "it, a warning on standard error says why; when 'ludovant-tool check' finds mistakes in it, the count of\n"
    "errors and warnings is printed on standard error.\n"
    "The output is written whole or not at all (a temporary file beside it, renamed at the end), and never over\n"
    "GAME.xml itself.\n"
    "\n"
    "Exit status: 0 when written, 1 when a file could not be read or written (or the output was kept), 2 for a\n"
    "usage error.\n";

// Returns the usage status, so that a caller can report and leave in one statement.
int Usage(const std::string& message) {
    std::fprintf(stderr, "ludovant-tool pack: %s\nRun 'ludovant-tool pack --help' for the options.\n", message.c_str());
    return 2;
}

} // namespace

int ToolPack(int argc, char** argv) {
    std::string input, output, passEnv;
    int lineLength = 72;
    bool force = false;
    for (int i = 1; i < argc; ++i) {
        const std::string arg = argv[i];
        if (arg == "--help" || arg == "-h") {
            std::fputs(kHelp, stdout);
            return 0;
        } else if (arg == "--force") {
            force = true;
        } else if (arg == "-o" || arg == "--passphrase-env" || arg == "--line-length") {
            // One test serves the three options that take a value. The next argument is taken as
            // it is, so "-o --force" names an output file called --force.
            if (i + 1 >= argc)
                return Usage(arg + " needs a value");
            const std::string value = argv[++i];
            if (arg == "-o") {
                output = value;
            } else if (arg == "--passphrase-env") {
                passEnv = value;
            } else {
                char* end = nullptr;
                const long n = std::strtol(value.c_str(), &end, 10);
                // Each part stops a different input: empty() an empty value, which strtol would
                // read as 0, and *end trailing text such as "72x". The upper bound also catches
                // strtol's LONG_MAX on overflow and keeps the cast to int exact.
                if (value.empty() || *end || n < 0 || n > 1000000)
                    return Usage("--line-length needs a number of characters");
                lineLength = static_cast<int>(n);
            }
        } else if (!arg.empty() && arg[0] == '-') {
            return Usage("unknown option '" + arg + "'");
        } else if (input.empty()) {
            input = arg;
        } else {
            return Usage("one game file at a time");
        }
    }
    if (input.empty())
        return Usage("which game file? (pack GAME.xml)");
    if (output.empty()) {
        const size_t slash = input.find_last_of(kPathSeparators);
        // The separator is kept: "games/pong.xml" gives "games/gam.elv", and a bare "pong.xml"
        // gives "gam.elv" in the working directory.
        output = (slash == std::string::npos ? std::string() : input.substr(0, slash + 1)) + "gam.elv";
    }
    std::string passphrase;
    if (!ToolPassPhrase(passEnv, "pack", &passphrase))
        return 2;

    // --force does not lift this test; it only lifts the one on other content further down.
    if (OutputIsInput("pack", "packaged game", output, {{"game file", input}}))
        return 1;
    std::string text, error;
    if (!ReadFileBytes(input, &text, &error)) {
        std::fprintf(stderr, "ludovant-tool pack: cannot read '%s': %s\n", input.c_str(), error.c_str());
        return 1;
    }
    // pack encrypts whatever it is given, byte for byte (an editor's file is its own business), but says when
    // the player could not play the result: nothing reads gam.elv before the player does.
    std::string notAGame;
    // Skips a UTF-8 byte order mark and then white space, only to find the first real character:
    // with a mark and one newline before the XML, first goes from 3 to 4. The text itself is not
    // trimmed, so these bytes are packed too.
    size_t first = text.compare(0, 3, "\xEF\xBB\xBF") == 0 ? 3 : 0;
    while (first < text.size() &&
           (text[first] == ' ' || text[first] == '\t' || text[first] == '\r' || text[first] == '\n'))
        ++first;
    LoadedGame loaded;
    // The size test comes first so that an empty or blank file is never indexed past its end.
    if (first >= text.size() || text[first] != '<')
        notAGame = "'" + input + "' is no XML game file (it does not start with '<')";
    else if (!LoadGameForCheck(input, passEnv, &loaded, &error))
        notAGame = error;
    // Packed before the overwrite test below, which needs the new content to compare with what the
    // output holds.
    const std::string packed = PackGameText(text, passphrase, lineLength);
    // A packaged game is packed again freely (its source is the XML); any other file may be someone's work.
    if (!force && ReplacesOtherContent(output, packed) &&
        ReadPackagedGame(output, passphrase).status != PackagedGame::Ok) {
        // Reached when --force is absent, the output holds other content and reading it with the
        // present pass phrase does not give Ok.
        std::fprintf(stderr,
                     "ludovant-tool pack: will not replace '%s': it is not a packaged game and would be lost; nothing "
                     "was written (--force replaces it)\n",
                     output.c_str());
        return 1;
    }
    if (!WriteFileAtomically(output, packed, &error)) {
        std::fprintf(stderr, "ludovant-tool pack: cannot write '%s': %s\n", output.c_str(), error.c_str());
        return 1;
    }
    std::printf("wrote %s (%zu bytes)\n", output.c_str(), packed.size());
    if (!notAGame.empty()) {
        std::fprintf(stderr, "ludovant-tool pack: warning: %s\nThe player will not play this gam.elv.\n",
                     notAGame.c_str());
        // The file was written as asked, so this is a success. It must leave here, because the
        // lint below needs a game that was really loaded.
        return 0;
    }

    LintInput lint;
    // A pointer into loaded, which therefore has to live until LintGame has returned.
    lint.game = &loaded.game;
    lint.xml = loaded.xml;
    const size_t slash = input.find_last_of(kPathSeparators);
    // Here the separator is dropped, except for a file in the root: "games/pong.xml" gives
    // "games", but "/pong.xml" gives "/", as an empty text would be the same as for a bare file
    // name.
    lint.dir = slash == std::string::npos ? std::string() : input.substr(0, slash == 0 ? 1 : slash);
    lint.readerLines = loaded.readerLines;
    lint.readerRows = loaded.readerRows;
    lint.attributes = loaded.attributes;
    lint.unpairedImages = loaded.unpairedImages;
    lint.readerMeanings = loaded.readerMeanings;
    int errors = 0, warnings = 0;
    for (const Finding& f : LintGame(lint))
        ++(f.kind->error ? errors : warnings);
    // Warnings alone print nothing; they are only mentioned beside at least one error.
    if (errors > 0)
        std::fprintf(stderr, "ludovant-tool pack: %d error%s, %d warning%s: run ludovant-tool check %s\n", errors,
                     errors == 1 ? "" : "s", warnings, warnings == 1 ? "" : "s", input.c_str());
    return 0;
}
