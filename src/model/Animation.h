// Animation: one animation of an object, its data kept in per-direction lists indexed by direction.
#pragma once

#include <string>
#include <vector>

#include "platform/Sprite.h"

class Animation {
public:
    // Prepares n + 1 directions (0 to n), each holding one placeholder sprite.
    explicit Animation(unsigned n);
    Animation(const Animation& other);
    Animation& operator=(const Animation& other) = default;
    // Moves, like copies, register nothing with the tracer.
    Animation(Animation&& other) noexcept = default;
    Animation& operator=(Animation&& other) noexcept = default;
    virtual ~Animation();

    std::vector<bool> boucle;
    std::vector<float> tempsEntre;
    std::vector<std::vector<Sprite>> sprites;
    std::vector<bool> spritesLoaded;
    std::vector<std::string> images;
    bool typeNormal = true;
};

// The placeholder image of directions that have no sprite yet ("vide.png", read once per process).
const Image* PlaceholderImage();
