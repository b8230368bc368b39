// ludovant-tool: the game maker's companion. Dispatches to its subcommands.
#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstring>

#include "platform/Console.h"
#include "platform/sfml/ErrorSink.h"
#include "tool/commands.h"

namespace {
// Looks up argv[1] in a table of subcommands, runs the matching handler with the rest of the
// command line and makes its result the exit status. The same table feeds the help text, so an
// entry is runnable and listed at once. When the handler returns, standard output is flushed and
// tested, so output that got lost turns a success into status 1.
struct Command {
    const char* name;
    int (*run)(int, char**);
    const char* usage;
    const char* summary;
};

const Command kCommands[] = {
    {"pack", ToolPack, "pack GAME.xml [-o gam.elv]", "encrypt a game file into a packaged gam.elv"},
    {"unpack", ToolUnpack, "unpack gam.elv [-o GAME.xml]", "decrypt a packaged game back to its XML"},
    {"check", ToolCheck, "check GAME_DIR|GAME.xml|gam.elv", "name every mistake the player would trip on"},
    {"play", ToolPlay, "play GAME_DIR|GAME.xml", "play in a window, reloading the game when it is saved"},
    {"run", ToolRun, "run [DIR] [options]", "play a game headless with virtual time"},
    {"report", ToolReport, "report TRACE.jsonl -o REPORT.html", "a run's trace as a page: timeline, plots, states"},
    {"controls", ToolControls, "controls GAME_DIR|GAME.xml",
     "the keys a gamepad and a touch screen give, scene by scene"},
    {"docs", ToolDocs, "docs tables|mistakes", "print the generated parts of the docs"},
    {"eval", ToolEval, "eval", "evaluate arithmetic texts read from standard input"},
};

void Usage(FILE* out) {
    std::fprintf(out, "Usage: ludovant-tool COMMAND [ARGS...]\n\nCommands:\n");
    // The longest usage text sets the column: "report TRACE.jsonl -o REPORT.html" has 33
    // characters, so the 26 of pack's usage are padded with 7 spaces and the summaries line up.
    int width = 0;
    for (const Command& c : kCommands)
        width = std::max(width, static_cast<int>(std::strlen(c.usage)));
    for (const Command& c : kCommands)
        std::fprintf(out, "  %-*s  %s\n", width, c.usage, c.summary);
    std::fprintf(out, "\nRun 'ludovant-tool COMMAND --help' for the options of a command.\n"
                      "--verbose (anywhere, or LUDOVANT_VERBOSE=1) also shows the graphics and audio libraries' own\n"
                      "notices, kept out of the output otherwise.\n");
}
} // namespace

int main(int argc, char** argv) {
    PrepareConsole();
    InstallErrorSink();
    // Must come before argc and argv[1] are looked at, since --verbose may stand anywhere, even
    // ahead of the command name.
    ApplyVerboseOption(argc, argv);
    if (argc < 2) {
        Usage(stderr);
        return 2;
    }
    if (std::strcmp(argv[1], "--help") == 0 || std::strcmp(argv[1], "-h") == 0 || std::strcmp(argv[1], "help") == 0) {
        Usage(stdout);
        return 0;
    }
    for (const Command& c : kCommands)
        if (std::strcmp(argv[1], c.name) == 0) {
            // The handler gets its own name as argv[0], which is why the subcommands start parsing
            // at index 1.
            const int status = c.run(argc - 1, argv + 1);
            // What went to standard output (tables, values, a state dump, the log) may not have reached it: a
            // full disk, a closed pipe. A command that failed has said why already.
            if (std::fflush(stdout) != 0 || std::ferror(stdout)) {
                // Saved at once, because the fprintf below may change errno. It can be 0 when
                // ferror reports an earlier write, and EIO is shown then.
                const int failure = errno;
                if (status == 0)
                    std::fprintf(stderr,
                                 "ludovant-tool %s: could not write to standard output (%s): the output is "
                                 "incomplete\n",
                                 c.name, std::strerror(failure ? failure : EIO));
                return status == 0 ? 1 : status;
            }
            return status;
        }
    std::fprintf(stderr, "ludovant-tool: unknown command '%s'\n\n", argv[1]);
    Usage(stderr);
    return 2;
}
