// Variable conditions: an object variable or a scene variable compared with an expression, and whether an
// object variable or a scene variable of a name exists. A missing variable compares as 0.
#include "events/ConditionSupport.h"
#include "events/Conditions.h"

bool CondVarObjet(SceneIG* scene, std::vector<int>* selection, const CompiledCondition& call) {
    const std::string& variable = call.Text(1);
    const int slot = call.Slot(1);
    cond::ObjectCondition c(scene, selection, call);
    const cond::Operator op = cond::OperatorOf(call, 3);
    cond::LazyExpression expression(scene, call, 2, c.ExpressionList());
    const std::vector<int>& candidates = c.Candidates(0);
    // Every variable of the name is compared, each comparison filing the candidate once; the first and the last of
    // the name are known to bear it.
    auto compareAll = [&](int index, const ListVariable& vars, const ListVariable::Span& span) {
        bool found = false;
        for (int i = span.first; i >= 0 && i <= span.last && static_cast<size_t>(i) < vars.valeurs.size(); ++i) {
            if (i == span.first || i == span.last || vars.noms[static_cast<size_t>(i)] == variable) {
                found = true;
                c.Add(index, cond::CompareWith(op, vars.valeurs[static_cast<size_t>(i)], expression));
            }
        }
        if (!found) {
            if (ActiveFallbackWatcher() && !SceneEventsSet(scene, "ModVarObjet", 1, variable))
                ReportFallback(Mistake::UnsetVariable, [&] {
                    return "object variable \"" + variable + "\" is read but nothing sets it: it reads 0";
                });
            c.Add(index, cond::CompareWith(op, 0.0, expression));
        }
    };
    // The usual case, the name once in the list, compared by `passes` (the expression evaluated at its first use).
    auto each = [&](auto passes) {
        for (int index : candidates) {
            const ListVariable& vars = scene->objects[static_cast<size_t>(index)].variables;
            const ListVariable::Span span = vars.Find(slot, variable);
            if (span.first >= 0 && span.first == span.last && static_cast<size_t>(span.first) < vars.valeurs.size())
                c.Add(index, passes(vars.valeurs[static_cast<size_t>(span.first)], expression.Get()));
            else
                compareAll(index, vars, span);
        }
    };
    switch (expression.Fresh() ? cond::Operator::None : op) {
    case cond::Operator::Equal:
        each([](double v, double e) { return v == e; });
        break;
    case cond::Operator::Less:
        each([](double v, double e) { return v < e; });
        break;
    case cond::Operator::Greater:
        each([](double v, double e) { return v > e; });
        break;
    case cond::Operator::LessEqual:
        each([](double v, double e) { return v <= e; });
        break;
    case cond::Operator::GreaterEqual:
        each([](double v, double e) { return v >= e; });
        break;
    case cond::Operator::Different:
        each([](double v, double e) { return v != e; });
        break;
    case cond::Operator::None:
        // An unknown operator, or an expression evaluated anew at each use.
        for (int index : candidates) {
            const ListVariable& vars = scene->objects[static_cast<size_t>(index)].variables;
            compareAll(index, vars, vars.Find(slot, variable));
        }
        break;
    }
    return c.Finish();
}

bool CondVarScene(SceneIG* scene, std::vector<int>* selection, const CompiledCondition& call) {
    const std::string& nom = call.Text(0);
    const cond::Operator op = cond::OperatorOf(call, 2);
    cond::LazyExpression expression(scene, call, 1, call.loc ? selection : nullptr);
    bool somePassed = false;
    bool someFailed = false;
    bool found = false;
    const ListVariable& vars = scene->variables;
    const VariableSpan span = NamedSceneVariables(scene, call.Slot(0));
    // Every variable of the name is compared; none stands outside the span.
    for (size_t i = span.first < 0 ? vars.noms.size() : static_cast<size_t>(span.first);
         i <= static_cast<size_t>(span.last) && i < vars.noms.size() && i < vars.valeurs.size(); ++i) {
        if (vars.noms[i] == nom) {
            found = true;
            (cond::CompareWith(op, vars.valeurs[i], expression) ? somePassed : someFailed) = true;
        }
    }
    if (!found) {
        if (ActiveFallbackWatcher() && !SceneEventsSet(scene, "ModVarScene", 0, nom))
            ReportFallback(Mistake::UnsetVariable, [&] {
                return "scene variable \"" + nom + "\" is read but no ModVarScene of the scene sets it: it reads 0";
            });
        (cond::CompareWith(op, 0.0, expression) ? somePassed : someFailed) = true;
    }
    return call.negated ? someFailed : somePassed;
}

bool CondVarObjetDef(SceneIG* scene, std::vector<int>* selection, const CompiledCondition& call) {
    const std::string& variable = call.Text(1);
    const int slot = call.Slot(1);
    return cond::TestObjects(scene, selection, call, [&variable, slot](const Object& o) {
        return o.variables.Find(slot, variable).first >= 0;
    });
}

bool CondVarSceneDef(SceneIG* scene, std::vector<int>*, const CompiledCondition& call) {
    // Parameter 0 is not read: the editor keeps an unused slot before the variable name.
    const bool defined = NamedSceneVariables(scene, call.Slot(1)).first >= 0;
    return defined != call.negated;
}

namespace {
// The order of the kinds must match the parameter indexes read above: for VarObjet, object 0,
// variable 1, expression 2 and comparison 3.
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
