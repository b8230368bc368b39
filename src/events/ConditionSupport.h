// What the condition families share: the six comparison operators, expressions evaluated at most once per
// condition when their value cannot change, the object convention (candidates, kept list, negation), the
// adapters that put condition functions into name tables, and each family's table.
#pragma once

#include <string>
#include <vector>

#include "events/Access.h"
#include "events/Chercher.h"
#include "events/EventProgram.h"
#include "events/EventTables.h"
#include "events/Params.h"
#include "events/Vocabulary.h"
#include "expr/Diagnose.h"
#include "expr/expression.h"
#include "base/Fallbacks.h"
#include "scene/SceneIG.h"

namespace cond {

using Operator = Comparison;

// The operator of parameter k of condition ci of event ev, as compiled (read from its text when the scene's events
// are not compiled); None for a missing or unknown text (every test then fails).
inline Operator ParseOperator(const SceneIG* scene, int ev, int ci, int k) {
    const CompiledParam* compiled = CompiledConditionParam(scene, ev, ci, k);
    const std::string* text = ConditionParam(scene, ev, ci, k);
    const Operator op = compiled ? static_cast<Operator>(compiled->value)
                        : text   ? ParseComparison(*text)
                                 : Operator::None;
    if (op == Operator::None && text)
        ReportFallback(Mistake::BadComparison, [&] { return "\"" + *text + "\" is no comparison: every test fails"; });
    return op;
}

// The value stands on the left. A NaN on either side fails every test except "!=", as IEEE comparisons do.
inline bool Compare(Operator op, double value, double expression) {
    switch (op) {
    case Operator::Equal:
        return value == expression;
    case Operator::Less:
        return value < expression;
    case Operator::Greater:
        return value > expression;
    case Operator::LessEqual:
        return value <= expression;
    case Operator::GreaterEqual:
        return value >= expression;
    case Operator::Different:
        return value != expression;
    case Operator::None:
        break;
    }
    return false;
}

// An expression parameter (k) of one condition call (ci of event ev), evaluated through the expression compiled
// with the scene's events, else from its text. Conditions change nothing while they test their candidates, so the
// expression's value is the same for every candidate; it is computed at the first use and kept, unless the text
// draws random numbers, which are drawn anew at every use.
class LazyExpression {
public:
    LazyExpression(SceneIG* scene, int ev, int ci, int k, const std::vector<int>* objList)
        : text_(ConditionParam(scene, ev, ci, k)), scene_(scene), objList_(objList),
          fresh_(text_ && text_->find("random") != std::string::npos) {
        const CompiledParam* compiled = CompiledConditionParam(scene, ev, ci, k);
        if (compiled && compiled->expressions.size() == 1)
            compiled_ = compiled->expressions[0].get();
    }

    // Called for every candidate object: the kept value is the fast path (a text drawing random numbers is
    // never kept).
    double Get() {
        if (known_)
            return value_;
        return Compute();
    }

private:
    double Compute() {
        if (fresh_)
            return Evaluate();
        value_ = text_ ? Evaluate() : 0.0;
        known_ = true;
        return value_;
    }

    double Evaluate() const {
        return Checked(compiled_ ? EvalExp(*compiled_, scene_, objList_) : EvalExp(*text_, scene_, objList_));
    }

    double Checked(double value) const {
        if (value == kErrorValue && ActiveFallbackWatcher())
            ReportErrorValue(*text_);
        return value;
    }

    const std::string* text_;
    const CompiledExpression* compiled_ = nullptr;
    SceneIG* scene_;
    const std::vector<int>* objList_;
    bool fresh_;
    bool known_ = false;
    double value_ = 0;
};

// Expression parameter k (present) of condition ci of event ev, evaluated once: through the expression compiled
// with the scene's events, else from its text.
inline double EvalConditionParam(SceneIG* scene, int ev, int ci, int k, const std::vector<int>* objList) {
    const CompiledParam* compiled = CompiledConditionParam(scene, ev, ci, k);
    if (compiled && compiled->expressions.size() == 1)
        return EvalExp(*compiled->expressions[0], scene, objList);
    return EvalExp(*ConditionParam(scene, ev, ci, k), scene, objList);
}

// The comparison step: an unknown operator fails without evaluating the expression.
inline bool CompareWith(Operator op, double value, LazyExpression& expression) {
    if (op == Operator::None)
        return false;
    return Compare(op, value, expression.Get());
}

// The object convention. The candidates are the objects bearing the name (members of the selection when the
// condition is local, every object of the scene otherwise); each test result goes to the pass or the fail
// list, and the selection becomes the fail list when the condition is negated, the pass list otherwise. Only
// the list that will become the selection is built: the other one is never seen.
class ObjectCondition {
public:
    ObjectCondition(SceneIG* scene, std::vector<int>* selection, int eventIndex, int conditionIndex)
        : scene_(scene), selection_(selection), eventIndex_(eventIndex), conditionIndex_(conditionIndex),
          loc_(ConditionLoc(scene, eventIndex, conditionIndex)),
          negated_(ConditionContraire(scene, eventIndex, conditionIndex)) {
        // The lists start from the storage earlier conditions left behind, so a frame allocates nothing once
        // the lists have grown to the scene's size.
        kept_.swap(SpareKept());
        kept_.clear();
        candidates_.swap(SpareCandidates());
        candidates_.clear();
    }
    ~ObjectCondition() {
        kept_.clear();
        SpareKept().swap(kept_);
        candidates_.clear();
        SpareCandidates().swap(candidates_);
    }
    ObjectCondition(const ObjectCondition&) = delete;
    ObjectCondition& operator=(const ObjectCondition&) = delete;

    bool Local() const { return loc_; }
    bool Negated() const { return negated_; }
    // The object list of the condition's expressions: the selection when local, none otherwise.
    const std::vector<int>* ExpressionList() const { return loc_ ? selection_ : nullptr; }

    // Candidates for the name `nom` of parameter k, with the kept list started as the convention starts the pass
    // or the fail list. The list returned stays valid while the condition runs (conditions add and remove no
    // objects).
    const std::vector<int>& Candidates(int k, const std::string& nom) {
        if (ActiveFallbackWatcher())
            ReportUndefinedObject(scene_, nom);
        const std::vector<Object>& objects = scene_->objects;
        if (loc_) {
            // Index lists come from the event engine, which keeps them consistent with the object list; an
            // element outside it is a broken invariant, reported as an out-of-range error by at().
            for (int index : *selection_)
                (objects.at(static_cast<size_t>(index)).nom == nom ? candidates_ : kept_).push_back(index);
            return candidates_;
        }
        if (negated_) {
            for (size_t i = 0; i < objects.size(); ++i)
                (objects[i].nom == nom ? candidates_ : kept_).push_back(static_cast<int>(i));
            return candidates_;
        }
        kept_ = *selection_;
        return NamedObjects(scene_, CompiledConditionParam(scene_, eventIndex_, conditionIndex_, k), nom);
    }

    // Files one test result of a candidate.
    void Add(int index, bool passed) {
        if (passed != negated_) {
            kept_.push_back(index);
            any_ = true;
        }
    }

    // The kept list becomes the selection; true when some result went into it.
    bool Finish() {
        selection_->swap(kept_);
        return any_;
    }

    SceneIG* Scene() const { return scene_; }
    std::vector<int>& Kept() { return kept_; }
    void Mark() { any_ = true; }

private:
    static std::vector<int>& SpareKept() {
        thread_local std::vector<int> spare;
        return spare;
    }
    static std::vector<int>& SpareCandidates() {
        thread_local std::vector<int> spare;
        return spare;
    }

    SceneIG* scene_;
    std::vector<int>* selection_;
    int eventIndex_;
    int conditionIndex_;
    bool loc_;
    bool negated_;
    std::vector<int> kept_;
    std::vector<int> candidates_;
    bool any_ = false;
};

// An object comparison (parameters: 0 object name, 1 expression, 2 operator) of the value `value(object)`.
template <typename Value>
bool CompareObjects(SceneIG* scene, std::vector<int>* selection, int ev, int ci, Value value) {
    const std::string* nom = ConditionParam(scene, ev, ci, 0);
    if (!nom)
        return false;
    ObjectCondition c(scene, selection, ev, ci);
    const Operator op = ParseOperator(scene, ev, ci, 2);
    LazyExpression expression(scene, ev, ci, 1, c.ExpressionList());
    const std::vector<int>& candidates = c.Candidates(0, *nom);
    for (int index : candidates)
        c.Add(index, CompareWith(op, value(scene->objects[static_cast<size_t>(index)]), expression));
    return c.Finish();
}

// An object test without a comparison (parameter 0 object name).
template <typename Test> bool TestObjects(SceneIG* scene, std::vector<int>* selection, int ev, int ci, Test test) {
    const std::string* nom = ConditionParam(scene, ev, ci, 0);
    if (!nom)
        return false;
    ObjectCondition c(scene, selection, ev, ci);
    const std::vector<int>& candidates = c.Candidates(0, *nom);
    for (int index : candidates)
        c.Add(index, test(scene->objects[static_cast<size_t>(index)]));
    return c.Finish();
}

// A scene value compared once (parameters: 0 expression, 1 operator); negated by the flag; selection unchanged.
inline bool CompareSceneValue(SceneIG* scene, const std::vector<int>* selection, int ev, int ci, double value) {
    const Operator op = ParseOperator(scene, ev, ci, 1);
    LazyExpression expression(scene, ev, ci, 0, ConditionLoc(scene, ev, ci) ? selection : nullptr);
    return CompareWith(op, value, expression) != ConditionContraire(scene, ev, ci);
}

// Table adapters: the usual four arguments taken from the calling context.
template <bool (*F)(SceneIG*, std::vector<int>*, int, int)>
bool Call(const EventContext& ctx, std::vector<int>* selection, int eventIndex, int conditionIndex) {
    return F(ctx.scene, selection, eventIndex, conditionIndex);
}

} // namespace cond

// Each family's name table.
ConditionTable PosConditionTable();
ConditionTable VariablesConditionTable();
ConditionTable ADSConditionTable();
ConditionTable CameraConditionTable();
ConditionTable SourisConditionTable();
ConditionTable ObjetConditionTable();
ConditionTable PlansConditionTable();
ConditionTable VisibiliteConditionTable();
ConditionTable ClavierConditionTable();
ConditionTable CollisionsConditionTable();
ConditionTable TimeConditionTable();
ConditionTable GeneralConditionTable();
