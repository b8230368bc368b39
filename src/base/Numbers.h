// Conversions between reals and text that must give the same characters and values in every build of the
// player: the desktop's C++ library converts with std::to_chars/std::from_chars, a library without them
// (the browser build's) with the C library in the "C" locale. Both round correctly, so the results agree.
#pragma once

#include <string_view>

// Writes `value` in the general format with six significant digits ("2.5", "100", "123.457", "1e+06"), as
// printf's "%.6g". Returns the end of what was written; `last - first` must be at least 32.
char* FormatGeneral6(char* first, char* last, double value);

// Writes `value` in the fixed format with six decimals ("12.000000", "-0.500000", "inf"), as printf's "%f" of
// it, rounding to the nearest, ties to even. Returns the end of what was written; `last - first` must be at
// least 64.
char* FormatFixed6(char* first, char* last, float value);

// Reads a real in the fixed format (digits with at most one '.', nothing else) from [first, last). False when
// the value is out of range for a double (`value` is then left unchanged).
bool ParseFixedReal(const char* first, const char* last, double& value);

// strtod in the "C" locale whatever the process's locale is (game files always write '.'): reads from `text`,
// sets `*end` past what was read.
double ParseCDouble(const char* text, char** end);

// A decimal integer the way the C library's atoi reads it (leading blanks, a sign, digits up to the first other
// character; no digits give 0), saturated to the int range instead of overflowing: how the player reads a random
// bound.
int ReadLeadingInteger(std::string_view text);
