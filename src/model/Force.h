// Force: a velocity in pixels per second, kept both as components and in polar form, with its fading.
#pragma once

class Force {
public:
    float x = 0;
    float y = 0;
    float persistence = 0; // 0: gone at the next update; 1: never fades
    float angle = 0;       // degrees, from +x towards +y
    float longueur = 0;    // length

    void CalculXY(); // components from angle and length
    void CalculAL(); // angle and length from components

    // A force whose length and components are exactly zero contributes nothing, now or after fading.
    bool IsNull() const { return x == 0 && y == 0 && longueur == 0; }

private:
    // The last angle, length and components CalculXY worked out, bit for bit: a force that keeps its length
    // (persistence 1) asks for the same components every frame, answered without the trigonometry. The resting
    // force (everything +0) is one of them from the start.
    float lastAngle_ = 0, lastLongueur_ = 0, lastX_ = 0, lastY_ = 0;
};
