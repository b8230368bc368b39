// Instruction counts for the benchmarks: a child process run under valgrind's callgrind with collection off at
// its start, the child turning it on around the work it measures (CALLGRIND_TOGGLE_COLLECT), and the instructions
// it collected. A count does not depend on the machine's load.
#pragma once

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <string>
#include <unistd.h>

// The instructions collected, from the totals line of a callgrind output file; -1 when there is none.
inline long long CollectedInstructions(const std::string& path) {
    std::ifstream in(path);
    std::string line;
    long long total = -1;
    while (std::getline(in, line))
        if (line.rfind("totals:", 0) == 0 || line.rfind("summary:", 0) == 0)
            total = std::atoll(line.c_str() + line.find(':') + 1);
    return total;
}

// This program's own path, to run it again as the child; empty when it cannot be read.
inline std::string SelfPath() {
    char self[4096] = {};
    return readlink("/proc/self/exe", self, sizeof self - 1) > 0 ? std::string(self) : std::string();
}

// Runs `arguments` of this program under callgrind, its standard output into `output` (a file path, or /dev/null);
// the instructions it collected, or -1 when valgrind fails (reported on stderr). The callgrind file is removed,
// unless `keepAs` names where to keep it (for callgrind_annotate).
inline long long CountInstructions(const std::string& arguments, const std::string& output = "/dev/null",
                                   const std::string& keepAs = "") {
    const std::string out = keepAs.empty() ? "/tmp/ludovant_bench." + std::to_string(getpid()) + ".callgrind" : keepAs;
    const std::string command = "valgrind --tool=callgrind --collect-atstart=no --callgrind-out-file=" + out + " " +
                                SelfPath() + " " + arguments + " > " + output + " 2>/dev/null";
    if (std::system(command.c_str()) != 0) {
        std::fprintf(stderr, "valgrind failed (%s)\n", command.c_str());
        return -1;
    }
    const long long instructions = CollectedInstructions(out);
    if (keepAs.empty())
        std::remove(out.c_str());
    return instructions;
}
