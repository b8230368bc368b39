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

// The operator of parameter k, as compiled; None for an unknown text (every test then fails), reported.
inline Operator OperatorOf(const CompiledCall& call, int k) {
    const Operator op = call.Compare(k);
    if (op == Operator::None)
        ReportFallback(Mistake::BadComparison, [&] { return "\"" + call.Text(k) + "\" is no comparison: every test fails"; });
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

// The value of expression parameter k of a call, evaluated once.
inline double EvalParam(SceneIG* scene, const CompiledCall& call, int k, const std::vector<int>* objList) {
    return EvalExp(call.Expression(k), scene, objList);
}

// An expression parameter (k) of one condition call. Conditions change nothing while they test their candidates,
// so the expression's value is the same for every candidate; it is computed at the first use and kept, unless the
// text draws random numbers, which are drawn anew at every use.
class LazyExpression {
public:
    LazyExpression(SceneIG* scene, const CompiledCall& call, int k, const std::vector<int>* objList)
        : call_(call), k_(k), scene_(scene), objList_(objList), fresh_(call.Draws(k)) {}

    // Whether each use evaluates the text anew (it draws random numbers).
    bool Fresh() const { return fresh_; }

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
        value_ = Evaluate();
        known_ = true;
        return value_;
    }

    double Evaluate() const {
        const double value = EvalParam(scene_, call_, k_, objList_);
        if (value == kErrorValue && ActiveFallbackWatcher())
            ReportErrorValue(call_.Text(k_));
        return value;
    }

    const CompiledCall& call_;
    int k_;
    SceneIG* scene_;
    const std::vector<int>* objList_;
    bool fresh_;
    bool known_ = false;
    double value_ = 0;
};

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
    ObjectCondition(SceneIG* scene, std::vector<int>* selection, const CompiledCondition& call)
        : scene_(scene), selection_(selection), call_(call), loc_(call.loc), negated_(call.negated) {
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

    // Candidates for the object name of parameter k, with the kept list started as the convention starts the pass
    // or the fail list. The list returned stays valid while the condition runs (conditions add and remove no
    // objects).
    const std::vector<int>& Candidates(int k) {
        if (ActiveFallbackWatcher())
            ReportUndefinedObject(call_, k);
        const int slot = call_.Slot(k);
        if (loc_) {
            // Index lists come from the event engine, which keeps them consistent with the object list; an
            // element outside it is a broken invariant, thrown as an out-of-range error.
            const std::vector<int>& slots = scene_->objectNames.SlotsByIndex(scene_->objects);
            for (int index : *selection_)
                (slots.at(static_cast<size_t>(index)) == slot ? candidates_ : kept_).push_back(index);
            return candidates_;
        }
        if (negated_) {
            const std::vector<int>& slots = scene_->objectNames.SlotsByIndex(scene_->objects);
            for (size_t i = 0; i < slots.size(); ++i)
                (slots[i] == slot ? candidates_ : kept_).push_back(static_cast<int>(i));
            return candidates_;
        }
        kept_ = *selection_;
        return NamedObjects(scene_, slot);
    }

    // Files the comparison of `value(object)` with the expression for each candidate, as CompareWith compares:
    // the expression is evaluated at the first candidate, once unless it draws random numbers.
    template <typename Value>
    void CompareEach(const std::vector<int>& candidates, Operator op, LazyExpression& expression, Value value) {
        const std::vector<Object>& objects = scene_->objects;
        if (candidates.empty())
            return;
        if (op == Operator::None || expression.Fresh()) {
            for (int index : candidates)
                Add(index, CompareWith(op, value(objects[static_cast<size_t>(index)]), expression));
            return;
        }
        const double e = expression.Get();
        auto each = [&](auto passes) {
            for (int index : candidates)
                Add(index, passes(value(objects[static_cast<size_t>(index)])));
        };
        switch (op) {
        case Operator::Equal:
            return each([e](double v) { return v == e; });
        case Operator::Less:
            return each([e](double v) { return v < e; });
        case Operator::Greater:
            return each([e](double v) { return v > e; });
        case Operator::LessEqual:
            return each([e](double v) { return v <= e; });
        case Operator::GreaterEqual:
            return each([e](double v) { return v >= e; });
        case Operator::Different:
            return each([e](double v) { return v != e; });
        case Operator::None:
            break;
        }
    }

    // Tests each candidate for the object name of parameter k in one pass, filing the results as Candidates and Add
    // would, in the same order: `first()` runs once, at the first candidate, before its test (nothing runs when
    // there is none), then `test(object)` for each candidate. The tests may read the objects, not the selection.
    template <typename First, typename Test> void FileEach(int k, First first, Test test) {
        if (ActiveFallbackWatcher())
            ReportUndefinedObject(call_, k);
        const int slot = call_.Slot(k);
        const std::vector<Object>& objects = scene_->objects;
        if (loc_) {
            // The selection's members of another name stay, in order, before the results filed.
            const std::vector<int>& slots = scene_->objectNames.SlotsByIndex(scene_->objects);
            const std::vector<int>& from = *selection_;
            size_t i = 0;
            while (i < from.size() && slots.at(static_cast<size_t>(from[i])) != slot)
                kept_.push_back(from[i++]);
            if (i == from.size())
                return;
            first();
            candidates_.resize(from.size() - i);
            int* const filed = candidates_.data();
            int* end = filed;
            for (; i < from.size(); ++i) {
                const int index = from[i];
                if (slots.at(static_cast<size_t>(index)) != slot) {
                    kept_.push_back(index);
                    continue;
                }
                *end = index;
                end += test(objects[static_cast<size_t>(index)]) != negated_;
            }
            kept_.insert(kept_.end(), filed, end);
            any_ = any_ || end != filed;
            return;
        }
        if (negated_) {
            const std::vector<int>& candidates = Candidates(k);
            if (candidates.empty())
                return;
            first();
            for (int index : candidates)
                Add(index, test(objects[static_cast<size_t>(index)]));
            return;
        }
        // The selection stays as it is, the results filed after it; the tests do not read it meanwhile.
        kept_.swap(*selection_);
        const std::vector<int>& candidates = NamedObjects(scene_, slot);
        if (candidates.empty())
            return;
        first();
        const size_t before = kept_.size();
        kept_.resize(before + candidates.size());
        int* const filed = kept_.data() + before;
        int* end = filed;
        for (int index : candidates) {
            *end = index;
            end += test(objects[static_cast<size_t>(index)]);
        }
        kept_.resize(static_cast<size_t>(end - kept_.data()));
        any_ = any_ || end != filed;
    }

    // The comparison of `value(object)` with the expression for each candidate (parameter k), filed as CompareEach
    // files it over Candidates(k).
    template <typename Value> void CompareAll(int k, Operator op, LazyExpression& expression, Value value) {
        if (op == Operator::None || expression.Fresh())
            return CompareEach(Candidates(k), op, expression, value);
        double e = 0;
        auto first = [&] { e = expression.Get(); };
        switch (op) {
        case Operator::Equal:
            return FileEach(k, first, [&](const Object& o) { return value(o) == e; });
        case Operator::Less:
            return FileEach(k, first, [&](const Object& o) { return value(o) < e; });
        case Operator::Greater:
            return FileEach(k, first, [&](const Object& o) { return value(o) > e; });
        case Operator::LessEqual:
            return FileEach(k, first, [&](const Object& o) { return value(o) <= e; });
        case Operator::GreaterEqual:
            return FileEach(k, first, [&](const Object& o) { return value(o) >= e; });
        case Operator::Different:
            return FileEach(k, first, [&](const Object& o) { return value(o) != e; });
        case Operator::None:
            break;
        }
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
    const CompiledCondition& call_;
    bool loc_;
    bool negated_;
    std::vector<int> kept_;
    std::vector<int> candidates_;
    bool any_ = false;
};

// An object comparison (parameters: 0 object name, 1 expression, 2 operator) of the value `value(object)`.
template <typename Value>
bool CompareObjects(SceneIG* scene, std::vector<int>* selection, const CompiledCondition& call, Value value) {
    ObjectCondition c(scene, selection, call);
    const Operator op = OperatorOf(call, 2);
    LazyExpression expression(scene, call, 1, c.ExpressionList());
    c.CompareAll(0, op, expression, value);
    return c.Finish();
}

// An object test without a comparison (parameter 0 object name).
template <typename Test>
bool TestObjects(SceneIG* scene, std::vector<int>* selection, const CompiledCondition& call, Test test) {
    ObjectCondition c(scene, selection, call);
    const auto nothingFirst = [] {};
    c.FileEach(0, nothingFirst, test);
    return c.Finish();
}

// A scene value compared once (parameters: 0 expression, 1 operator); negated by the flag; selection unchanged.
inline bool CompareSceneValue(SceneIG* scene, const std::vector<int>* selection, const CompiledCondition& call,
                              double value) {
    const Operator op = OperatorOf(call, 1);
    LazyExpression expression(scene, call, 0, call.loc ? selection : nullptr);
    return CompareWith(op, value, expression) != call.negated;
}

// Table adapters: the scene taken from the calling context.
template <bool (*F)(SceneIG*, std::vector<int>*, const CompiledCondition&)>
bool Call(const EventContext& ctx, std::vector<int>* selection, const CompiledCondition& call) {
    return F(ctx.scene, selection, call);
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
