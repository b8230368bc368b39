// The closest valid name to a mistyped one, for "did you mean" hints (the checker, input scripts).
#pragma once

#include <string>
#include <vector>

// The same letters in another case first, then the nearest by edit distance (a swap of two neighbouring
// letters counting as one edit) when it is near enough to be the one meant. Empty when none is.
std::string ClosestName(const std::string& text, const std::vector<std::string>& valid);
