// Parameter expressions read in the live scene: what OBJ(name[property]) and VAL(keyword[argument]) references
// read (the expressions themselves are compiled and evaluated in expr/Parameter), through the slots the references
// were compiled to when they have them and by their names otherwise; and texts whose CAL"..." parts are replaced by
// their values.
#include "events/Access.h"

#include <string_view>

#include "base/Fallbacks.h"
#include "base/Numbers.h"
#include "base/Random.h"
#include "events/Chercher.h"
#include "events/EventProgram.h"
#include "events/SceneExpressions.h"
#include "expr/Parameter.h"
#include "scene/SceneIG.h"

namespace {

// The value of the last variable of that name, or nullptr.
const float* LastVariable(const ListVariable& list, std::string_view nom) {
    for (size_t i = list.noms.size(); i-- > 0;)
        if (list.noms[i] == nom)
            return i < list.valeurs.size() ? &list.valeurs[i] : nullptr;
    return nullptr;
}

// The same, through the name's slot when it has one.
const float* LastVariable(const ListVariable& list, const std::string& nom, int slot) {
    if (slot < 0)
        return LastVariable(list, nom);
    const int last = list.Find(slot, nom).last;
    return last >= 0 && static_cast<size_t>(last) < list.valeurs.size() ? &list.valeurs[static_cast<size_t>(last)]
                                                                        : nullptr;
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

// The object an OBJ reference reads: the first of the name in objList, else in the whole scene; through the name's
// slot when it has one.
int ReferencedObject(SceneIG* scene, const std::vector<int>* objList, const ExprReference& r) {
    if (r.object >= 0)
        return objList ? FirstBearing(scene, r.object, *objList) : FirstNamedObject(scene, r.object);
    return objList ? ChercherObjet(&scene->objects, r.name, objList) : ChercherObjet(scene, r.name);
}

ReferenceValue ObjectValue(SceneIG* scene, const std::vector<int>* objList, const ExprReference& r) {
    const int index = ReferencedObject(scene, objList, r);
    if (index < 0) {
        if (ActiveFallbackWatcher() && ChercherObjet(&scene->objectDefinitions, r.name) < 0)
            ReportFallback(NamedBy(r.name, Mistake::UnknownObject),
                           [&] { return "OBJ(" + r.name + "[...]): the scene defines no such object: it reads 0"; });
        else if (ActiveFallbackWatcher() && objList && ChercherObjet(scene, r.name) >= 0)
            ReportFallback(Mistake::LocUnselectedReference, [&] {
                return "OBJ(" + r.name + "[...]) in a local parameter: the event has selected no " + r.name +
                       " yet: it reads 0";
            });
        return ReferenceValue();
    }
    const Object& o = scene->objects[static_cast<size_t>(index)];
    switch (ReadsOf(r)) {
    case Reads::X:
        return ReferenceValue::Real(o.x);
    case Reads::Y:
        return ReferenceValue::Real(o.y);
    case Reads::Direc:
        return ReferenceValue::Whole(o.direc);
    case Reads::Sprite:
        return ReferenceValue::Whole(o.sprite);
    case Reads::Anim:
        return ReferenceValue::Whole(o.anim);
    case Reads::ForceX:
        return ReferenceValue::Real(o.TotalForceX());
    case Reads::ForceY:
        return ReferenceValue::Real(o.TotalForceY());
    case Reads::Angle:
        return ReferenceValue::Real(o.TotalForceAngle());
    case Reads::Longueur:
        return ReferenceValue::Real(o.TotalForceLongueur());
    default:
        break;
    }
    if (const float* v = LastVariable(o.variables, r.property, r.variable))
        return ReferenceValue::Real(*v);
    return MissingVariable(scene, "ModVarObjet", 1, r.property);
}

// An integer drawn uniformly from 0 to n, both included; 0 for a bound of 0 or below.
int DrawRandom(int n) {
    if (n <= 0)
        return 0;
    return static_cast<int>(DrawUpTo(static_cast<uint32_t>(n)));
}

ReferenceValue SceneValue(SceneIG* scene, const ExprReference& r) {
    const DataScene& d = scene->data;
    switch (ReadsOf(r)) {
    case Reads::Random:
        return ReferenceValue::Whole(DrawRandom(ReadLeadingInteger(r.property)));
    case Reads::SourisX:
        return ReferenceValue::Whole(static_cast<long long>(d.sourisX) + d.vueX);
    case Reads::SourisY:
        return ReferenceValue::Whole(static_cast<long long>(d.sourisY) + d.vueY);
    case Reads::VueX:
        return ReferenceValue::Whole(d.vueX);
    case Reads::VueY:
        return ReferenceValue::Whole(d.vueY);
    case Reads::TempsFrame:
        return ReferenceValue::Real(d.tempsFrame);
    default:
        break;
    }
    if (r.variable >= 0) {
        const int last = NamedSceneVariables(scene, r.variable).last;
        if (last >= 0 && static_cast<size_t>(last) < scene->variables.valeurs.size())
            return ReferenceValue::Real(scene->variables.valeurs[static_cast<size_t>(last)]);
    } else if (const float* v = LastVariable(scene->variables, r.name)) {
        return ReferenceValue::Real(*v);
    }
    return MissingVariable(scene, "ModVarScene", 0, r.name);
}

// The references of an expression read in the scene: objects in the selection list when there is one.
class SceneReader final : public ReferenceReader {
public:
    SceneReader(SceneIG* scene, const std::vector<int>* objList) : scene_(scene), objList_(objList) {}
    ReferenceValue Read(const ExprReference& r) override {
        if (r.kind == ExprReference::Kind::Object)
            return ObjectValue(scene_, objList_, r);
        return SceneValue(scene_, r);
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
    return EvalTxt(*CompileText(text), scene, objList);
}

std::string EvalTxt(const CompiledText& text, SceneIG* scene, const std::vector<int>* objList) {
    SceneReader reader(scene, objList);
    return EvalText(text, reader);
}
