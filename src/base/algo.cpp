// Small text helpers.
#include "base/algo.h"

// Cuts text at a separator by repeated forward searches, and writes integers in decimal.
void SpliterV(std::vector<std::string>* pieces, const std::string& text, char sep) {
    size_t start = 0;
    while (start < text.size()) {
        size_t end = text.find(sep, start);
        if (end == std::string::npos) {
            pieces->push_back(text.substr(start));
            return;
        }
        pieces->push_back(text.substr(start, end - start));
        // For "a,," start becomes 2, then 3, the size, giving "a" and one empty piece.
        start = end + 1;
    }
}

std::string ToString(int value) { return std::to_string(value); }
