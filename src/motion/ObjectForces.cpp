// Placeholder until the force half of Object lands.
#include "model/Object.h"

void Force::CalculXY() {}
void Force::CalculAL() {}
float Object::TotalForceX() const { return 0; }
float Object::TotalForceY() const { return 0; }
float Object::TotalForceLongueur() const { return 0; }
float Object::TotalForceAngle() const { return 0; }
bool Object::UpdateForce(float) { return true; }
bool Object::ClearForce() { return true; }
