// ludovant-tool report: a run's trace (run --trace F --trace-fields) made into one self-contained HTML page: a
// timeline of the frames (the events whose actions ran, scene changes, sounds started), plots of chosen
// fields over the frames, and the state of the frame clicked. No network: everything is in the page.
#include <cstdio>
#include <cstring>
#include <sstream>
#include <string>
#include <vector>

#include "tool/FileIo.h"
#include "tool/Report.h"
#include "tool/commands.h"

namespace {

// Turns a trace file into one HTML page. The whole trace is read into memory and split into lines;
// those that start with '{' are kept, and a last line cut off in the middle is removed before
// WriteReport gets them with the chosen fields. Arguments are checked before any reading, and a
// trace without a usable line ends in an error before the page is written.
const char* kHelp =
    "Usage: ludovant-tool report TRACE.jsonl -o REPORT.html [--plot FIELD]...\n"
    "\n"
    "Makes a run's trace into one HTML page that needs nothing else (no network): a timeline of the frames\n"
    "(how many events ran their actions, scene changes, sounds started), a plot of each --plot field over the\n"
    "frames, and, for the frame clicked, its events, actions, sounds and every state field.\n"
    "The trace is that of 'ludovant-tool run --trace TRACE.jsonl --trace-fields' (without --trace-fields there\n"
    "is no state to plot or show); 'ludovant-tool run --report REPORT.html' makes the page in one go.\n"
    "\n"
    "Options:\n"
    "  -o FILE        the page to write\n"
    "  --plot FIELD   a field to plot, as the trace's \"fields\" name it: a scene variable by its name (score),\n"
    "                 an object's place or variable (Balle.y, Balle#2.x, Heros[vies]); may be repeated\n"
    "\n"
    "Exit status: 0 when the page was written, 1 when the trace could not be read or the page not written,\n"
    "2 for a usage error.\n";

int Usage(const std::string& message) {
    std::fprintf(stderr, "ludovant-tool report: %s\nRun 'ludovant-tool report --help' for the options.\n",
                 message.c_str());
    return 2;
}

} // namespace

int ToolReport(int argc, char** argv) {
    std::string tracePath, outPath;
    std::vector<std::string> plots;
    for (int i = 1; i < argc; ++i) {
        const std::string arg = argv[i];
        if (arg == "--help" || arg == "-h") {
            std::fputs(kHelp, stdout);
            return 0;
        } else if (arg == "-o") {
            if (i + 1 >= argc)
                return Usage("-o needs a file");
            // Given twice, the last -o wins, whereas each --plot adds a field and keeps the order
            // of the command line.
            outPath = argv[++i];
        } else if (arg == "--plot") {
            if (i + 1 >= argc)
                return Usage("--plot needs a field name");
            plots.push_back(argv[++i]);
        } else if (!arg.empty() && arg[0] == '-') {
            return Usage("unknown option '" + arg + "'");
        } else if (tracePath.empty()) {
            tracePath = arg;
        } else {
            return Usage("one trace at a time");
        }
    }
    if (tracePath.empty())
        return Usage("which trace? (report TRACE.jsonl -o REPORT.html)");
    // The output has no default, so a forgotten -o is a usage error rather than a file in an
    // unexpected place.
    if (outPath.empty())
        return Usage("where to? (-o REPORT.html)");
    // Tested before the trace is read, so that the page cannot be written over its own source.
    if (OutputIsInput("report", "report", outPath, {{"trace", tracePath}}))
        return 1;
    std::string text, error;
    if (!ReadFileBytes(tracePath, &text, &error)) {
        std::fprintf(stderr, "ludovant-tool report: cannot read the trace '%s': %s\n", tracePath.c_str(),
                     error.c_str());
        return 1;
    }
    std::vector<std::string> lines;
    std::istringstream in(text);
    // Blank lines and lines that do not start with '{' are dropped without a message. getline also
    // returns a last piece that has no newline, so a cut line can be among those kept.
    for (std::string line; std::getline(in, line);)
        if (!line.empty() && line[0] == '{')
            lines.push_back(line);
    // Every trace line ends with its newline: a last line without one was cut (a run killed, a disk full), and
    // half a line would stop the page's script.
    const size_t lastBreak = text.rfind('\n');
    // Compares the text after the last newline with the last kept line. For "{a}\n{b" the break is
    // at 3 and the tail "{b" equals lines.back(), so it is removed. A cut tail that did not start
    // with '{' was never kept; it differs from the whole line before it, which stays. Without any
    // newline the comparison starts at 0.
    if (!text.empty() && text.back() != '\n' && !lines.empty() &&
        text.compare(lastBreak == std::string::npos ? 0 : lastBreak + 1, std::string::npos, lines.back()) == 0) {
        std::fprintf(stderr,
                     "ludovant-tool report: the last line of '%s' is cut short (the run did not finish "
                     "writing it); it is left out\n",
                     tracePath.c_str());
        lines.pop_back();
    }
    // Comes after the removal, so a trace made of a single cut line ends here as well.
    if (lines.empty()) {
        std::fprintf(stderr, "ludovant-tool report: '%s' holds no trace line (ludovant-tool run --trace F)\n",
                     tracePath.c_str());
        return 1;
    }
    // Filled in by WriteReport; the closing message gives this count of frames and not the number
    // of lines passed in.
    size_t kept = 0;
    if (!WriteReport(outPath, tracePath, lines, plots, error, &kept)) {
        std::fprintf(stderr, "ludovant-tool report: cannot write '%s': %s\n", outPath.c_str(), error.c_str());
        return 1;
    }
    std::fprintf(stderr, "ludovant-tool report: %zu frames written to '%s'\n", kept, outPath.c_str());
    return 0;
}
