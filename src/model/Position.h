// Position: where an object instance stands when its scene starts.
#pragma once

#include <string>

class Position {
public:
    Position();
    Position(const Position& other);
    Position& operator=(const Position& other) = default;
    // Moves, like copies, register nothing with the tracer.
    Position(Position&& other) noexcept = default;
    Position& operator=(Position&& other) noexcept = default;
    ~Position();

    float x = 0;
    float y = 0;
    int direction = 0;
    int plan = 0;
    int animation = 0;
    std::string nom = "noname";
};
