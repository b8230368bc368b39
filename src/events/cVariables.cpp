// Variable conditions: an object variable or a scene variable compared with an expression, and whether an
// object variable or a scene variable of a name exists. A missing variable compares as 0.
#include "events/ConditionSupport.h"
#include "events/Conditions.h"

bool CondVarObjet(SceneIG* scene, std::vector<int>* selection, int eventIndex, int conditionIndex) {
    const std::string* nom = ConditionParam(scene, eventIndex, conditionIndex, 0);
    const std::string* variable = ConditionParam(scene, eventIndex, conditionIndex, 1);
    if (!nom || !variable)
        return false;
    cond::ObjectCondition c(scene, selection, eventIndex, conditionIndex);
    const cond::Operator op = cond::ParseOperator(scene, eventIndex, conditionIndex, 3);
    cond::LazyExpression expression(scene, eventIndex, conditionIndex, 2, c.ExpressionList());
    const std::vector<int>& candidates = c.Candidates(0, *nom);
    for (int index : candidates) {
        // Every variable of the name is compared, each comparison filing the candidate once.
        const ListVariable& vars = scene->objects[static_cast<size_t>(index)].variables;
        bool found = false;
        for (size_t i = 0; i < vars.noms.size() && i < vars.valeurs.size(); ++i) {
            if (vars.noms[i] == *variable) {
                found = true;
                c.Add(index, cond::CompareWith(op, vars.valeurs[i], expression));
            }
        }
        if (!found) {
            if (ActiveFallbackWatcher() && !SceneEventsSet(scene, "ModVarObjet", 1, *variable))
                ReportFallback(Mistake::UnsetVariable, [&] {
                    return "object variable \"" + *variable + "\" is read but nothing sets it: it reads 0";
                });
            c.Add(index, cond::CompareWith(op, 0.0, expression));
        }
    }
    return c.Finish();
}

bool CondVarScene(SceneIG* scene, std::vector<int>* selection, int eventIndex, int conditionIndex) {
    const std::string* nom = ConditionParam(scene, eventIndex, conditionIndex, 0);
    if (!nom)
        return false;
    const cond::Operator op = cond::ParseOperator(scene, eventIndex, conditionIndex, 2);
    cond::LazyExpression expression(scene, eventIndex, conditionIndex, 1,
                                    ConditionLoc(scene, eventIndex, conditionIndex) ? selection : nullptr);
    bool somePassed = false;
    bool someFailed = false;
    bool found = false;
    const ListVariable& vars = scene->variables;
    const VariableSpan span =
        NamedSceneVariables(scene, CompiledConditionParam(scene, eventIndex, conditionIndex, 0), *nom);
    // Every variable of the name is compared; none stands outside the span.
    for (size_t i = span.first < 0 ? vars.noms.size() : static_cast<size_t>(span.first);
         i <= static_cast<size_t>(span.last) && i < vars.noms.size() && i < vars.valeurs.size(); ++i) {
        if (vars.noms[i] == *nom) {
            found = true;
            (cond::CompareWith(op, vars.valeurs[i], expression) ? somePassed : someFailed) = true;
        }
    }
    if (!found) {
        if (ActiveFallbackWatcher() && !SceneEventsSet(scene, "ModVarScene", 0, *nom))
            ReportFallback(Mistake::UnsetVariable, [&] {
                return "scene variable \"" + *nom + "\" is read but no ModVarScene of the scene sets it: it reads 0";
            });
        (cond::CompareWith(op, 0.0, expression) ? somePassed : someFailed) = true;
    }
    return ConditionContraire(scene, eventIndex, conditionIndex) ? someFailed : somePassed;
}

bool CondVarObjetDef(SceneIG* scene, std::vector<int>* selection, int eventIndex, int conditionIndex) {
    const std::string* variable = ConditionParam(scene, eventIndex, conditionIndex, 1);
    if (!variable)
        return false;
    return cond::TestObjects(scene, selection, eventIndex, conditionIndex,
                             [variable](const Object& o) { return o.variables.ChercherVariable(*variable) != -1; });
}

bool CondVarSceneDef(SceneIG* scene, std::vector<int>*, int eventIndex, int conditionIndex) {
    // Parameter 0 is not read: the editor keeps an unused slot before the variable name.
    const std::string* variable = ConditionParam(scene, eventIndex, conditionIndex, 1);
    const bool defined =
        variable &&
        NamedSceneVariables(scene, CompiledConditionParam(scene, eventIndex, conditionIndex, 1), *variable).first >= 0;
    return defined != ConditionContraire(scene, eventIndex, conditionIndex);
}

namespace {
const ConditionEntry kVariablesConditions[] = {
    {"VarObjet",
     &cond::Call<CondVarObjet>,
     {pk::Object, pk::ObjectVariable, pk::Expression, pk::Compare},
     "the object's variable compares (0 when it has none)"},
    {"VarScene",
     &cond::Call<CondVarScene>,
     {pk::SceneVariable, pk::Expression, pk::Compare},
     "the scene variable compares (0 when there is none)"},
    {"VarObjetDef", &cond::Call<CondVarObjetDef>, {pk::Object, pk::ObjectVariable}, "the object has that variable"},
    {"VarSceneDef", &cond::Call<CondVarSceneDef>, {pk::Unused, pk::SceneVariable}, "the scene has that variable"},
};
} // namespace

ConditionTable VariablesConditionTable() {
    return {kVariablesConditions, std::size(kVariablesConditions)};
}
