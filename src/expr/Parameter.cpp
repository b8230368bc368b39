// Parameter expressions compiled once. A text is cut into its literal pieces and its references; the parser reads
// it with each reference's place a number slot, so that the references are loads in the program, and the program
// runs on the numbers the references' values read back as once written (six significant digits for a real). A
// negative value writes a '-' that the grammar reads like any other ("-3^2" is -9), so the text is compiled once
// for each way of signing its references. A number written with an exponent ("1.5E6") loads as its value too,
// except where the parser found that the grammar would split it. Inf and nan, a signing whose digits join the
// text around them, an exponent where it would split, and more references than there are programs for, are
// written out and parsed as text.
//
// A VAL reference is read from the text its OBJ references have already been replaced in. When one of its parts
// ('[', ']' and ')' after the marker) lies beyond the next OBJ reference, the numbers written there become part of
// it; such a text is not cut but written out at each evaluation.
#include "expr/Parameter.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <functional>
#include <iterator>
#include <utility>

#include "base/Fallbacks.h"
#include "base/Numbers.h"
#include "expr/ExprInternal.h"

namespace {

using expr_internal::Code;

constexpr std::string_view kObjMarker = "OBJ(";
constexpr std::string_view kValMarker = "VAL(";

// At most this many references are loads: one program is kept for each way of signing them.
constexpr std::size_t kMaxLoads = 4;

// A real as the arithmetic reads it: six significant digits, and an exponent written with the upper-case
// scientific operator, without '+' and without leading zeros ("1.5E6", "1E-5"), since the lower-case form is no
// number to the evaluator.
void AppendReal(std::string& out, double value) {
    char buffer[64];
    const std::string_view text(buffer,
                                static_cast<size_t>(FormatGeneral6(buffer, buffer + sizeof buffer, value) - buffer));
    const size_t e = text.find('e');
    if (e == std::string_view::npos) {
        out.append(text);
        return;
    }
    out.append(text.substr(0, e));
    out.push_back('E');
    size_t i = e + 1;
    if (text[i] == '+') {
        ++i;
    } else if (text[i] == '-') {
        out.push_back('-');
        ++i;
    }
    while (i + 1 < text.size() && text[i] == '0')
        ++i;
    out.append(text.substr(i));
}

void AppendNumber(std::string& out, const ReferenceValue& n) {
    switch (n.form) {
    case ReferenceValue::Form::Zero:
        out.push_back('0');
        break;
    case ReferenceValue::Form::Integer: {
        char buffer[32];
        out.append(buffer, std::to_chars(buffer, buffer + sizeof buffer, n.integer).ptr);
        break;
    }
    case ReferenceValue::Form::Real:
        AppendReal(out, n.real);
        break;
    }
}

// A real as it reads back once written with six significant digits, split into its sign and its magnitude, without
// writing it when it comes from a float (every real a reference reads does) and lies where the written form has no
// exponent: the float times a power of ten up to 10^9 is exact (24 bits times 5^9 < 2^21 fit in a double), so its
// six leading digits are that product rounded to an integer, and the written number reads as those digits over
// the same power of ten (one rational, hence one correctly rounded quotient, whatever trailing zeros the writing
// drops). A tie, where the rounding of the writing decides, and every other value are written and read back: a
// number with an exponent reads as the scientific operator reads "mEe" (m times ten to the e).
enum class Written { Plain, Exponent, Other };

Written ReadReal(double r, double* magnitude, bool* negative) {
    static constexpr double kPow10[] = {1e0, 1e1, 1e2, 1e3, 1e4, 1e5, 1e6, 1e7, 1e8, 1e9};
    const double a = std::fabs(r);
    if (a == 0) {
        *magnitude = 0;
        *negative = std::signbit(r);
        return Written::Plain;
    }
    if (a < 1e6 && static_cast<double>(static_cast<float>(a)) == a) {
        for (size_t k = 0; k < std::size(kPow10); ++k) {
            const double scaled = a * kPow10[k];
            if (scaled < 1e5)
                continue;
            const double whole = std::floor(scaled);
            const double fraction = scaled - whole;
            const double digits = fraction > 0.5 ? whole + 1 : whole;
            if (fraction == 0.5 || (k == 0 && digits >= 1e6))
                break;
            *magnitude = digits / kPow10[k];
            *negative = r < 0;
            return Written::Plain;
        }
    }
    char buffer[64];
    const char* end = FormatGeneral6(buffer, buffer + sizeof buffer, r);
    const char* digits = buffer;
    *negative = digits < end && *digits == '-';
    if (*negative)
        ++digits;
    const auto plain = [](const char* b, const char* e) {
        for (const char* c = b; c < e; ++c)
            if (!((*c >= '0' && *c <= '9') || *c == '.'))
                return false;
        return b < e;
    };
    const char* exponent = std::find(digits, end, 'e');
    if (!plain(digits, exponent))
        return Written::Other;
    const double mantissa = expr_internal::LeadingDecimal(digits, static_cast<size_t>(exponent - digits));
    if (exponent == end) {
        *magnitude = mantissa;
        return Written::Plain;
    }
    const bool down = exponent + 1 < end && exponent[1] == '-';
    const char* power = exponent + (exponent + 1 < end && (exponent[1] == '-' || exponent[1] == '+') ? 2 : 1);
    if (!plain(power, end))
        return Written::Other;
    const double e = expr_internal::LeadingDecimal(power, static_cast<size_t>(end - power));
    *magnitude = expr_internal::Puiss10(mantissa, down ? expr_internal::Oppose(e) : e);
    return Written::Exponent;
}

// The load of a referenced value: the number its writing reads back as, split as ReadReal splits it.
Written Load(const ReferenceValue& n, double* magnitude, bool* negative) {
    switch (n.form) {
    case ReferenceValue::Form::Zero:
        *magnitude = 0;
        *negative = false;
        return Written::Plain;
    case ReferenceValue::Form::Integer: {
        // Integers are written in full; up to 2^53 their digits read back exactly.
        constexpr long long kExact = 1LL << 53;
        if (n.integer > kExact || n.integer < -kExact)
            return Written::Other;
        *negative = n.integer < 0;
        *magnitude = static_cast<double>(*negative ? -n.integer : n.integer);
        return Written::Plain;
    }
    case ReferenceValue::Form::Real:
        return ReadReal(n.real, magnitude, negative);
    }
    return Written::Other;
}

// A reference after its marker: the name (or keyword), the property (or argument), and how many characters after
// the marker the reference covers (through its first ')', or none when there is no ')').
struct Cut {
    std::string_view name;
    std::string_view property;
    size_t length;
};

// name := character* up to the first '['      property := the characters from there to the first ']'
// A reference without '[' is all name (and its property all the text); one without ']', or with its ']' first,
// has its property run to the end; it ends at its first ')'.
Cut CutReference(std::string_view s) {
    const size_t open = s.find('[');
    const size_t close = s.find(']');
    Cut ref;
    ref.name = open == std::string_view::npos ? s : s.substr(0, open);
    const size_t begin = open == std::string_view::npos ? 0 : open + 1;
    const size_t end =
        close == std::string_view::npos || (open != std::string_view::npos && close < open) ? s.size() : close;
    ref.property = s.substr(begin, end - begin);
    const size_t paren = s.find(')');
    ref.length = paren == std::string_view::npos ? 0 : paren + 1;
    return ref;
}

ExprReference Reference(ExprReference::Kind kind, const Cut& cut) {
    return ExprReference{kind, std::string(cut.name), std::string(cut.property)};
}

// Replaces every reference of one kind. Each search could start again at the beginning of the text; the numbers
// written never hold a marker nor complete one with the text around them, so going on from the end of the
// replacement finds the same references in the same order.
std::string WriteReferences(std::string_view text, ExprReference::Kind kind, ReferenceReader& reader) {
    const std::string_view marker = kind == ExprReference::Kind::Object ? kObjMarker : kValMarker;
    std::string out;
    out.reserve(text.size() + 16);
    size_t from = 0;
    for (;;) {
        const size_t at = text.find(marker, from);
        if (at == std::string_view::npos)
            break;
        out.append(text, from, at - from);
        const Cut cut = CutReference(text.substr(at + marker.size()));
        AppendNumber(out, reader.Read(Reference(kind, cut)));
        from = at + marker.size() + cut.length;
    }
    out.append(text.substr(from));
    return out;
}

// Whether the VAL reference right after a marker at the start of `rest` ends, with both its brackets, inside
// `rest`, and is read as in a longer text beginning with `rest`.
bool HeldIn(std::string_view rest) {
    const size_t open = rest.find('[');
    const size_t close = rest.find(']');
    const size_t paren = rest.find(')');
    return open != std::string_view::npos && close != std::string_view::npos && paren != std::string_view::npos &&
           close > open;
}

} // namespace

class CompiledExpression {
public:
    enum class Form { Constant, Loads, WrittenOut } form = Form::Constant;
    double value = 0;                      // Constant: the text has no reference, its value never changes
    std::string text;                      // WrittenOut: the text, written out at each evaluation
    std::vector<std::string> literals;     // Loads: the text around the references, one more than them
    std::vector<ExprReference> references; // Loads: the references in text order
    // Loads: one program per signing (bit i: reference i is negative); its code is empty when that signing is
    // written out, and bit i of `exponents` is set when reference i's number with an exponent must be.
    struct Signing {
        Code code;
        unsigned exponents = 0;
    };
    std::vector<Signing> programs;
    std::string list; // the text, when a comma makes it a list (its value is its last member's); empty otherwise
};

namespace {

// Cuts one literal piece (OBJ references already taken out) at its VAL references. False when a VAL reference is
// not held in the piece.
bool CutSceneReferences(std::string_view literal, CompiledExpression& c) {
    size_t from = 0;
    for (;;) {
        const size_t at = literal.find(kValMarker, from);
        if (at == std::string_view::npos)
            break;
        c.literals.back().append(literal.substr(from, at - from));
        const std::string_view rest = literal.substr(at + kValMarker.size());
        if (!HeldIn(rest))
            return false;
        const Cut cut = CutReference(rest);
        c.references.push_back(Reference(ExprReference::Kind::Scene, cut));
        c.literals.emplace_back();
        from = at + kValMarker.size() + cut.length;
    }
    c.literals.back().append(literal.substr(from));
    return true;
}

// The program of one signing: the literal pieces with each reference's place one slot digit, after a '-' when the
// reference is negative. Empty when a slot's digit joins other digits there.
CompiledExpression::Signing CompileSigning(const CompiledExpression& c, unsigned negative) {
    std::string text = c.literals[0];
    std::vector<short> tags(text.size(), -1);
    for (size_t i = 1; i < c.literals.size(); ++i) {
        if (negative & (1u << (i - 1))) {
            text += '-';
            tags.push_back(-1);
        }
        text += '1';
        tags.push_back(static_cast<short>(i - 1));
        text += c.literals[i];
        tags.resize(text.size(), -1);
    }
    CompiledExpression::Signing signing;
    std::vector<char> exponents(c.references.size(), 0);
    switch (expr_internal::ParseSlots(text, tags.data(), signing.code, &exponents)) {
    case expr_internal::ParseStatus::Ok:
        expr_internal::FoldConstants(signing.code);
        for (size_t i = 0; i < exponents.size(); ++i)
            signing.exponents |= exponents[i] ? 1u << i : 0u;
        return signing;
    case expr_internal::ParseStatus::GaveUp:
        signing.code = Code{{ROperator::Invalid, false, 0, 0.0}};
        return signing;
    case expr_internal::ParseStatus::Merged:
        break;
    }
    return CompiledExpression::Signing();
}

CompiledExpression CompileForm(std::string_view text) {
    CompiledExpression c;
    if (text.find(kObjMarker) == std::string_view::npos && text.find(kValMarker) == std::string_view::npos) {
        c.value = EvalArith(text);
        return c;
    }
    // The OBJ references, as the substitution finds them in the whole text, then the VAL references of each piece.
    c.form = CompiledExpression::Form::Loads;
    c.literals.emplace_back();
    size_t from = 0;
    for (;;) {
        const size_t at = text.find(kObjMarker, from);
        if (!CutSceneReferences(text.substr(from, at == std::string_view::npos ? at : at - from), c)) {
            CompiledExpression written;
            written.form = CompiledExpression::Form::WrittenOut;
            written.text = std::string(text);
            return written;
        }
        if (at == std::string_view::npos)
            break;
        const Cut cut = CutReference(text.substr(at + kObjMarker.size()));
        c.references.push_back(Reference(ExprReference::Kind::Object, cut));
        c.literals.emplace_back();
        from = at + kObjMarker.size() + cut.length;
    }
    if (c.references.size() <= kMaxLoads) {
        c.programs.resize(std::size_t{1} << c.references.size());
        for (unsigned negative = 0; negative < c.programs.size(); ++negative)
            c.programs[negative] = CompileSigning(c, negative);
    }
    return c;
}

// Every reference reads 1: what the text around the references is made of.
class OneReader final : public ReferenceReader {
public:
    ReferenceValue Read(const ExprReference&) override { return ReferenceValue::Whole(1); }
};

// The text's program, and whether a comma makes it a list (which a watched run reports).
CompiledExpression Compile(std::string_view text) {
    CompiledExpression c = CompileForm(text);
    OneReader one;
    if (text.find(',') != std::string_view::npos &&
        expr_internal::ListComma(WriteOutParameter(text, one)) != std::string_view::npos)
        c.list = std::string(text);
    return c;
}

// A list's value, its last member's, reported to the run's watcher; out of the evaluation's way.
[[gnu::cold]] [[gnu::noinline]] void ReportList(const std::string& text, double value) {
    if (!ActiveFallbackWatcher())
        return;
    ReportFallback(Mistake::DecimalComma, [&] {
        char number[32];
        FormatGeneral6(number, number + sizeof number, value)[0] = 0;
        return "\"" + text + "\": a comma makes a list, whose value is its last member: it reads " + number;
    });
}

double EvalLoads(const CompiledExpression& c, ReferenceReader& reader) {
    // The buffers keep their storage from one evaluation to the next. Evaluations do not nest: reading a reference
    // evaluates nothing.
    thread_local std::vector<ReferenceValue> values;
    const size_t n = c.references.size();
    values.resize(n);
    for (const ExprReference::Kind kind : {ExprReference::Kind::Object, ExprReference::Kind::Scene})
        for (size_t i = 0; i < n; ++i)
            if (c.references[i].kind == kind)
                values[i] = reader.Read(c.references[i]);
    if (!c.programs.empty()) {
        double loads[kMaxLoads];
        unsigned negative = 0, exponents = 0;
        bool loaded = true;
        for (size_t i = 0; i < n && loaded; ++i) {
            bool minus = false;
            const Written written = Load(values[i], &loads[i], &minus);
            loaded = written != Written::Other;
            negative |= minus ? 1u << i : 0u;
            exponents |= written == Written::Exponent ? 1u << i : 0u;
        }
        if (loaded) {
            const CompiledExpression::Signing& p = c.programs[negative];
            if (!p.code.empty() && (exponents & p.exponents) == 0)
                return expr_internal::RunCode(p.code.data(), p.code.size(), loads);
        }
    }
    thread_local std::string written;
    written.clear();
    for (size_t i = 0; i < n; ++i) {
        written.append(c.literals[i]);
        AppendNumber(written, values[i]);
    }
    written.append(c.literals[n]);
    return EvalArith(written);
}

// Compiled texts, kept in a bounded set-associative cache keyed by text: a text can only live in the ways of the
// set its hash selects, and a new text replaces the oldest of them.
constexpr size_t kCompiledSets = 512;
constexpr size_t kCompiledWays = 4;

struct CompiledEntry {
    size_t hash = 0;
    bool used = false;
    std::string text;
    CompiledExpression compiled;
};

const CompiledExpression& CompiledFor(std::string_view text) {
    thread_local std::unique_ptr<CompiledEntry[]> cache;
    if (!cache)
        cache.reset(new CompiledEntry[kCompiledSets * kCompiledWays]);
    const size_t hash = std::hash<std::string_view>()(text);
    CompiledEntry* set = &cache[(hash % kCompiledSets) * kCompiledWays];
    for (size_t w = 0; w < kCompiledWays; ++w)
        if (set[w].used && set[w].hash == hash && set[w].text == text)
            return set[w].compiled;
    for (size_t w = kCompiledWays - 1; w > 0; --w)
        std::swap(set[w], set[w - 1]);
    set[0].hash = hash;
    set[0].used = true;
    set[0].text.assign(text.data(), text.size());
    set[0].compiled = Compile(text);
    return set[0].compiled;
}

} // namespace

std::shared_ptr<const CompiledExpression> CompileParameter(std::string_view text) {
    return std::make_shared<const CompiledExpression>(Compile(text));
}

std::shared_ptr<const CompiledExpression> CompileParameter(std::string_view text,
                                                           const std::function<void(ExprReference&)>& resolve) {
    CompiledExpression c = Compile(text);
    for (ExprReference& reference : c.references)
        resolve(reference);
    return std::make_shared<const CompiledExpression>(std::move(c));
}

namespace {

double EvalForm(const CompiledExpression& c, ReferenceReader& reader) {
    switch (c.form) {
    case CompiledExpression::Form::Constant:
        return c.value;
    case CompiledExpression::Form::WrittenOut:
        return EvalWrittenOut(c.text, reader);
    case CompiledExpression::Form::Loads:
        break;
    }
    return EvalLoads(c, reader);
}

} // namespace

double EvalParameter(const CompiledExpression& c, ReferenceReader& reader) {
    const double value = EvalForm(c, reader);
    if (__builtin_expect(!c.list.empty(), 0) && value != kErrorValue)
        ReportList(c.list, value);
    return value;
}

double EvalParameter(std::string_view text, ReferenceReader& reader) {
    return EvalParameter(CompiledFor(text), reader);
}

bool ParameterConstant(const CompiledExpression& c, double* value) {
    if (c.form != CompiledExpression::Form::Constant)
        return false;
    *value = c.value;
    return true;
}

bool ParameterConstant(std::string_view text, double* value) {
    return ParameterConstant(CompiledFor(text), value);
}

std::string WriteOutParameter(std::string_view text, ReferenceReader& reader) {
    std::string plain(text);
    if (plain.find(kObjMarker) != std::string::npos)
        plain = WriteReferences(plain, ExprReference::Kind::Object, reader);
    if (plain.find(kValMarker) != std::string::npos)
        plain = WriteReferences(plain, ExprReference::Kind::Scene, reader);
    return plain;
}

double EvalWrittenOut(std::string_view text, ReferenceReader& reader) {
    return EvalArith(WriteOutParameter(text, reader));
}
