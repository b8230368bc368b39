// The closest valid name to a mistyped one: case-insensitive match, then edit distance.
#include "base/ClosestName.h"

#include <algorithm>
#include <cctype>

namespace {

std::string Lower(std::string s) {
    for (char& c : s)
        c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return s;
}

// Edits between two names, a swap of two neighbouring letters counting as one.
size_t Distance(const std::string& a, const std::string& b) {
    std::vector<std::vector<size_t>> d(a.size() + 1, std::vector<size_t>(b.size() + 1));
    for (size_t i = 0; i <= a.size(); ++i)
        d[i][0] = i;
    for (size_t j = 0; j <= b.size(); ++j)
        d[0][j] = j;
    for (size_t i = 1; i <= a.size(); ++i)
        for (size_t j = 1; j <= b.size(); ++j) {
            d[i][j] = std::min({d[i - 1][j] + 1, d[i][j - 1] + 1, d[i - 1][j - 1] + (a[i - 1] == b[j - 1] ? 0 : 1)});
            if (i > 1 && j > 1 && a[i - 1] == b[j - 2] && a[i - 2] == b[j - 1])
                d[i][j] = std::min(d[i][j], d[i - 2][j - 2] + 1);
        }
    return d[a.size()][b.size()];
}

} // namespace

std::string ClosestName(const std::string& text, const std::vector<std::string>& valid) {
    if (text.size() > 64)
        return ""; // no name is that long: nothing near enough to suggest
    for (const std::string& v : valid)
        if (Lower(v) == Lower(text))
            return v;
    std::string best;
    size_t bestDistance = std::max<size_t>(1, text.size() / 3) + 1;
    for (const std::string& v : valid) {
        const size_t d = Distance(Lower(text), Lower(v));
        if (d < bestDistance) {
            bestDistance = d;
            best = v;
        }
    }
    return best;
}
