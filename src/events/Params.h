// The objects an action designates, and the conversions of computed values into object fields. Shared by conditions
// and actions.
#pragma once

#include <climits>
#include <cmath>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "scene/SceneIG.h"

struct CompiledAction;

// Reports (under `unknown-object`) object name k of a call when the scene defines no object of the name: a
// condition on it is false, an action on it acts on nothing. Called only when a fallback watcher is active.
struct CompiledCall;
void ReportUndefinedObject(const CompiledCall& call, int k);

// The objects an action designates by the name in its parameter 0, written into `out` (its storage reused). Loc
// flag set: the selection's members that bear the name, in the selection's order, repetitions kept. Clear: every
// live object of that name, ascending.
void DesignatedObjects(SceneIG* scene, const std::vector<int>* selection, const CompiledAction& call,
                       std::vector<int>& out);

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
