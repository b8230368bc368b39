// Parameter expressions: OBJ(name[property]) and VAL(keyword[argument]) references replaced by the numbers they
// stand for, written as decimal text, before the arithmetic is evaluated, or read straight into a compiled
// program where that gives the same value; and texts whose CAL"..." parts are replaced by their values.
#include "events/Access.h"

#include <charconv>
#include <climits>
#include <cmath>
#include <functional>
#include <iterator>
#include <memory>
#include <random>
#include <string_view>

#include "events/Chercher.h"
#include "events/EventProgram.h"
#include "events/Params.h"
#include "expr/SlotProgram.h"
#include "expr/expression.h"
#include "base/Numbers.h"
#include "base/Fallbacks.h"
#include "base/Random.h"
#include "scene/SceneIG.h"

namespace {

constexpr std::string_view kObjMarker = "OBJ(";
constexpr std::string_view kValMarker = "VAL(";
constexpr std::string_view kCalMarker = "CAL\"";

// A real in the general format with six significant digits ("2.5", "100", "123.457", "1e+06").
void AppendGeneral(std::string& out, double value) {
    char buffer[64];
    out.append(buffer, FormatGeneral6(buffer, buffer + sizeof buffer, value));
}

// A real as the arithmetic reads it: six significant digits, and an exponent written with the upper-case
// scientific operator, without '+' and without leading zeros ("1.5E6", "1E-5"), since the lower-case form is
// no number to the evaluator.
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

void AppendInteger(std::string& out, long long value) {
    char buffer[32];
    const std::to_chars_result r = std::to_chars(buffer, buffer + sizeof buffer, value);
    out.append(buffer, r.ptr);
}

// The value of the last variable of that name, or nullptr.
const float* LastVariable(const ListVariable& list, std::string_view nom) {
    for (size_t i = list.noms.size(); i-- > 0;)
        if (list.noms[i] == nom)
            return i < list.valeurs.size() ? &list.valeurs[i] : nullptr;
    return nullptr;
}

// A decimal integer the way the C library's atoi reads it (leading blanks, a sign, digits up to the first
// other character; no digits give 0), saturated to the int range instead of overflowing.
int ReadInteger(std::string_view text) {
    size_t i = 0;
    while (i < text.size() && (text[i] == ' ' || (text[i] >= '\t' && text[i] <= '\r')))
        ++i;
    bool negative = false;
    if (i < text.size() && (text[i] == '+' || text[i] == '-')) {
        negative = text[i] == '-';
        ++i;
    }
    long long value = 0;
    for (; i < text.size() && text[i] >= '0' && text[i] <= '9'; ++i) {
        value = value * 10 + (text[i] - '0');
        if (value > INT_MAX)
            return negative ? INT_MIN : INT_MAX;
    }
    return static_cast<int>(negative ? -value : value);
}

// A reference after its marker: the name (or keyword), the property (or argument), and how many characters
// after the marker the reference covers (through its first ')', or none when there is no ')').
struct Reference {
    std::string_view name;
    std::string_view property;
    size_t length;
};

Reference CutReference(std::string_view s) {
    const size_t open = s.find('[');
    const size_t close = s.find(']');
    Reference ref;
    ref.name = open == std::string_view::npos ? s : s.substr(0, open);
    const size_t begin = open == std::string_view::npos ? 0 : open + 1;
    const size_t end =
        close == std::string_view::npos || (open != std::string_view::npos && close < open) ? s.size() : close;
    ref.property = s.substr(begin, end - begin);
    const size_t paren = s.find(')');
    ref.length = paren == std::string_view::npos ? 0 : paren + 1;
    return ref;
}

// A referenced value as the substitution writes it: "0" when there is nothing to read, an integer, or a real.
struct Number {
    enum class Kind : unsigned char { Zero, Integer, Real } kind = Kind::Zero;
    long long integer = 0;
    double real = 0;
};

Number Integer(long long value) {
    Number n;
    n.kind = Number::Kind::Integer;
    n.integer = value;
    return n;
}

Number Real(double value) {
    Number n;
    n.kind = Number::Kind::Real;
    n.real = value;
    return n;
}

void AppendNumber(std::string& out, const Number& n) {
    switch (n.kind) {
    case Number::Kind::Zero:
        out.push_back('0');
        break;
    case Number::Kind::Integer:
        AppendInteger(out, n.integer);
        break;
    case Number::Kind::Real:
        AppendReal(out, n.real);
        break;
    }
}

enum class PieceKind { Literal, Object, Scene };

// What a reference reads, resolved once from its property (OBJ) or its keyword (VAL); Variable for any other word,
// which names a variable.
enum class Reads : unsigned char {
    // OBJ properties
    X,
    Y,
    Direc,
    Sprite,
    Anim,
    ForceX,
    ForceY,
    Angle,
    Longueur,
    // VAL keywords
    Random,
    SourisX,
    SourisY,
    VueX,
    VueY,
    TempsFrame,
    Variable,
};

struct Piece {
    PieceKind kind;
    std::string text;     // the literal text, or the reference's name (keyword)
    std::string property; // the reference's property (argument)
    // Compiled with a scene: the slot of an OBJ reference's object name, and of the variable the reference reads
    // (an object variable, a scene variable); -1 otherwise, and the names are then looked up as written.
    Reads reads = Reads::Variable;
    int object = -1;
    int variable = -1;
};

// A variable the reference names is missing: it reads 0, reported when the scene's events never set it.
Number MissingVariable(const SceneIG* scene, std::string_view action, int k, std::string_view nom) {
    if (ActiveFallbackWatcher() && !SceneEventsSet(scene, action, k, std::string(nom)))
        ReportFallback("unset-variable", [&] {
            return std::string(k ? "object" : "scene") + " variable \"" + std::string(nom) +
                   "\" is read but nothing in the scene sets it: it reads 0";
        });
    return Number();
}

// The properties OBJ(name[property]) reads besides the object's variables, and the keywords VAL(keyword[]) reads
// besides the scene's variables: the one list of each, which the references and the docs read.
constexpr std::pair<std::string_view, Reads> kProperties[] = {
    {"x", Reads::X},           {"y", Reads::Y},         {"direc", Reads::Direc},
    {"sprite", Reads::Sprite}, {"anim", Reads::Anim},   {"forceX", Reads::ForceX},
    {"forceY", Reads::ForceY}, {"angle", Reads::Angle}, {"longueur", Reads::Longueur}};
constexpr std::pair<std::string_view, Reads> kKeywords[] = {
    {"random", Reads::Random}, {"SourisX", Reads::SourisX}, {"SourisY", Reads::SourisY},
    {"VueX", Reads::VueX},     {"VueY", Reads::VueY},       {"TempsFrame", Reads::TempsFrame}};

// What an OBJ property or a VAL keyword reads; Variable for any other word.
Reads ReadsOf(PieceKind kind, std::string_view word) {
    if (kind == PieceKind::Object) {
        for (const auto& [name, reads] : kProperties)
            if (word == name)
                return reads;
    } else {
        for (const auto& [name, reads] : kKeywords)
            if (word == name)
                return reads;
    }
    return Reads::Variable;
}

template <size_t N> std::vector<std::string_view> NamesOf(const std::pair<std::string_view, Reads> (&words)[N]) {
    std::vector<std::string_view> names;
    for (const auto& word : words)
        names.push_back(word.first);
    return names;
}

// The object an OBJ reference reads: the first of the name in objList, else in the whole scene; through the name's
// slot when it has one.
int ReferencedObject(SceneIG* scene, const std::vector<int>* objList, const std::string& nom, int slot) {
    if (slot >= 0)
        return objList ? FirstBearing(scene, slot, *objList) : FirstNamedObject(scene, slot);
    return objList ? ChercherObjet(&scene->objects, nom, objList) : ChercherObjet(scene, nom);
}

// The value of the last variable of a list named `nom`, through its slot when it has one; nullptr for none.
const float* LastVariable(const ListVariable& list, const std::string& nom, int slot) {
    if (slot < 0)
        return LastVariable(list, nom);
    const int last = list.Find(slot, nom).last;
    return last >= 0 && static_cast<size_t>(last) < list.valeurs.size() ? &list.valeurs[static_cast<size_t>(last)]
                                                                        : nullptr;
}

Number ObjectValue(SceneIG* scene, const std::vector<int>* objList, const Piece& ref) {
    const std::string& nom = ref.text;
    const int index = ReferencedObject(scene, objList, nom, ref.object);
    if (index < 0) {
        if (ActiveFallbackWatcher() && ChercherObjet(&scene->objectDefinitions, nom) < 0)
            ReportFallback("unknown-object",
                           [&] { return "OBJ(" + nom + "[...]): the scene defines no such object: it reads 0"; });
        return Number();
    }
    const Object& o = scene->objects[static_cast<size_t>(index)];
    switch (ref.reads) {
    case Reads::X:
        return Real(o.x);
    case Reads::Y:
        return Real(o.y);
    case Reads::Direc:
        return Integer(o.direc);
    case Reads::Sprite:
        return Integer(o.sprite);
    case Reads::Anim:
        return Integer(o.anim);
    case Reads::ForceX:
        return Real(o.TotalForceX());
    case Reads::ForceY:
        return Real(o.TotalForceY());
    case Reads::Angle:
        return Real(o.TotalForceAngle());
    case Reads::Longueur:
        return Real(o.TotalForceLongueur());
    default:
        break;
    }
    if (const float* v = LastVariable(o.variables, ref.property, ref.variable))
        return Real(*v);
    return MissingVariable(scene, "ModVarObjet", 1, ref.property);
}

// The same, for a reference read from a text.
Number ObjectValue(SceneIG* scene, const std::vector<int>* objList, const std::string& nom, std::string_view p) {
    Piece ref{PieceKind::Object, nom, std::string(p)};
    ref.reads = ReadsOf(PieceKind::Object, p);
    return ObjectValue(scene, objList, ref);
}

// An integer drawn uniformly from 0 to n, both included; 0 for a bound of 0 or below.
int DrawRandom(int n) {
    if (n <= 0)
        return 0;
    return static_cast<int>(DrawUpTo(static_cast<uint32_t>(n)));
}

Number SceneValue(SceneIG* scene, Reads reads, std::string_view k, std::string_view argument, int slot) {
    const DataScene& d = scene->data;
    switch (reads) {
    case Reads::Random:
        return Integer(DrawRandom(ReadInteger(argument)));
    case Reads::SourisX:
        return Integer(static_cast<long long>(d.sourisX) + d.vueX);
    case Reads::SourisY:
        return Integer(static_cast<long long>(d.sourisY) + d.vueY);
    case Reads::VueX:
        return Integer(d.vueX);
    case Reads::VueY:
        return Integer(d.vueY);
    case Reads::TempsFrame:
        return Real(d.tempsFrame);
    default:
        break;
    }
    if (slot >= 0) {
        const int last = NamedSceneVariables(scene, slot).last;
        if (last >= 0 && static_cast<size_t>(last) < scene->variables.valeurs.size())
            return Real(scene->variables.valeurs[static_cast<size_t>(last)]);
    } else if (const float* v = LastVariable(scene->variables, k)) {
        return Real(*v);
    }
    return MissingVariable(scene, "ModVarScene", 0, k);
}

Number SceneValue(SceneIG* scene, std::string_view k, std::string_view argument) {
    return SceneValue(scene, ReadsOf(PieceKind::Scene, k), k, argument, -1);
}

// A real as it reads back once written with six significant digits, split into its sign and its magnitude, without
// writing it when it comes from a float (every real a reference reads does) and lies where the written form has
// no exponent: the float times a power of ten up to 10^9 is exact (24 bits times 5^9 < 2^21 fit in a double), so
// its six leading digits are that product rounded to an integer, and the written number reads as those digits
// over the same power of ten (one rational, hence one correctly rounded quotient, whatever trailing zeros the
// writing drops). A tie, where the rounding of the writing decides, and every other value are written and read
// back. False when the written form is no plain number (an exponent, inf, nan).
bool ReadReal(double r, double* magnitude, bool* negative) {
    static constexpr double kPow10[] = {1e0, 1e1, 1e2, 1e3, 1e4, 1e5, 1e6, 1e7, 1e8, 1e9};
    const double a = std::fabs(r);
    if (a == 0) {
        *magnitude = 0;
        *negative = std::signbit(r);
        return true;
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
            return true;
        }
    }
    char buffer[64];
    const char* end = FormatGeneral6(buffer, buffer + sizeof buffer, r);
    const char* digits = buffer;
    *negative = digits < end && *digits == '-';
    if (*negative)
        ++digits;
    if (digits == end)
        return false;
    for (const char* c = digits; c < end; ++c)
        if (!((*c >= '0' && *c <= '9') || *c == '.'))
            return false;
    *magnitude = SlotNumber(digits, static_cast<size_t>(end - digits));
    return true;
}

// The number a referenced value reads as, as ReadReal splits it.
bool ReadNumber(const Number& n, double* magnitude, bool* negative) {
    switch (n.kind) {
    case Number::Kind::Zero:
        *magnitude = 0;
        *negative = false;
        return true;
    case Number::Kind::Integer: {
        // Integers are written in full; up to 2^53 their digits read back exactly.
        constexpr long long kExact = 1LL << 53;
        if (n.integer > kExact || n.integer < -kExact)
            return false;
        *negative = n.integer < 0;
        *magnitude = static_cast<double>(*negative ? -n.integer : n.integer);
        return true;
    }
    case Number::Kind::Real:
        return ReadReal(n.real, magnitude, negative);
    }
    return false;
}

// Replaces every reference of one kind. Each search could start again at the beginning of the text; the
// numbers written never hold a marker nor complete one with the text around them, so going on from the end
// of the replacement finds the same references in the same order.
template <typename Substitute>
std::string ReplaceReferences(const std::string& text, std::string_view marker, Substitute substitute) {
    std::string out;
    out.reserve(text.size() + 16);
    size_t from = 0;
    for (;;) {
        const size_t at = text.find(marker, from);
        if (at == std::string::npos)
            break;
        out.append(text, from, at - from);
        const std::string_view rest = std::string_view(text).substr(at + marker.size());
        const Reference ref = CutReference(rest);
        substitute(out, ref);
        from = at + marker.size() + ref.length;
    }
    out.append(text, from, std::string::npos);
    return out;
}

// ---------------------------------------------------------------------------------------------------------
// Parameter texts compiled once. A text is split into its literal pieces and its references. Where the numbers
// the references write cannot merge with the text around them, the text is also compiled into an arithmetic
// program whose references are loads (see SlotProgram): an evaluation reads each referenced value, and when every
// value is one the writing puts down as a plain number ('-' or not, digits, at most one '.'), the program runs on
// the numbers they read back as; that is the value of the written text, without writing or parsing it. Otherwise
// (an exponent, inf, nan, a signing the program lacks, or no program) the literal pieces and the values, written
// as the substitution writes them, go into one reused buffer evaluated through the arithmetic's cache.
// References are read in the substitution's order (the OBJ references, then the VAL references, each in text
// order), so random draws and fallback reports come in the same order.
//
// A VAL reference is read from the text its OBJ references have already been replaced in. When one of its
// parts ('[', ']' and ')' after the marker) lies beyond the next OBJ reference, the numbers written there
// become part of it; such a text is not split but substituted and parsed at each evaluation, as before.

} // namespace

class CompiledExpression {
public:
    enum class Form { Constant, Pieces, Substituted } form = Form::Constant;
    double value = 0;                  // Constant: the text has no reference, its value never changes
    std::string text;                  // Substituted: the text
    std::vector<std::string> literals; // Pieces: the text around the references, one more than them
    std::vector<Piece> references;     // Pieces: the references in text order
    bool loads = false;                // Pieces: `program` holds the text with its references as loads
    SlotProgram program;
};

namespace {

// Whether the VAL reference right after a marker at the start of `rest` ends, with both its brackets, inside
// `rest`, and is read as in a longer text beginning with `rest`.
bool HeldIn(std::string_view rest) {
    const size_t open = rest.find('[');
    const size_t close = rest.find(']');
    const size_t paren = rest.find(')');
    return open != std::string_view::npos && close != std::string_view::npos && paren != std::string_view::npos &&
           close > open;
}

// Splits one literal piece (OBJ references already taken out) at its VAL references. False when a VAL
// reference is not held in the piece.
bool SplitSceneReferences(std::string_view literal, std::vector<Piece>& pieces) {
    size_t from = 0;
    for (;;) {
        const size_t at = literal.find(kValMarker, from);
        if (at == std::string_view::npos)
            break;
        if (at > from)
            pieces.push_back(Piece{PieceKind::Literal, std::string(literal.substr(from, at - from)), {}});
        const std::string_view rest = literal.substr(at + kValMarker.size());
        if (!HeldIn(rest))
            return false;
        const Reference ref = CutReference(rest);
        pieces.push_back(Piece{PieceKind::Scene, std::string(ref.name), std::string(ref.property)});
        from = at + kValMarker.size() + ref.length;
    }
    if (from < literal.size())
        pieces.push_back(Piece{PieceKind::Literal, std::string(literal.substr(from)), {}});
    return true;
}

CompiledExpression Compile(std::string_view text, SceneIG* slots = nullptr) {
    CompiledExpression c;
    if (text.find(kObjMarker) == std::string_view::npos && text.find(kValMarker) == std::string_view::npos) {
        c.value = EvalArith(text);
        return c;
    }
    c.form = CompiledExpression::Form::Pieces;
    // The OBJ references, as the substitution finds them in the whole text.
    std::vector<Piece> pieces;
    size_t from = 0;
    for (;;) {
        const size_t at = text.find(kObjMarker, from);
        const std::string_view literal =
            text.substr(from, at == std::string_view::npos ? std::string_view::npos : at - from);
        if (!SplitSceneReferences(literal, pieces)) {
            c.form = CompiledExpression::Form::Substituted;
            c.text = std::string(text);
            return c;
        }
        if (at == std::string_view::npos)
            break;
        const Reference ref = CutReference(text.substr(at + kObjMarker.size()));
        pieces.push_back(Piece{PieceKind::Object, std::string(ref.name), std::string(ref.property)});
        from = at + kObjMarker.size() + ref.length;
    }
    c.literals.emplace_back();
    for (Piece& p : pieces) {
        if (p.kind == PieceKind::Literal) {
            c.literals.back() += p.text;
        } else {
            c.references.push_back(std::move(p));
            c.literals.emplace_back();
        }
    }
    for (Piece& ref : c.references) {
        const bool object = ref.kind == PieceKind::Object;
        ref.reads = ReadsOf(ref.kind, object ? ref.property : ref.text);
        if (!slots)
            continue;
        if (object)
            ref.object = slots->objectNames.Slot(ref.text);
        if (ref.reads == Reads::Variable)
            ref.variable = object ? slots->objectVariableSlots.Slot(ref.property) : slots->variableSlots.Slot(ref.text);
    }
    c.loads = c.program.Compile(c.literals);
    return c;
}

// Compiled texts, kept in a bounded set-associative cache keyed by text: a text can only live in the ways of
// the set its hash selects, and a new text replaces the oldest of them.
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

// The text with its references replaced, written and evaluated as the substitution would (see above).
double EvalSubstituted(std::string_view text, SceneIG* scene, const std::vector<int>* objList) {
    std::string plain(text);
    if (plain.find(kObjMarker) != std::string::npos)
        plain = ReplaceReferences(plain, kObjMarker, [&](std::string& out, const Reference& ref) {
            AppendNumber(out, ObjectValue(scene, objList, std::string(ref.name), ref.property));
        });
    if (plain.find(kValMarker) != std::string::npos)
        plain = ReplaceReferences(plain, kValMarker, [&](std::string& out, const Reference& ref) {
            AppendNumber(out, SceneValue(scene, ref.name, ref.property));
        });
    return EvalArith(plain);
}

double EvalPieces(const CompiledExpression& c, SceneIG* scene, const std::vector<int>* objList) {
    // The buffers keep their storage from one evaluation to the next. Evaluations do not nest: reading the
    // references calls nothing that evaluates.
    thread_local std::vector<Number> values;
    const size_t n = c.references.size();
    values.resize(n);
    for (size_t i = 0; i < n; ++i)
        if (c.references[i].kind == PieceKind::Object)
            values[i] = ObjectValue(scene, objList, c.references[i]);
    for (size_t i = 0; i < n; ++i)
        if (c.references[i].kind == PieceKind::Scene)
            values[i] = SceneValue(scene, c.references[i].reads, c.references[i].text, c.references[i].property,
                                   c.references[i].variable);
    if (c.loads) {
        double magnitudes[SlotProgram::kMaxSlots];
        unsigned negative = 0;
        bool plain = true;
        for (size_t i = 0; i < n && plain; ++i) {
            bool minus = false;
            plain = ReadNumber(values[i], &magnitudes[i], &minus);
            negative |= minus ? 1u << i : 0u;
        }
        double value;
        if (plain && c.program.Run(magnitudes, negative, &value))
            return value;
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

double Evaluate(const CompiledExpression& c, SceneIG* scene, const std::vector<int>* objList) {
    switch (c.form) {
    case CompiledExpression::Form::Constant:
        return c.value;
    case CompiledExpression::Form::Substituted:
        return EvalSubstituted(c.text, scene, objList);
    case CompiledExpression::Form::Pieces:
        break;
    }
    return EvalPieces(c, scene, objList);
}

double EvalView(std::string_view text, SceneIG* scene, const std::vector<int>* objList) {
    return Evaluate(CompiledFor(text), scene, objList);
}

} // namespace

double EvalExp(const std::string& text, SceneIG* scene, const std::vector<int>* objList) {
    return EvalView(text, scene, objList);
}

std::shared_ptr<const CompiledExpression> CompileExpression(const std::string& text, SceneIG* slots) {
    return std::make_shared<const CompiledExpression>(Compile(text, slots));
}

double EvalExp(const CompiledExpression& expression, SceneIG* scene, const std::vector<int>* objList) {
    return Evaluate(expression, scene, objList);
}

bool ConstantExp(const std::string& text, double* value) {
    return ConstantExp(CompiledFor(text), value);
}

bool ConstantExp(const CompiledExpression& c, double* value) {
    if (c.form != CompiledExpression::Form::Constant)
        return false;
    *value = c.value;
    return true;
}

double EvalExpSubstituted(const std::string& text, SceneIG* scene, const std::vector<int>* objList) {
    return EvalSubstituted(text, scene, objList);
}

// A text cut at its CAL"..." parts: each part's literal text before it and its expression compiled, then the text
// after the last part. A part without its closing quote runs to the end of the text.
class CompiledText {
public:
    struct Part {
        std::string before;
        CompiledExpression expression;
        bool unclosed = false;
    };
    std::string text;
    std::vector<Part> parts;
    std::string after;
};

namespace {
CompiledText CutText(const std::string& text, SceneIG* slots) {
    CompiledText c;
    c.text = text;
    size_t from = 0;
    for (;;) {
        const size_t at = text.find(kCalMarker, from);
        if (at == std::string::npos)
            break;
        const size_t begin = at + kCalMarker.size();
        const size_t close = text.find('"', begin);
        const size_t end = close == std::string::npos ? text.size() : close;
        c.parts.push_back(CompiledText::Part{text.substr(from, at - from),
                                             Compile(std::string_view(text).substr(begin, end - begin), slots),
                                             close == std::string::npos});
        from = close == std::string::npos ? text.size() : close + 1;
    }
    c.after = text.substr(from);
    return c;
}
} // namespace

std::shared_ptr<const CompiledText> CompileText(const std::string& text, SceneIG* slots) {
    return std::make_shared<const CompiledText>(CutText(text, slots));
}

std::string EvalTxt(const CompiledText& c, SceneIG* scene, const std::vector<int>* objList) {
    if (c.parts.empty())
        return c.text;
    std::string out;
    for (const CompiledText::Part& part : c.parts) {
        out.append(part.before);
        if (part.unclosed)
            ReportFallback("unclosed-cal", [&] { return "\"" + c.text + "\": CAL\" without its closing quote"; });
        // The value is shown, not read again, so it keeps the general format of reals.
        AppendGeneral(out, Evaluate(part.expression, scene, objList));
    }
    out.append(c.after);
    return out;
}

std::string EvalTxt(const std::string& text, SceneIG* scene, const std::vector<int>* objList) {
    return EvalTxt(CutText(text, nullptr), scene, objList);
}

std::vector<std::string_view> ObjectPropertyNames() {
    return NamesOf(kProperties);
}

std::vector<std::string_view> SceneValueKeywords() {
    return NamesOf(kKeywords);
}
