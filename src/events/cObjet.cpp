// Object count condition: how many objects of a name there are (members of the selection when local, a
// repeated index counted each time) compared with an expression.
#include "events/ConditionSupport.h"
#include "events/Conditions.h"

bool CondNbObjet(SceneIG* scene, std::vector<int>* selection, const CompiledCondition& call) {
    cond::ObjectCondition c(scene, selection, call);
    const cond::Operator op = cond::OperatorOf(call, 2);
    cond::LazyExpression expression(scene, call, 1, c.ExpressionList());
    const std::vector<int>& candidates = c.Candidates(0);
    const bool passed = cond::CompareWith(op, static_cast<double>(candidates.size()), expression);
    // A failed count leaves the selection as it was, unless negated.
    if (!passed && !c.Negated())
        return false;
    // Otherwise every candidate joins both lists, and the count's result (negated or not) is the value.
    std::vector<int>& kept = c.Kept();
    kept.insert(kept.end(), candidates.begin(), candidates.end());
    c.Finish();
    return passed != c.Negated();
}

namespace {
const ConditionEntry kObjetConditions[] = {
    {"NbObjet",
     &cond::Call<CondNbObjet>,
     {pk::Object, pk::Expression, pk::Compare},
     "the number of objects of that name compares"},
};
} // namespace

ConditionTable ObjetConditionTable() {
    return {kObjetConditions, std::size(kObjetConditions)};
}
