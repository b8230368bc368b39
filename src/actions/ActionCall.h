// What every action reads of its own call: its parameter texts, its loc flag, the object list its
// expressions see, and its parameters evaluated as numbers. Internal to the action families.
#pragma once

#include <string>
#include <vector>

#include "events/Access.h"
#include "events/EventTables.h"
#include "events/Params.h"

class ActionCall {
public:
    ActionCall(SceneIG* scene, std::vector<int>* selection, int eventIndex, int actionIndex)
        : scene(scene), selection(selection), eventIndex(eventIndex), actionIndex(actionIndex),
          loc(ActionLoc(scene, eventIndex, actionIndex)) {}

    // Parameter k, or nullptr when the action has no such parameter.
    const std::string* Param(int k) const { return ActionParam(scene, eventIndex, actionIndex, k); }
    // The object list the action's expressions look references up in: the selection when loc is set.
    const std::vector<int>* List() const { return ExpressionList(loc, selection); }
    // An expression text evaluated for this action.
    double Eval(const std::string& text) const { return EvalExp(text, scene, List()); }
    // The objects parameter 0 designates.
    std::vector<int> Designated() const { return DesignatedObjects(scene, selection, eventIndex, actionIndex); }
    // Whether parameters 0 to count - 1 are all present.
    bool Has(int count) const { return count <= 0 || Param(count - 1) != nullptr; }

    SceneIG* const scene;
    std::vector<int>* const selection;
    const int eventIndex;
    const int actionIndex;
    const bool loc;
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
