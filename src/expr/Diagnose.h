// Why a parameter text gives the error value, found by the player's own reading of it: the same cause names the
// mistake where the checker reads the text in the file and where a watched run meets its value.
#pragma once

#include <string>
#include <string_view>

#include "base/Mistakes.h"

struct ErrorValueCause {
    Mistake mistake = Mistake::BadExpression; // or UnbalancedBrackets, UnknownFunction, DecimalComma, CalOutsideText
    std::string reference; // a reference that is not whole ("OBJ(B[x]"): its '[', ']' and ')' not in that order
    bool exponent = false; // a number written with a lower-case exponent ("1e5")
    std::string word;      // UnknownFunction: the first word that is no function or constant
    int open = 0;          // UnbalancedBrackets: the brackets left open, 0 when one closes that never opened
};

// The cause for a text whose value, every reference reading 1, is the error value (the text after the references
// are written out is what is looked at).
ErrorValueCause ExplainErrorValue(std::string_view text);

// The cause in words, as a finding or a report says it after the text: ": \"speed\" is no function or constant".
std::string ErrorValueWords(const ErrorValueCause& cause, std::string_view text);

// Reports to the run's watcher that a text gave the error value, under its cause's code.
void ReportErrorValue(const std::string& text);
