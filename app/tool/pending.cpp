// Weak stand-ins for subcommands whose files are not built yet; each real subcommand file overrides its own.
#include <cstdio>

#include "tool/commands.h"

namespace {
int NotAvailable(const char* name) {
    std::fprintf(stderr, "ludovant-tool: '%s' is not available in this build\n", name);
    return 2;
}
} // namespace

__attribute__((weak)) int ToolPack(int, char**) { return NotAvailable("pack"); }
__attribute__((weak)) int ToolUnpack(int, char**) { return NotAvailable("unpack"); }
__attribute__((weak)) int ToolCheck(int, char**) { return NotAvailable("check"); }
__attribute__((weak)) int ToolRun(int, char**) { return NotAvailable("run"); }
__attribute__((weak)) int ToolEval(int, char**) { return NotAvailable("eval"); }
