// Small text helpers: cutting a text at a separator, writing an integer in decimal.
#pragma once

#include <string>
#include <vector>

// Appends the pieces of text cut at sep to pieces (not emptied first). An empty text gives no piece; a
// single separator at the very end gives no empty last piece.
void SpliterV(std::vector<std::string>* pieces, const std::string& text, char sep);

std::string ToString(int value);
