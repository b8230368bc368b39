// Objects for tests that draw or collide them without a game file.
#pragma once

#include "model/Object.h"
#include "platform/Image.h"

// An object whose one animation shows `image` (looping, changing image once in a long while), at (x, y).
inline Object ShowingImage(const Image& image, float x, float y) {
    Object o;
    o.animations.push_back(Animation(0));
    o.animations.Edit()[0].boucle = {true};
    o.animations.Edit()[0].tempsEntre = {1000};
    o.AddSprite(Sprite(&image), 0, 0);
    o.x = x;
    o.y = y;
    return o;
}
