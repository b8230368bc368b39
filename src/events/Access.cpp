// Parameter expressions read in the live scene: what OBJ(name[property]) and VAL(keyword[argument]) references
// read (the expressions themselves are compiled and evaluated in expr/Parameter), and texts whose CAL"..." parts
// are replaced by their values.
#include "events/Access.h"

#include <climits>
#include <string_view>

#include "base/Fallbacks.h"
#include "base/Numbers.h"
#include "base/Random.h"
#include "events/Chercher.h"
#include "expr/Parameter.h"
#include "scene/SceneIG.h"

namespace {

constexpr std::string_view kCalMarker = "CAL\"";

// A real in the general format with six significant digits ("2.5", "100", "123.457", "1e+06").
void AppendGeneral(std::string& out, double value) {
    char buffer[64];
    out.append(buffer, FormatGeneral6(buffer, buffer + sizeof buffer, value));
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

// A name cut from a reference without its brackets holds the reference's ')'.
Mistake NamedBy(std::string_view nom, Mistake otherwise) {
    return nom.find(')') != std::string_view::npos ? Mistake::MissingBrackets : otherwise;
}

// A variable the reference names is missing: it reads 0, reported when the scene's events never set it.
ReferenceValue MissingVariable(const SceneIG* scene, std::string_view action, int k, std::string_view nom) {
    if (ActiveFallbackWatcher() && !SceneEventsSet(scene, action, k, std::string(nom)))
        ReportFallback(NamedBy(nom, Mistake::UnsetVariable), [&] {
            return std::string(k ? "object" : "scene") + " variable \"" + std::string(nom) +
                   "\" is read but nothing in the scene sets it: it reads 0";
        });
    return ReferenceValue();
}

ReferenceValue ObjectValue(SceneIG* scene, const std::vector<int>* objList, const std::string& nom,
                           std::string_view p) {
    const int index = objList ? ChercherObjet(&scene->objects, nom, objList) : ChercherObjet(scene, nom);
    if (index < 0) {
        if (ActiveFallbackWatcher() && ChercherObjet(&scene->objectDefinitions, nom) < 0)
            ReportFallback(NamedBy(nom, Mistake::UnknownObject),
                           [&] { return "OBJ(" + nom + "[...]): the scene defines no such object: it reads 0"; });
        else if (ActiveFallbackWatcher() && objList && ChercherObjet(scene, nom) >= 0)
            ReportFallback(Mistake::LocUnselectedReference, [&] {
                return "OBJ(" + nom + "[...]) in a local parameter: the event has selected no " + nom +
                       " yet: it reads 0";
            });
        return ReferenceValue();
    }
    const Object& o = scene->objects[static_cast<size_t>(index)];
    if (p == "x")
        return ReferenceValue::Real(o.x);
    if (p == "y")
        return ReferenceValue::Real(o.y);
    if (p == "direc")
        return ReferenceValue::Whole(o.direc);
    if (p == "sprite")
        return ReferenceValue::Whole(o.sprite);
    if (p == "anim")
        return ReferenceValue::Whole(o.anim);
    if (p == "forceX")
        return ReferenceValue::Real(o.TotalForceX());
    if (p == "forceY")
        return ReferenceValue::Real(o.TotalForceY());
    if (p == "angle")
        return ReferenceValue::Real(o.TotalForceAngle());
    if (p == "longueur")
        return ReferenceValue::Real(o.TotalForceLongueur());
    if (const float* v = LastVariable(o.variables, p))
        return ReferenceValue::Real(*v);
    return MissingVariable(scene, "ModVarObjet", 1, p);
}

// An integer drawn uniformly from 0 to n, both included; 0 for a bound of 0 or below.
int DrawRandom(int n) {
    if (n <= 0)
        return 0;
    return static_cast<int>(DrawUpTo(static_cast<uint32_t>(n)));
}

ReferenceValue SceneValue(SceneIG* scene, std::string_view k, std::string_view argument) {
    const DataScene& d = scene->data;
    if (k == "random")
        return ReferenceValue::Whole(DrawRandom(ReadInteger(argument)));
    if (k == "SourisX")
        return ReferenceValue::Whole(static_cast<long long>(d.sourisX) + d.vueX);
    if (k == "SourisY")
        return ReferenceValue::Whole(static_cast<long long>(d.sourisY) + d.vueY);
    if (k == "VueX")
        return ReferenceValue::Whole(d.vueX);
    if (k == "VueY")
        return ReferenceValue::Whole(d.vueY);
    if (k == "TempsFrame")
        return ReferenceValue::Real(d.tempsFrame);
    if (const float* v = LastVariable(scene->variables, k))
        return ReferenceValue::Real(*v);
    return MissingVariable(scene, "ModVarScene", 0, k);
}

// The references of an expression read in the scene: objects in the selection list when there is one.
class SceneReader final : public ReferenceReader {
public:
    SceneReader(SceneIG* scene, const std::vector<int>* objList) : scene_(scene), objList_(objList) {}
    ReferenceValue Read(const ExprReference& r) override {
        if (r.kind == ExprReference::Kind::Object)
            return ObjectValue(scene_, objList_, r.name, r.property);
        return SceneValue(scene_, r.name, r.property);
    }

private:
    SceneIG* scene_;
    const std::vector<int>* objList_;
};

} // namespace

double EvalExp(const std::string& text, SceneIG* scene, const std::vector<int>* objList) {
    SceneReader reader(scene, objList);
    return EvalParameter(text, reader);
}

double EvalExp(const CompiledExpression& expression, SceneIG* scene, const std::vector<int>* objList) {
    SceneReader reader(scene, objList);
    return EvalParameter(expression, reader);
}

bool ConstantExp(const std::string& text, double* value) {
    return ParameterConstant(text, value);
}

bool ConstantExp(const CompiledExpression& c, double* value) {
    return ParameterConstant(c, value);
}

double EvalExpSubstituted(const std::string& text, SceneIG* scene, const std::vector<int>* objList) {
    SceneReader reader(scene, objList);
    return EvalWrittenOut(text, reader);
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
            ReportFallback(Mistake::UnclosedCal, [&] { return "\"" + text + "\": CAL\" without its closing quote"; });
        // The value is shown, not read again, so it keeps the general format of reals.
        SceneReader reader(scene, objList);
        AppendGeneral(out, EvalParameter(std::string_view(text).substr(begin, end - begin), reader));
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
