// Why a parameter text gives the error value, found by the player's own reading of it: the same cause names the
// mistake where the checker reads the text in the file and where a watched run meets its value.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "base/Mistakes.h"
#include "expr/Parameter.h"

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

// What to write instead of a text that gives the error value, when the cause says it (the reference's ')' after its
// ']', the open brackets closed, the exponent's capital, points for the commas) and the text so written plays;
// empty otherwise.
std::string ErrorValueRepair(const ErrorValueCause& cause, std::string_view text);

// Reports to the run's watcher that a text gave the error value, under its cause's code.
void ReportErrorValue(const std::string& text);

// A reference of a text as the player cuts it, and how it is written.
struct ReferenceShape {
    enum class Form : unsigned char {
        Whole,      // name, '[', property, ']', ')'
        NoBrackets, // no [...] before its ')': the name (or the property) holds the ')' and names nothing
        Unclosed,   // no ')' after it: it runs to the end of the text
    };
    ExprReference reference;
    Form form = Form::Whole;
    size_t at = 0;         // where it starts in the text
    std::string written;   // as written, through its first ')'
    bool power = false;    // followed by '^': its number, a negative one too, is written in before the power
    std::string bracketed; // NoBrackets: the text with the reference given its brackets, when that plays
};

// The references of a text in the order the player reads them (every OBJ reference before any VAL reference).
std::vector<ReferenceShape> ReferenceShapes(std::string_view text);

// The value of a text with every reference reading 1, as the player computes it.
double ValueWithOnes(std::string_view text);
// Whether a text plays: it is not the error value, and every reference is whole.
bool TextPlays(std::string_view text);
