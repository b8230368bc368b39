// The pixel-exact collision test between two live objects.
#pragma once

class Object;

// Whether the two objects' current sprites, as last prepared for drawing, have at least one screen pixel where
// both are non-transparent. A bounding-box test comes first; `a`'s pixel is looked up before `b`'s.
bool CheckCollision(const Object* a, const Object* b);
