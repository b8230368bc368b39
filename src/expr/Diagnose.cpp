// What the player makes of a parameter text, found by its own reading of it: the causes of the error value (CAL"..."
// outside a text, a reference cut where its parts are not in order, a lower-case exponent, brackets that do not pair
// up, a word the arithmetic has no meaning for, a comma outside the arc tangent's arguments), the repairs that play,
// a list's comma, and each reference as the player cuts it.
#include "expr/Diagnose.h"

#include <algorithm>
#include <cctype>

#include "base/Fallbacks.h"
#include "expr/ExprInternal.h"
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
            if (open == std::string_view::npos || close == std::string_view::npos || paren == std::string_view::npos ||
                close < open || paren < close)
                return std::string(text.substr(at, paren == std::string_view::npos ? std::string_view::npos
                                                                                   : marker.size() + paren + 1));
        }
    return "";
}

// Records the references of a text as the player cuts them, each read as 1.
class Recorder final : public ReferenceReader {
public:
    std::vector<ExprReference> seen;
    ReferenceValue Read(const ExprReference& r) override {
        seen.push_back(r);
        return ReferenceValue::Whole(1);
    }
};

// The references' shapes; with `repair`, the first reference without brackets is given the repair that plays.
std::vector<ReferenceShape> Shapes(std::string_view text, bool repair) {
    Recorder recorder;
    WriteOutParameter(text, recorder);
    std::vector<ReferenceShape> shapes;
    for (const ExprReference& r : recorder.seen) {
        ReferenceShape shape;
        shape.reference = r;
        const bool object = r.kind == ExprReference::Kind::Object;
        const std::string marker = object ? "OBJ(" : "VAL(";
        const size_t inName = r.name.find(')'), inProperty = r.property.find(')');
        shape.at = std::min(text.find(marker + r.name), text.size());
        if (inName != std::string::npos || inProperty != std::string::npos) {
            shape.form = ReferenceShape::Form::NoBrackets;
            shape.written = inName != std::string::npos ? marker + r.name.substr(0, inName + 1)
                                                        : marker + r.name + "[" + r.property.substr(0, inProperty + 1);
            // The brackets written in, the name kept; a repair that plays otherwise is not offered.
            const std::string bare = r.name.substr(0, r.name.find_first_of("[)"));
            std::string fixed(text);
            const size_t where = fixed.find(shape.written);
            if (repair && where != std::string::npos && bare.size() <= 64) {
                repair = false;
                fixed.replace(where, shape.written.size(), marker + bare + (object ? "[x])" : "[])"));
                if (TextPlays(fixed))
                    shape.bracketed = fixed;
            }
        } else {
            shape.written = marker + r.name + "[" + r.property + "])";
            if (text.find(')', shape.at) == std::string_view::npos)
                shape.form = ReferenceShape::Form::Unclosed;
            shape.power = text.find(shape.written + "^") != std::string_view::npos;
        }
        shapes.push_back(std::move(shape));
    }
    return shapes;
}

} // namespace

double ValueWithOnes(std::string_view text) {
    OneReader one;
    return EvalParameter(text, one);
}

bool TextPlays(std::string_view text) {
    if (ValueWithOnes(text) == kErrorValue)
        return false;
    const std::vector<ReferenceShape> shapes = Shapes(text, false);
    return std::all_of(shapes.begin(), shapes.end(),
                       [](const ReferenceShape& r) { return r.form == ReferenceShape::Form::Whole; });
}

std::vector<ReferenceShape> ReferenceShapes(std::string_view text) {
    return Shapes(text, true);
}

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
    if (expr_internal::ListComma(text) != std::string_view::npos)
        cause.mistake = Mistake::DecimalComma;
    return cause;
}

std::string ErrorValueWords(const ErrorValueCause& cause, std::string_view text) {
    switch (cause.mistake) {
    case Mistake::UnbalancedBrackets:
        return cause.open == 0
                   ? " closes a bracket it never opened"
                   : " leaves " + std::to_string(cause.open) + " bracket" + (cause.open > 1 ? "s" : "") + " open";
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

std::string ErrorValueRepair(const ErrorValueCause& cause, std::string_view text) {
    std::string fixed;
    if (!cause.reference.empty()) {
        // The reference's ')' written after its ']'.
        const size_t close = text.find(']', text.find(cause.reference));
        if (close != std::string_view::npos && cause.reference.back() != ')')
            fixed = std::string(text).insert(close + 1, ")");
    } else if (cause.mistake == Mistake::UnbalancedBrackets && cause.open > 0) {
        fixed = std::string(text) + std::string(static_cast<size_t>(cause.open), ')');
    } else if (cause.exponent) {
        for (size_t i = 1; i + 1 < text.size() && fixed.empty(); ++i)
            if (text[i] == 'e' && Digit(text[i - 1]) && !Letter(text[i + 1])) {
                fixed = std::string(text);
                fixed[i] = 'E';
            }
    } else if (cause.mistake == Mistake::DecimalComma) {
        fixed = std::string(text);
        std::replace(fixed.begin(), fixed.end(), ',', '.');
    }
    return !fixed.empty() && TextPlays(fixed) ? fixed : "";
}
