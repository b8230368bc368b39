// Parameter expressions: OBJ(name[property]) and VAL(keyword[argument]) references replaced by the numbers they
// stand for, written as decimal text, before the arithmetic is evaluated; and texts whose CAL"..." parts are
// replaced by their values.
#include "events/Access.h"

#include <charconv>
#include <climits>
#include <random>
#include <string_view>

#include "events/Chercher.h"
#include "expr/expression.h"
#include "platform/Numbers.h"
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

void AppendObjectValue(std::string& out, SceneIG* scene, const std::vector<int>* objList, const Reference& ref) {
    const std::string nom(ref.name);
    const int index = objList ? ChercherObjet(&scene->objects, nom, objList) : ChercherObjet(&scene->objects, nom);
    if (index < 0) {
        out.push_back('0');
        return;
    }
    const Object& o = scene->objects[static_cast<size_t>(index)];
    const std::string_view p = ref.property;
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
        out.push_back('0');
}

// An integer drawn uniformly from 0 to n, both included; 0 for a bound of 0 or below.
int DrawRandom(int n) {
    if (n <= 0)
        return 0;
    return static_cast<int>(DrawUpTo(static_cast<uint32_t>(n)));
}

void AppendSceneValue(std::string& out, SceneIG* scene, const Reference& ref) {
    const std::string_view k = ref.name;
    const DataScene& d = scene->data;
    if (k == "random")
        AppendInteger(out, DrawRandom(ReadInteger(ref.property)));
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
        out.push_back('0');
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

} // namespace

double EvalExp(const std::string& text, SceneIG* scene, const std::vector<int>* objList) {
    const bool hasObj = text.find(kObjMarker) != std::string::npos;
    const bool hasVal = text.find(kValMarker) != std::string::npos;
    if (!hasObj && !hasVal)
        return EvalArith(text);
    std::string plain = text;
    if (hasObj)
        plain = ReplaceReferences(plain, kObjMarker, [&](std::string& out, const Reference& ref) {
            AppendObjectValue(out, scene, objList, ref);
        });
    if (hasVal)
        plain = ReplaceReferences(plain, kValMarker,
                                  [&](std::string& out, const Reference& ref) { AppendSceneValue(out, scene, ref); });
    return EvalArith(plain);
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
        // The value is shown, not read again, so it keeps the general format of reals.
        AppendGeneral(out, EvalExp(text.substr(begin, end - begin), scene, objList));
        from = close == std::string::npos ? text.size() : close + 1;
    }
    if (from == 0)
        return text;
    out.append(text, from, std::string::npos);
    return out;
}
