// ludovant-tool docs: prints the generated parts of the documentation (the condition and action tables, the
// "Common mistakes" page), so the docs are written from the very tables the player and the checker read.
#include <cstdio>
#include <cstring>

#include "events/EventDocs.h"
#include "tool/commands.h"
#include "tool/lint/Lint.h"

int ToolDocs(int argc, char** argv) {
    if (argc == 2 && std::strcmp(argv[1], "tables") == 0) {
        std::fputs(EventTablesMarkdown().c_str(), stdout);
        return 0;
    }
    if (argc == 2 && std::strcmp(argv[1], "mistakes") == 0) {
        std::fputs(MistakesMarkdown().c_str(), stdout);
        return 0;
    }
    const bool help = argc == 2 && (std::strcmp(argv[1], "--help") == 0 || std::strcmp(argv[1], "-h") == 0);
    std::fputs("Usage: ludovant-tool docs tables|mistakes\n"
               "\n"
               "Prints, in Markdown, the parameter kinds and the condition and action tables (tables) or the\n"
               "checker's mistakes with what the player does with each (mistakes). scripts/docs writes them into\n"
               "docs/game-format.md and docs/common-mistakes.md.\n",
               help ? stdout : stderr);
    return help ? 0 : 2;
}
