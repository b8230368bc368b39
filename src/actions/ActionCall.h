// What every action reads of its own call: its parameter texts, its loc flag, the object list its
// expressions see, and its parameters evaluated as numbers. Internal to the action families.
#pragma once

#include <string>
#include <vector>

#include "events/Access.h"
#include "events/EventProgram.h"
#include "events/EventTables.h"
#include "events/Params.h"
#include "expr/Diagnose.h"
#include "expr/expression.h"
#include "base/Fallbacks.h"

class ActionCall {
public:
    ActionCall(SceneIG* scene, std::vector<int>* selection, int eventIndex, int actionIndex)
        : scene(scene), selection(selection), eventIndex(eventIndex), actionIndex(actionIndex),
          loc(ActionLoc(scene, eventIndex, actionIndex)) {
        // The designated list starts from the storage an earlier action left behind, so that actions allocate
        // nothing once it has grown to the scene's size.
        designated_.swap(Spare());
    }
    ~ActionCall() {
        designated_.clear();
        Spare().swap(designated_);
    }
    ActionCall(const ActionCall&) = delete;
    ActionCall& operator=(const ActionCall&) = delete;

    // Parameter k, or nullptr when the action has no such parameter.
    const std::string* Param(int k) const { return ActionParam(scene, eventIndex, actionIndex, k); }
    // The object list the action's expressions look references up in: the selection when loc is set.
    const std::vector<int>* List() const { return ExpressionList(loc, selection); }
    // An expression text evaluated for this action.
    double Eval(const std::string& text) const { return Checked(EvalExp(text, scene, List()), text); }
    // Parameter k, which must be present, evaluated for this action: through the expression compiled with the
    // scene's events (part `part` of a colour), else from its text.
    double EvalParam(int k, int part = 0) const {
        const CompiledParam* compiled = CompiledActionParam(scene, eventIndex, actionIndex, k);
        const std::string& text = *Param(k);
        if (compiled && static_cast<size_t>(part) < compiled->expressions.size())
            return Checked(EvalExp(*compiled->expressions[static_cast<size_t>(part)], scene, List()),
                           compiled->parts.empty() ? text : compiled->parts[static_cast<size_t>(part)]);
        return Eval(text);
    }
    // True when parameter k, which must be present, holds no reference: every evaluation gives *value.
    bool ConstantParam(int k, double* value) const {
        const CompiledParam* compiled = CompiledActionParam(scene, eventIndex, actionIndex, k);
        if (compiled && !compiled->expressions.empty())
            return ConstantExp(*compiled->expressions[0], value);
        return ConstantExp(*Param(k), value);
    }
    // The objects parameter 0 designates, determined at the call (the list does not follow later changes of the
    // selection or of the objects); valid until the next call.
    const std::vector<int>& Designated() const {
        DesignatedObjects(scene, selection, eventIndex, actionIndex, designated_);
        if (ActiveFallbackWatcher() && Param(0))
            ReportUndefinedObject(scene, *Param(0));
        return designated_;
    }
    // The operator of parameter k, as compiled (read from its text when the scene's events are not compiled); None
    // for an unknown text, reported as a fallback.
    Assignment Operator(int k) const {
        const CompiledParam* compiled = CompiledActionParam(scene, eventIndex, actionIndex, k);
        const std::string* text = Param(k);
        const Assignment op = compiled ? static_cast<Assignment>(compiled->value)
                              : text   ? ParseAssignment(*text)
                                       : Assignment::None;
        if (op == Assignment::None && text)
            ReportFallback(Mistake::BadOperator, [&] { return "\"" + *text + "\" is no operator: unchanged"; });
        return op;
    }
    // Whether parameters 0 to count - 1 are all present.
    bool Has(int count) const { return count <= 0 || Param(count - 1) != nullptr; }

    SceneIG* const scene;
    std::vector<int>* const selection;
    const int eventIndex;
    const int actionIndex;
    const bool loc;

private:
    static double Checked(double value, const std::string& text) {
        if (value == kErrorValue && ActiveFallbackWatcher())
            ReportErrorValue(text);
        return value;
    }
    static std::vector<int>& Spare() {
        thread_local std::vector<int> spare;
        return spare;
    }
    mutable std::vector<int> designated_;
};

// Table entry adapter for actions that take the usual four arguments.
template <void (*F)(SceneIG*, std::vector<int>*, int, int)>
void CallUsual(const EventContext& ctx, std::vector<int>* selection, int eventIndex, int actionIndex) {
    if (ctx.scene)
        F(ctx.scene, selection, eventIndex, actionIndex);
}

// Tables are static arrays; this turns one into the pointer-and-count form the lookup walks.
template <size_t N> ActionTable MakeActionTable(const ActionEntry (&entries)[N]) {
    return ActionTable{entries, N};
}
