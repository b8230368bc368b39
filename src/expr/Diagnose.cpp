// The causes of the error value: CAL"..." outside a text, a reference cut where its parts are not in order, a lower-case exponent, brackets
// that do not pair up, a word the arithmetic has no meaning for, a comma outside the arc tangent's arguments.
#include "expr/Diagnose.h"

#include <cctype>

#include "base/Fallbacks.h"
#include "expr/Parameter.h"
#include "expr/expression.h"

namespace {

bool Letter(char c) {
    return std::isalpha(static_cast<unsigned char>(c)) != 0;
}
bool Digit(char c) {
    return std::isdigit(static_cast<unsigned char>(c)) != 0;
}

// Every reference reads 1: the text around the references is what can fail.
class OneReader final : public ReferenceReader {
public:
    ReferenceValue Read(const ExprReference&) override { return ReferenceValue::Whole(1); }
};

// The first reference whose '[', ']' and ')' do not come in that order, as written up to its ')'; empty when none.
std::string BrokenReference(std::string_view text) {
    for (std::string_view marker : {std::string_view("OBJ("), std::string_view("VAL(")})
        for (size_t at = text.find(marker); at != std::string_view::npos; at = text.find(marker, at + 1)) {
            const std::string_view rest = text.substr(at + marker.size());
            const size_t open = rest.find('['), close = rest.find(']'), paren = rest.find(')');
            if (open == std::string_view::npos || close == std::string_view::npos ||
                paren == std::string_view::npos || close < open || paren < close)
                return std::string(text.substr(at, paren == std::string_view::npos ? std::string_view::npos
                                                                                   : marker.size() + paren + 1));
        }
    return "";
}

} // namespace

ErrorValueCause ExplainErrorValue(std::string_view original) {
    ErrorValueCause cause;
    if (original.find("CAL\"") != std::string_view::npos || original.find("CAL'") != std::string_view::npos) {
        cause.mistake = Mistake::CalOutsideText;
        return cause;
    }
    cause.reference = BrokenReference(original);
    if (!cause.reference.empty())
        return cause;
    OneReader one;
    const std::string text = WriteOutParameter(original, one);
    int depth = 0;
    bool extra = false;
    for (char c : text) {
        depth += c == '(' ? 1 : c == ')' ? -1 : 0;
        if (depth < 0) {
            extra = true;
            depth = 0;
        }
    }
    if (depth > 0 || extra) {
        cause.mistake = Mistake::UnbalancedBrackets;
        cause.open = extra ? 0 : depth;
        return cause;
    }
    for (size_t i = 0; i < text.size();) {
        if (!Letter(text[i])) {
            ++i;
            continue;
        }
        size_t j = i;
        while (j < text.size() && Letter(text[j]))
            ++j;
        const std::string_view word = std::string_view(text).substr(i, j - i);
        if (word == "e" && i > 0 && Digit(text[i - 1])) {
            cause.exponent = true;
            return cause;
        }
        if (!IsExpressionWord(word)) {
            cause.mistake = Mistake::UnknownFunction;
            cause.word = std::string(word);
            return cause;
        }
        i = j;
    }
    // Commas belong only between the arguments of the two-argument arc tangent.
    std::string arcTangent; // one flag for each bracket open: '1' after an arc tangent's name
    for (size_t i = 0; i < text.size(); ++i) {
        if (text[i] == '(') {
            size_t j = i;
            while (j > 0 && Letter(text[j - 1]))
                --j;
            const std::string_view word = std::string_view(text).substr(j, i - j);
            arcTangent += word == "atan" || word == "atg" || word == "arctan" || word == "arctg" ? '1' : '0';
        } else if (text[i] == ')' && !arcTangent.empty()) {
            arcTangent.pop_back();
        } else if (text[i] == ',' && (arcTangent.empty() || arcTangent.back() == '0')) {
            cause.mistake = Mistake::DecimalComma;
            return cause;
        }
    }
    return cause;
}

std::string ErrorValueWords(const ErrorValueCause& cause, std::string_view text) {
    switch (cause.mistake) {
    case Mistake::UnbalancedBrackets:
        return cause.open == 0 ? " closes a bracket it never opened"
                               : " leaves " + std::to_string(cause.open) + " bracket" + (cause.open > 1 ? "s" : "") +
                                     " open";
    case Mistake::UnknownFunction:
        return cause.word == text ? " is no number, function or constant"
                                  : ": \"" + cause.word + "\" is no function or constant";
    case Mistake::DecimalComma:
        return ": a comma makes a list, whose value is its last member";
    case Mistake::CalOutsideText:
        return ": CAL\"...\" is replaced by its value only in a text";
    default:
        break;
    }
    if (!cause.reference.empty())
        return ": the reference \"" + cause.reference + "\" does not have its '[', ']' and ')' in that order";
    if (cause.exponent)
        return ": an exponent takes a capital E";
    return " does not read as a number";
}

void ReportErrorValue(const std::string& text) {
    if (!ActiveFallbackWatcher())
        return;
    const ErrorValueCause cause = ExplainErrorValue(text);
    ReportFallback(cause.mistake,
                   [&] { return "\"" + text + "\"" + ErrorValueWords(cause, text) + ": it gives the error value"; });
}
