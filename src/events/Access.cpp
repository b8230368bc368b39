// Parameter expressions: OBJ(name[property]) and VAL(keyword[argument]) references replaced by the numbers they
// stand for, written as decimal text, before the arithmetic is evaluated; and texts whose CAL"..." parts are
// replaced by their values.
#include "events/Access.h"

#include <charconv>
#include <climits>
#include <functional>
#include <memory>
#include <random>
#include <string_view>

#include "events/Chercher.h"
#include "events/Params.h"
#include "expr/expression.h"
#include "platform/Numbers.h"
#include "runtime/Fallbacks.h"
#include "runtime/Random.h"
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

// A variable the reference names is missing: it reads 0, reported when the scene's events never set it.
void MissingVariable(std::string& out, const SceneIG* scene, std::string_view action, int k, std::string_view nom) {
    if (ActiveFallbackWatcher() && !SceneEventsSet(scene, action, k, std::string(nom)))
        ReportFallback("unset-variable", [&] {
            return std::string(k ? "object" : "scene") + " variable \"" + std::string(nom) +
                   "\" is read but nothing in the scene sets it: it reads 0";
        });
    out.push_back('0');
}

void AppendObjectValue(std::string& out, SceneIG* scene, const std::vector<int>* objList, const std::string& nom,
                       std::string_view p) {
    const int index = objList ? ChercherObjet(&scene->objects, nom, objList) : ChercherObjet(scene, nom);
    if (index < 0) {
        if (ActiveFallbackWatcher() && ChercherObjet(&scene->objectDefinitions, nom) < 0)
            ReportFallback("unknown-object",
                           [&] { return "OBJ(" + nom + "[...]): the scene defines no such object: it reads 0"; });
        out.push_back('0');
        return;
    }
    const Object& o = scene->objects[static_cast<size_t>(index)];
    if (p == "x")
        AppendReal(out, o.x);
    else if (p == "y")
        AppendReal(out, o.y);
    else if (p == "direc")
        AppendInteger(out, o.direc);
    else if (p == "sprite")
        AppendInteger(out, o.sprite);
    else if (p == "anim")
        AppendInteger(out, o.anim);
    else if (p == "forceX")
        AppendReal(out, o.TotalForceX());
    else if (p == "forceY")
        AppendReal(out, o.TotalForceY());
    else if (p == "angle")
        AppendReal(out, o.TotalForceAngle());
    else if (p == "longueur")
        AppendReal(out, o.TotalForceLongueur());
    else if (const float* v = LastVariable(o.variables, p))
        AppendReal(out, *v);
    else
        MissingVariable(out, scene, "ModVarObjet", 1, p);
}

// An integer drawn uniformly from 0 to n, both included; 0 for a bound of 0 or below.
int DrawRandom(int n) {
    if (n <= 0)
        return 0;
    return static_cast<int>(DrawUpTo(static_cast<uint32_t>(n)));
}

void AppendSceneValue(std::string& out, SceneIG* scene, std::string_view k, std::string_view argument) {
    const DataScene& d = scene->data;
    if (k == "random")
        AppendInteger(out, DrawRandom(ReadInteger(argument)));
    else if (k == "SourisX")
        AppendInteger(out, static_cast<long long>(d.sourisX) + d.vueX);
    else if (k == "SourisY")
        AppendInteger(out, static_cast<long long>(d.sourisY) + d.vueY);
    else if (k == "VueX")
        AppendInteger(out, d.vueX);
    else if (k == "VueY")
        AppendInteger(out, d.vueY);
    else if (k == "TempsFrame")
        AppendReal(out, d.tempsFrame);
    else if (const float* v = LastVariable(scene->variables, k))
        AppendReal(out, *v);
    else
        MissingVariable(out, scene, "ModVarScene", 0, k);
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
// Parameter texts compiled once. A text is split into its literal pieces and its references; an evaluation
// writes the literal pieces and the referenced values (formatted exactly as the substitution formats them)
// into one reused buffer and evaluates it through the arithmetic's cache: the same text as substituting,
// hence the same value, without searching the text, copying it, or allocating.
//
// A VAL reference is read from the text its OBJ references have already been replaced in. When one of its
// parts ('[', ']' and ')' after the marker) lies beyond the next OBJ reference, the numbers written there
// become part of it; such a text is not split but substituted and parsed at each evaluation, as before.

enum class PieceKind { Literal, Object, Scene };

struct Piece {
    PieceKind kind;
    std::string text;     // the literal text, or the reference's name (keyword)
    std::string property; // the reference's property (argument)
};

struct CompiledText {
    enum class Form { Constant, Pieces, Substituted } form = Form::Constant;
    double value = 0;          // Constant: the text has no reference, its value never changes
    std::vector<Piece> pieces; // Pieces
};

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

CompiledText Compile(std::string_view text) {
    CompiledText c;
    if (text.find(kObjMarker) == std::string_view::npos && text.find(kValMarker) == std::string_view::npos) {
        c.value = EvalArith(text);
        return c;
    }
    c.form = CompiledText::Form::Pieces;
    // The OBJ references, as the substitution finds them in the whole text.
    size_t from = 0;
    for (;;) {
        const size_t at = text.find(kObjMarker, from);
        const std::string_view literal =
            text.substr(from, at == std::string_view::npos ? std::string_view::npos : at - from);
        if (!SplitSceneReferences(literal, c.pieces)) {
            c.form = CompiledText::Form::Substituted;
            c.pieces.clear();
            return c;
        }
        if (at == std::string_view::npos)
            break;
        const Reference ref = CutReference(text.substr(at + kObjMarker.size()));
        c.pieces.push_back(Piece{PieceKind::Object, std::string(ref.name), std::string(ref.property)});
        from = at + kObjMarker.size() + ref.length;
    }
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
    CompiledText compiled;
};

const CompiledText& CompiledFor(std::string_view text) {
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
            AppendObjectValue(out, scene, objList, std::string(ref.name), ref.property);
        });
    if (plain.find(kValMarker) != std::string::npos)
        plain = ReplaceReferences(plain, kValMarker, [&](std::string& out, const Reference& ref) {
            AppendSceneValue(out, scene, ref.name, ref.property);
        });
    return EvalArith(plain);
}

double EvalView(std::string_view text, SceneIG* scene, const std::vector<int>* objList) {
    const CompiledText& c = CompiledFor(text);
    switch (c.form) {
    case CompiledText::Form::Constant:
        return c.value;
    case CompiledText::Form::Substituted:
        return EvalSubstituted(text, scene, objList);
    case CompiledText::Form::Pieces:
        break;
    }
    // The buffer keeps its storage from one evaluation to the next. Evaluations do not nest: filling it
    // calls nothing that evaluates.
    thread_local std::string plain;
    plain.clear();
    for (const Piece& p : c.pieces) {
        switch (p.kind) {
        case PieceKind::Literal:
            plain.append(p.text);
            break;
        case PieceKind::Object:
            AppendObjectValue(plain, scene, objList, p.text, p.property);
            break;
        case PieceKind::Scene:
            AppendSceneValue(plain, scene, p.text, p.property);
            break;
        }
    }
    return EvalArith(plain);
}

} // namespace

double EvalExp(const std::string& text, SceneIG* scene, const std::vector<int>* objList) {
    return EvalView(text, scene, objList);
}

bool ConstantExp(const std::string& text, double* value) {
    const CompiledText& c = CompiledFor(text);
    if (c.form != CompiledText::Form::Constant)
        return false;
    *value = c.value;
    return true;
}

double EvalExpSubstituted(const std::string& text, SceneIG* scene, const std::vector<int>* objList) {
    return EvalSubstituted(text, scene, objList);
}

std::string EvalTxt(const std::string& text, SceneIG* scene, const std::vector<int>* objList) {
    std::string out;
    size_t from = 0;
    for (;;) {
        const size_t at = text.find(kCalMarker, from);
        if (at == std::string::npos)
            break;
        out.append(text, from, at - from);
        const size_t begin = at + kCalMarker.size();
        const size_t close = text.find('"', begin);
        const size_t end = close == std::string::npos ? text.size() : close;
        if (close == std::string::npos)
            ReportFallback("unclosed-cal", [&] { return "\"" + text + "\": CAL\" without its closing quote"; });
        // The value is shown, not read again, so it keeps the general format of reals.
        AppendGeneral(out, EvalView(std::string_view(text).substr(begin, end - begin), scene, objList));
        from = close == std::string::npos ? text.size() : close + 1;
    }
    if (from == 0)
        return text;
    out.append(text, from, std::string::npos);
    return out;
}

std::vector<std::string_view> ObjectPropertyNames() {
    return {"x", "y", "direc", "sprite", "anim", "forceX", "forceY", "angle", "longueur"};
}

std::vector<std::string_view> SceneValueKeywords() {
    return {"random", "SourisX", "SourisY", "VueX", "VueY", "TempsFrame"};
}
