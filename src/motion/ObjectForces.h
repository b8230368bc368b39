// The frame's motion of the live objects: each moved by the sum of its forces, then its forces faded.
#pragma once

#include <vector>

class Object;

// Every object moved by its forces over `elapsed` seconds (x by the sum of the x components, y likewise, each sum
// in list order, the object's own force last), then its forces faded as UpdateForce fades them.
void MoveAndFadeObjects(std::vector<Object>& objects, float elapsed);
