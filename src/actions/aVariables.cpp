// Variable actions: "ModVarScene" and "ModVarObjet" change a scene or object variable by an operator,
// creating it at 0 the first time.
#include "actions/ActionCall.h"
#include "actions/Actions.h"
#include "scene/SceneIG.h"

namespace {
// The index of the variable of that name, appended with the value 0 when there is none yet.
size_t FindOrCreate(ListVariable& variables, const std::string& name) {
    // A damaged list with fewer values than names gets the missing values as 0, so both stay index-parallel.
    if (variables.valeurs.size() < variables.noms.size())
        variables.valeurs.resize(variables.noms.size(), 0.f);
    const int found = variables.ChercherVariable(name);
    if (found >= 0)
        return static_cast<size_t>(found);
    variables.noms.push_back(name);
    variables.valeurs.resize(variables.noms.size(), 0.f);
    return variables.noms.size() - 1;
}

// Applies "=", "+", "-", "*" or "/" with the value the text evaluates to (evaluated only for one of these);
// any other operator leaves the variable as it is. Floating point throughout: a division by zero gives an
// infinity or a NaN, and nothing is reported.
void ApplyOperator(float& variable, const std::string& op, const ActionCall& call, const std::string& value) {
    const bool known = op == "=" || op == "+" || op == "-" || op == "*" || op == "/";
    if (!known)
        return;
    const double v = call.Eval(value);
    const double o = variable;
    double result = v;
    if (op == "+")
        result = v + o;
    else if (op == "-")
        result = o - v;
    else if (op == "*")
        result = v * o;
    else if (op == "/")
        result = o / v;
    variable = ToFloatField(result);
}

const ActionEntry kVariablesActions[] = {
    {"ModVarScene",
     CallUsual<ActModVarScene>,
     {pk::SceneVariable, pk::Expression, pk::Assign},
     "change the scene variable: = + - * / the value"},
    {"ModVarObjet",
     CallUsual<ActModVarObjet>,
     {pk::Object, pk::ObjectVariable, pk::Expression, pk::Assign},
     "change the object's variable: = + - * / the value"},
};
} // namespace

void ActModVarScene(SceneIG* scene, std::vector<int>* selection, int eventIndex, int actionIndex) {
    const ActionCall call(scene, selection, eventIndex, actionIndex);
    if (!call.Has(3))
        return;
    const size_t i = FindOrCreate(scene->variables, *call.Param(0));
    ApplyOperator(scene->variables.valeurs[i], *call.Param(2), call, *call.Param(1));
}

void ActModVarObjet(SceneIG* scene, std::vector<int>* selection, int eventIndex, int actionIndex) {
    const ActionCall call(scene, selection, eventIndex, actionIndex);
    if (!call.Has(4))
        return;
    for (int index : call.Designated()) {
        ListVariable& variables = scene->objects[static_cast<size_t>(index)].variables;
        const size_t i = FindOrCreate(variables, *call.Param(1));
        // Evaluated anew for each object.
        ApplyOperator(variables.valeurs[i], *call.Param(3), call, *call.Param(2));
    }
}

ActionTable VariablesActionTable() {
    return MakeActionTable(kVariablesActions);
}
