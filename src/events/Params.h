// Bounds-checked access to the parameters and flags of conditions and actions, the objects an action
// designates, and the conversions of computed values into object fields. Shared by conditions and actions.
#pragma once

#include <climits>
#include <cmath>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "scene/SceneIG.h"

namespace params_detail {
inline const Event* EventAt(const SceneIG* scene, int ev) {
    if (!scene || ev < 0 || static_cast<size_t>(ev) >= scene->events.size())
        return nullptr;
    return &scene->events[static_cast<size_t>(ev)];
}
template <typename T> inline const T* At(const std::vector<T>& list, int i) {
    return i >= 0 && static_cast<size_t>(i) < list.size() ? &list[static_cast<size_t>(i)] : nullptr;
}
} // namespace params_detail

// Parameter k of condition `cond` of event `ev`; nullptr when the event, the condition or the parameter is missing.
inline const std::string* ConditionParam(const SceneIG* scene, int ev, int cond, int k) {
    const Event* e = params_detail::EventAt(scene, ev);
    if (!e)
        return nullptr;
    const std::vector<std::string>* ps = params_detail::At(e->conditionsParametres, cond);
    return ps ? params_detail::At(*ps, k) : nullptr;
}
// The condition's loc flag; false when missing.
inline bool ConditionLoc(const SceneIG* scene, int ev, int cond) {
    const Event* e = params_detail::EventAt(scene, ev);
    return e && cond >= 0 && static_cast<size_t>(cond) < e->conditionsLoc.size() &&
           e->conditionsLoc[static_cast<size_t>(cond)];
}
// The condition's negation flag; false when missing.
inline bool ConditionContraire(const SceneIG* scene, int ev, int cond) {
    const Event* e = params_detail::EventAt(scene, ev);
    return e && cond >= 0 && static_cast<size_t>(cond) < e->conditionsContraire.size() &&
           e->conditionsContraire[static_cast<size_t>(cond)];
}

// Parameter k of action `act` of event `ev`; nullptr when the event, the action or the parameter is missing.
inline const std::string* ActionParam(const SceneIG* scene, int ev, int act, int k) {
    const Event* e = params_detail::EventAt(scene, ev);
    if (!e)
        return nullptr;
    const std::vector<std::string>* ps = params_detail::At(e->actionsParametres, act);
    return ps ? params_detail::At(*ps, k) : nullptr;
}
// The action's loc flag; false when missing.
inline bool ActionLoc(const SceneIG* scene, int ev, int act) {
    const Event* e = params_detail::EventAt(scene, ev);
    return e && act >= 0 && static_cast<size_t>(act) < e->actionsLoc.size() && e->actionsLoc[static_cast<size_t>(act)];
}

// Reports (under `unknown-object`) a name no object of the scene is defined with: a condition on it is false, an
// action on it acts on nothing. Called only when a fallback watcher is active.
void ReportUndefinedObject(const SceneIG* scene, const std::string& nom);

// The objects an action designates by the name in its parameter 0. Loc flag set: the selection's members that
// bear the name, in the selection's order, repetitions kept. Clear: every live object of that name, ascending.
// Empty when parameter 0 is missing.
std::vector<int> DesignatedObjects(const SceneIG* scene, const std::vector<int>* selection, int ev, int act);
// The same, written into `out` (its storage reused).
void DesignatedObjects(const SceneIG* scene, const std::vector<int>* selection, int ev, int act, std::vector<int>& out);

// The object list an expression of a loc-flagged instruction reads references in: the selection, else none.
inline const std::vector<int>* ExpressionList(bool loc, const std::vector<int>* selection) {
    return loc ? selection : nullptr;
}

// A computed value stored in a float field: rounded to the nearest float; values beyond the float range
// (the evaluator's error value among them) become infinities of their sign instead of undefined conversions.
inline float ToFloatField(double v) {
    // Doubles at or beyond the midpoint between the largest float and 2^128 round to infinity.
    constexpr double kFloatOverflow = 0x1.ffffffp127; // 2^128 - 2^103
    if (v >= kFloatOverflow)
        return HUGE_VALF;
    if (v <= -kFloatOverflow)
        return -HUGE_VALF;
    return static_cast<float>(v);
}

// A computed value stored in an int field or passed as an int: truncated toward zero; NaN and values outside
// the int range (the error value among them) become the most negative int.
inline int ToIntField(double v) {
    if (!(v > -2147483649.0 && v < 2147483648.0))
        return INT_MIN;
    return static_cast<int>(v);
}

// A colour component: the value truncated toward zero to a 16-bit integer, whose low 8 bits are the
// component (so 256 gives 0, -1 gives 255, 300 gives 44). A value that does not fit in 16 bits, the error
// value and NaN included, gives 0.
inline uint8_t ColorComponent(double v) {
    const double t = std::trunc(v);
    if (!(t >= INT16_MIN && t <= INT16_MAX))
        return 0;
    return static_cast<uint8_t>(static_cast<uint16_t>(static_cast<int16_t>(t)) & 0xFF);
}
