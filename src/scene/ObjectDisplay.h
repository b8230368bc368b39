// The frame's drawing of the live objects: each one's image advanced, its opacity recorded and its sprite drawn.
#pragma once

#include <vector>

class Object;
class Window;
struct PlanObjet;
struct VisibleRect;

// Object::PrepareAndDraw for every object, in the order `order` gives (nullptr: the list's own order).
void PrepareAndDrawObjects(std::vector<Object>& objects, const std::vector<PlanObjet>* order, double now,
                           Window& window, const VisibleRect& visible);
