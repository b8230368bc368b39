// What every action reads of its own compiled call: its loc flag, the object list its expressions see, the objects
// it designates, its operators, and its parameters evaluated as numbers. Internal to the action families.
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
    ActionCall(SceneIG* scene, std::vector<int>* selection, const CompiledAction& call)
        : scene(scene), selection(selection), call(call), loc(call.loc) {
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

    // Parameter k as written, for reports and for the kinds read as written (sound files).
    const std::string& Text(int k) const { return call.Text(k); }
    // The object list the action's expressions look references up in: the selection when loc is set.
    const std::vector<int>* List() const { return ExpressionList(loc, selection); }
    // Expression parameter k (part `part` of a colour) evaluated for this action.
    double EvalParam(int k, int part = 0) const {
        const double value = EvalExp(call.Expression(k, part), scene, List());
        if (value == kErrorValue && ActiveFallbackWatcher())
            ReportErrorValue(call.Parts(k).empty() ? call.Text(k) : call.Parts(k)[static_cast<size_t>(part)]);
        return value;
    }
    // True when expression parameter k holds no reference: every evaluation gives *value.
    bool ConstantParam(int k, double* value) const { return ConstantExp(call.Expression(k), value); }
    // The objects parameter 0 designates, determined at the call (the list does not follow later changes of the
    // selection or of the objects); valid until the next call.
    const std::vector<int>& Designated() const {
        DesignatedObjects(scene, selection, call, designated_);
        if (ActiveFallbackWatcher())
            ReportUndefinedObject(call, 0);
        return designated_;
    }
    // The same objects, for an action that adds, removes and reorders no object: without the loc flag, the
    // name's own index list, read in place rather than copied; valid until the object list next changes.
    const std::vector<int>& DesignatedInPlace() const {
        if (loc)
            return Designated();
        if (ActiveFallbackWatcher())
            ReportUndefinedObject(call, 0);
        return NamedObjects(scene, call.Slot(0));
    }
    // The operator of parameter k, as compiled; None for an unknown text, reported as a fallback.
    Assignment Operator(int k) const {
        const Assignment op = call.Assign(k);
        if (op == Assignment::None)
            ReportFallback(Mistake::BadOperator, [&] { return "\"" + call.Text(k) + "\" is no operator: unchanged"; });
        return op;
    }

    SceneIG* const scene;
    std::vector<int>* const selection;
    const CompiledAction& call;
    const bool loc;

private:
    static std::vector<int>& Spare() {
        thread_local std::vector<int> spare;
        return spare;
    }
    mutable std::vector<int> designated_;
};

// Table entry adapter for actions that take the scene, the selection and the call.
template <void (*F)(SceneIG*, std::vector<int>*, const CompiledAction&)>
void CallUsual(const EventContext& ctx, std::vector<int>* selection, const CompiledAction& call) {
    if (ctx.scene)
        F(ctx.scene, selection, call);
}

// Tables are static arrays; this turns one into the pointer-and-count form the lookup walks.
template <size_t N> ActionTable MakeActionTable(const ActionEntry (&entries)[N]) {
    return ActionTable{entries, N};
}
