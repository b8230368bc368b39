// Variable actions: "ModVarScene" and "ModVarObjet" change a scene or object variable by an operator,
// creating it at 0 the first time.
#include "actions/ActionCall.h"
#include "actions/Actions.h"
#include "events/Vocabulary.h"
#include "base/Fallbacks.h"
#include "scene/SceneIG.h"

namespace {
// The index of the variable of that name (`found`: the first of the name, or -1), appended with the value 0 when
// there is none yet.
size_t FindOrCreate(ListVariable& variables, const std::string& name, int found) {
    // A damaged list with fewer values than names gets the missing values as 0, so both stay index-parallel.
    if (variables.valeurs.size() < variables.noms.size())
        variables.valeurs.resize(variables.noms.size(), 0.f);
    if (found >= 0)
        return static_cast<size_t>(found);
    variables.noms.push_back(name);
    variables.valeurs.resize(variables.noms.size(), 0.f);
    return variables.noms.size() - 1;
}

// Applies "=", "+", "-", "*" or "/" with the value v; callers evaluate the text only for one of these, and
// any other operator leaves the variable as it is. Floating point throughout: a division by zero gives an
// infinity or a NaN, and nothing is reported.
void ApplyOperator(float& variable, Assignment op, double v) {
    const double o = variable;
    double result = v;
    if (op == Assignment::Add)
        result = v + o;
    else if (op == Assignment::Subtract)
        result = o - v;
    else if (op == Assignment::Multiply)
        result = v * o;
    else if (op == Assignment::Divide)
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

void ActModVarScene(SceneIG* scene, std::vector<int>* selection, const CompiledAction& compiled) {
    const ActionCall call(scene, selection, compiled);
    const std::string& name = call.Text(0);
    const int found = NamedSceneVariables(scene, compiled.Slot(0)).first;
    const size_t i = FindOrCreate(scene->variables, name, found);
    const Assignment op = call.Operator(2);
    if (op != Assignment::None)
        ApplyOperator(scene->variables.valeurs[i], op, call.EvalParam(1));
}

void ActModVarObjet(SceneIG* scene, std::vector<int>* selection, const CompiledAction& compiled) {
    const ActionCall call(scene, selection, compiled);
    const Assignment op = call.Operator(3);
    const std::string& name = call.Text(1);
    // A text without references has the same value for every object: it is read once.
    double constant = 0;
    const bool isConstant = call.ConstantParam(2, &constant);
    const int slot = compiled.Slot(1);
    const std::vector<int>& designated = call.Designated();
    if (isConstant && op == Assignment::Set) {
        // The same value for each: set as ApplyOperator sets it.
        const float value = ToFloatField(constant);
        for (int index : designated) {
            ListVariable& variables = scene->objects[static_cast<size_t>(index)].variables;
            const int found = variables.Find(slot, name).first;
            // Found in a sound list, FindOrCreate would give `found` itself.
            if (found >= 0 && variables.valeurs.size() >= variables.noms.size())
                variables.valeurs[static_cast<size_t>(found)] = value;
            else
                variables.valeurs[FindOrCreate(variables, name, found)] = value;
        }
        return;
    }
    for (int index : designated) {
        ListVariable& variables = scene->objects[static_cast<size_t>(index)].variables;
        const size_t i = FindOrCreate(variables, name, variables.Find(slot, name).first);
        // Evaluated anew for each object.
        if (op != Assignment::None)
            ApplyOperator(variables.valeurs[i], op, isConstant ? constant : call.EvalParam(2));
    }
}

ActionTable VariablesActionTable() {
    return MakeActionTable(kVariablesActions);
}
