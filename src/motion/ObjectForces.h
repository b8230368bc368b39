// The frame's motion of the live objects: each moved by the sum of its forces, then its forces faded.
#pragma once

#include <vector>

class Object;

// Every object moved by its forces over `elapsed` seconds (x by the sum of the x components, y likewise, each sum
// in list order, the object's own force last), then its forces faded as UpdateForce fades them. Tells, from the
// same walk, whether the objects stand in plan order (no plan greater than the next one's).
bool MoveAndFadeObjects(std::vector<Object>& objects, float elapsed);
