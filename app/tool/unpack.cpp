// ludovant-tool unpack: decrypts a packaged gam.elv back to the game's XML, byte for byte.
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <string>

#include "model/PackagedGame.h"
#include "platform/OutputFile.h"
#include "tool/FileIo.h"
#include "tool/commands.h"

namespace {

const char* kHelp =
    "Usage: ludovant-tool unpack gam.elv [-o GAME.xml] [--force] [--passphrase-env NAME]\n"
    "\n"
    "Decrypts a packaged game file with the pass phrase and writes the game's XML exactly as it was packed.\n"
    "\n"
    "Options:\n"
    "  -o FILE               where to write (default: standard output); written whole or not at all, never\n"
    "                        over gam.elv itself\n"
    "  --force               replace FILE when it already holds something else (without it, an existing file\n"
    "                        that differs from the game, an edited XML, is kept and nothing is written)\n"
    "  --passphrase-env NAME take the pass phrase from the environment variable NAME instead of the\n"
    "                        setting (LUDOVANT_PASSPHRASE, or the value chosen when the player was built)\n"
    "\n"
    "Exit status: 0 when written, 1 when the file is missing, cannot be decrypted or the output cannot be\n"
    "written or was kept (nothing is written then), 2 for a usage error.\n";

// Returns the exit status so that a caller can print and leave in one statement, `return
// Usage(...)`. The message goes to stderr because stdout may be the destination of the XML.
int Usage(const std::string& message) {
    std::fprintf(stderr, "ludovant-tool unpack: %s\nRun 'ludovant-tool unpack --help' for the options.\n",
                 message.c_str());
    return 2;
}

} // namespace

// Works in a fixed order: arguments, pass phrase, the check of output against input, decryption,
// then writing. The whole text is in memory before the first byte goes out, so a failed decryption
// leaves standard output empty.
int ToolUnpack(int argc, char** argv) {
    std::string input, output, passEnv;
    bool force = false;
    for (int i = 1; i < argc; ++i) {
        const std::string arg = argv[i];
        if (arg == "--help" || arg == "-h") {
            std::fputs(kHelp, stdout);
            return 0;
        } else if (arg == "--force") {
            force = true;
        } else if (arg == "-o" || arg == "--passphrase-env") {
            // The next argument is taken as it stands, even when it starts with a dash: `-o
            // --force` names a file "--force" and does not set force. An empty value after -o
            // leaves output empty, which means standard output.
            if (i + 1 >= argc)
                return Usage(arg + " needs a value");
            (arg == "-o" ? output : passEnv) = argv[++i];
        } else if (!arg.empty() && arg[0] == '-') {
            // A lone "-" also ends here, so it cannot stand for standard input.
            return Usage("unknown option '" + arg + "'");
        } else if (input.empty()) {
            // An empty argument leaves input empty: a later name can still fill it, otherwise the
            // check after the loop refuses the call.
            input = arg;
        } else {
            return Usage("one packaged file at a time");
        }
    }
    if (input.empty())
        return Usage("which packaged file? (unpack gam.elv)");
    std::string passphrase;
    // Failure here gives status 2, the same as a usage error; passEnv is empty when the option was
    // not given.
    if (!ToolPassPhrase(passEnv, "unpack", &passphrase))
        return 2;

    // Checked before reading, so a refused output costs no decryption.
    if (OutputIsInput("unpack", "game's XML", output, {{"packaged game", input}}))
        return 1;
    const PackagedGame packed = ReadPackagedGame(input, passphrase);
    if (packed.status != PackagedGame::Ok) {
        std::fprintf(stderr, "ludovant-tool unpack: cannot decrypt '%s': %s\n", input.c_str(), packed.reason.c_str());
        return 1;
    }
    std::string error;
    if (output.empty()) {
        // fwrite may only fill stdio's buffer; without the flush, a full disk could show up only
        // at exit, after status 0 was returned.
        if (std::fwrite(packed.text.data(), 1, packed.text.size(), stdout) != packed.text.size() ||
            std::fflush(stdout) != 0) {
            // A short write may leave errno at 0, which strerror would describe as success, so EIO
            // is used then.
            std::fprintf(stderr, "ludovant-tool unpack: cannot write to standard output: %s\n",
                         std::strerror(errno ? errno : EIO));
            return 1;
        }
    } else if (!force && ReplacesOtherContent(output, packed.text)) {
        // Reached only without --force, which skips the comparison altogether because it is tested
        // first.
        std::fprintf(stderr,
                     "ludovant-tool unpack: will not replace '%s': it differs from the game in '%s' (its edits would "
                     "be lost); nothing was written (--force replaces it)\n",
                     output.c_str(), input.c_str());
        return 1;
    } else if (!WriteFileAtomically(output, packed.text, &error)) {
        std::fprintf(stderr, "ludovant-tool unpack: cannot write '%s': %s\n", output.c_str(), error.c_str());
        return 1;
    }
    return 0;
}
