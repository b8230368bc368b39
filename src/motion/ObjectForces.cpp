// The force half of Object: a force's two forms (components, angle and length), the sums of an object's
// forces, and their fading from frame to frame; the frame's motion of every live object.
#include "motion/ObjectForces.h"

#include <cfloat>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <vector>

#include "model/Object.h"

namespace {

constexpr double kPi = 3.14159265;
constexpr double kDegreesPerRadian = 57.29577957855229; // 180 / kPi

bool SameBits(float a, float b) {
    return std::memcmp(&a, &b, sizeof a) == 0;
}

uint32_t Bits(float f) {
    uint32_t bits;
    std::memcpy(&bits, &f, sizeof bits);
    return bits;
}

// 1 / sqrt(c) by the bit-pattern estimate refined with two Newton-Raphson steps.
float FastInverseSqrt(float c) {
    int32_t bits;
    std::memcpy(&bits, &c, sizeof bits);
    const int32_t half = bits >= 0 ? bits / 2 : ~(~bits / 2); // arithmetic shift right by one
    const uint32_t estimate = 0x5F3759DFu - static_cast<uint32_t>(half);
    float r;
    std::memcpy(&r, &estimate, sizeof r);
    r = r * (1.5f - 0.5f * c * r * r);
    r = r * (1.5f - 0.5f * c * r * r);
    return r;
}

// A force that is exactly zero and will stay so whatever the frame time: fading a zero length with a finite
// persistence gives zero again, and a finite angle rebuilds zero components from it.
bool FadedForGood(const Force& f) {
    return f.IsNull() && std::isfinite(f.persistence) && std::isfinite(f.angle);
}

// The resting own force of every object that nothing pushes (everything +0), which fading leaves as it is.
bool AtRest(const Force& f) {
    return (Bits(f.persistence) | Bits(f.x) | Bits(f.y) | Bits(f.angle) | Bits(f.longueur)) == 0;
}

// A force of persistence 0 with a finite angle fades to a zero length, whose components are zeros whatever the
// angle: it leaves the list at its fading, without the trigonometry of its components.
bool LeavesUnfaded(const Force& f) {
    return f.persistence == 0 && std::isfinite(f.angle);
}

void Fade(Force& f, float elapsed) {
    if (f.persistence == 0) {
        f.longueur = 0;
    } else {
        const float faded = f.longueur - f.longueur * (1 - f.persistence) * elapsed;
        // A shrinking force ends in the subnormal range, where the float steps stall above zero (0.5 at 60
        // frames a second sticks at 8e-44 for ever) and it would stay in the list for good. Below the smallest
        // normal float it moves nothing, so it is zero from there on and leaves the list.
        const double factor = 1.0 - (1.0 - static_cast<double>(f.persistence)) * elapsed;
        f.longueur = std::fabs(factor) < 1 && std::fabs(faded) < FLT_MIN ? 0.f : faded;
    }
    f.CalculXY();
}

// Fades every force of the list. Forces faded to zero for good leave it: they add nothing to any sum from now on,
// and an action that adds a force every frame would otherwise make every later sum longer.
void FadeList(std::vector<Force>& forces, float elapsed) {
    size_t kept = 0;
    for (size_t i = 0; i < forces.size(); ++i) {
        if (LeavesUnfaded(forces[i]))
            continue;
        Fade(forces[i], elapsed);
        if (!FadedForGood(forces[i])) {
            if (kept != i)
                forces[kept] = forces[i];
            ++kept;
        }
    }
    forces.resize(kept);
}

} // namespace

void Force::CalculXY() {
    // The resting force of every object (no length, angle 0, both +0) gives +0 components: cos 0 and sin 0
    // times +0. Answered without the trigonometry, bit for bit the same.
    if (longueur == 0 && angle == 0 && !std::signbit(longueur) && !std::signbit(angle)) {
        x = 0;
        y = 0;
        return;
    }
    // The same angle and length as last time, and the components as they were left: nothing to work out.
    if (SameBits(angle, lastAngle_) && SameBits(longueur, lastLongueur_) && SameBits(x, lastX_) && SameBits(y, lastY_))
        return;
    const double radians = angle * kPi / 180;
    x = static_cast<float>(std::cos(radians) * longueur);
    y = static_cast<float>(std::sin(radians) * longueur);
    lastAngle_ = angle;
    lastLongueur_ = longueur;
    lastX_ = x;
    lastY_ = y;
}

void Force::CalculAL() {
    angle = static_cast<float>(atan2f(y, x) * kDegreesPerRadian);
    const float c = x * x + y * y;
    longueur = c * FastInverseSqrt(c);
}

float Object::TotalForceX() const {
    double sum = 0;
    for (const Force& f : forces)
        sum += f.x;
    sum += force.x;
    return static_cast<float>(sum);
}

float Object::TotalForceY() const {
    double sum = 0;
    for (const Force& f : forces)
        sum += f.y;
    sum += force.y;
    return static_cast<float>(sum);
}

float Object::TotalForceLongueur() const {
    Force total;
    total.x = TotalForceX();
    total.y = TotalForceY();
    total.CalculAL();
    return total.longueur;
}

float Object::TotalForceAngle() const {
    Force total;
    total.x = TotalForceX();
    total.y = TotalForceY();
    total.CalculAL();
    return total.angle;
}

bool Object::UpdateForce(float elapsed) {
    if (!AtRest(force))
        Fade(force, elapsed);
    FadeList(forces, elapsed);
    return true;
}

bool MoveAndFadeObjects(std::vector<Object>& objects, float elapsed) {
    bool inPlanOrder = true;
    int lastPlan = objects.empty() ? 0 : objects.front().plan;
    for (Object& o : objects) {
        inPlanOrder &= lastPlan <= o.plan;
        lastPlan = o.plan;
        // TotalForceX and TotalForceY in one walk, each sum in the same order; the same walk tells whether every
        // force leaves the list at this fading.
        double sumX = 0, sumY = 0;
        bool allLeave = true;
        for (const Force& f : o.forces) {
            sumX += f.x;
            sumY += f.y;
            allLeave &= LeavesUnfaded(f);
        }
        sumX += o.force.x;
        sumY += o.force.y;
        o.x += static_cast<float>(sumX) * elapsed;
        o.y += static_cast<float>(sumY) * elapsed;
        if (!AtRest(o.force))
            Fade(o.force, elapsed);
        if (allLeave)
            o.forces.clear();
        else
            FadeList(o.forces, elapsed);
    }
    return inPlanOrder;
}

bool Object::ClearForce() {
    force = Force();
    // Zeroed forces would contribute nothing for ever, so the list is simply emptied.
    forces.clear();
    return true;
}
