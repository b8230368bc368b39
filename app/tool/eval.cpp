// ludovant-tool eval: evaluates arithmetic texts read from standard input, one value printed per text, exactly as
// the player evaluates the plain arithmetic of a parameter.
#include <cstdio>
#include <cstring>
#include <string>

#include "expr/expression.h"
#include "tool/commands.h"

namespace {

// Printed with fputs, so the %.17g in it appears as written, and the doubled backslashes show as
// \n.
const char* kHelp =
    "Usage: ludovant-tool eval [-z]\n"
    "\n"
    "Reads arithmetic texts from standard input, one per line, and prints the value of each on its own line\n"
    "with 17 significant digits (%.17g). A text that does not evaluate prints the error value,\n"
    "1.7976931348623157e+308. A carriage return ending a line is not part of its text. Exponents take a\n"
    "capital E: 1E5 is 100000, while 1e5 is no number and prints the error value.\n"
    "\n"
    "Options:\n"
    "  -z, --null   texts are separated by NUL bytes instead of newlines (so a text may hold newlines)\n"
    "  -h, --help   show this help\n"
    "\n"
    "Example: printf '2*3+4\\nsin 2*3\\n1E5\\n' | ludovant-tool eval   (prints 10, -0.279..., 100000)\n";

// Seventeen significant digits are enough to read back the very same double; 0.1 therefore prints
// as 0.10000000000000001.
void Print(const std::string& text) {
    std::printf("%.17g\n", EvalArith(text));
}

} // namespace

// Collects bytes until a separator, evaluates the text and starts afresh. The text is kept across
// reads, so one may span two buffers.
int ToolEval(int argc, char** argv) {
    bool nul = false;
    for (int i = 1; i < argc; ++i) {
        if (std::strcmp(argv[i], "-h") == 0 || std::strcmp(argv[i], "--help") == 0) {
            std::fputs(kHelp, stdout);
            return 0;
        }
        if (std::strcmp(argv[i], "-z") == 0 || std::strcmp(argv[i], "--null") == 0) {
            nul = true;
            continue;
        }
        std::fprintf(stderr, "ludovant-tool eval: unknown argument '%s'\nRun 'ludovant-tool eval --help' for usage.\n",
                     argv[i]);
        return 2;
    }

    const char separator = nul ? '\0' : '\n';
    std::string text;
    // An input that ends on its separator gets no extra value: "1\n2" and "1\n2\n" both print two.
    // An empty line still counts as a text and prints a value.
    bool pending = false; // a text has begun since the last separator
    char buffer[1 << 16];
    std::size_t got;
    while ((got = std::fread(buffer, 1, sizeof buffer, stdin)) > 0) {
        for (std::size_t i = 0; i < got; ++i) {
            const char c = buffer[i];
            if (c != separator) {
                text += c;
                pending = true;
                continue;
            }
            // Drops one carriage return, so "2+3\r\n" evaluates as "2+3". With -z it stays part of
            // the text.
            if (!nul && !text.empty() && text.back() == '\r')
                text.pop_back();
            Print(text);
            text.clear();
            pending = false;
        }
    }
    // The last text may lack its separator.
    if (pending) {
        if (!nul && !text.empty() && text.back() == '\r')
            text.pop_back();
        Print(text);
    }
    // fread returns 0 at the end and on an error alike; values printed before the error stay
    // printed.
    if (std::ferror(stdin)) {
        std::fprintf(stderr, "ludovant-tool eval: cannot read standard input\n");
        return 1;
    }
    // Output is buffered, so a full disk may show only at this flush.
    return std::fflush(stdout) == 0 ? 0 : 1;
}
