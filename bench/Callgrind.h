// Counting a benchmark's instructions with valgrind's callgrind: the program runs itself as the child under
// callgrind with collection off at the start (the child turns it on around what is measured, with
// CALLGRIND_TOGGLE_COLLECT), and the instructions collected are read from the totals of the output file.
#pragma once

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <string>
#include <unistd.h>

// The instructions collected, from the totals line of a callgrind output file; -1 when there is none.
inline long long CallgrindCollected(const std::string& path) {
    std::ifstream in(path);
    std::string line;
    long long total = -1;
    while (std::getline(in, line))
        if (line.rfind("totals:", 0) == 0 || line.rfind("summary:", 0) == 0)
            total = std::atoll(line.c_str() + line.find(':') + 1);
    return total;
}

// Runs this program again under callgrind with `arguments`, its output file `out` and its standard output sent to
// `stdoutTo`; false when the program or valgrind failed.
inline bool RunSelfUnderCallgrind(const std::string& out, const std::string& arguments,
                                  const std::string& stdoutTo = "/dev/null") {
    char self[4096] = {};
    if (readlink("/proc/self/exe", self, sizeof self - 1) <= 0)
        return false;
    const std::string command = "valgrind --tool=callgrind --collect-atstart=no --callgrind-out-file=" + out + " " +
                                self + " " + arguments + " > " + stdoutTo + " 2>/dev/null";
    if (std::system(command.c_str()) != 0) {
        std::fprintf(stderr, "valgrind failed (%s)\n", command.c_str());
        return false;
    }
    return true;
}

// The two above: the instructions the child collected, or -1.
inline long long CallgrindCount(const std::string& out, const std::string& arguments) {
    return RunSelfUnderCallgrind(out, arguments) ? CallgrindCollected(out) : -1;
}
