// What the interleaved benchmarks report besides their timings: the machine's load, and the median of the
// per-block figures.
#pragma once

#include <algorithm>
#include <fstream>
#include <vector>

// The one-minute load average, -1 when it cannot be read.
inline double LoadAverage() {
    std::ifstream in("/proc/loadavg");
    double one = -1;
    in >> one;
    return one;
}

inline double Median(std::vector<double> v) {
    std::sort(v.begin(), v.end());
    return v.empty() ? 0 : v[v.size() / 2];
}
