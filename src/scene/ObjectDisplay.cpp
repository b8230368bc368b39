// Placeholder until the display half of Object lands.
#include "model/Object.h"
#include "platform/Window.h"

bool Object::AddSprite(Sprite, int, int) { return false; }
bool Object::SetAnim(int) { return false; }
bool Object::SetDirec(int) { return false; }
bool Object::SetSprite(int) { return false; }
Sprite Object::GetCurrentSprite() const { return Sprite(); }
float Object::GetWidth() const { return 0; }
float Object::GetHeight() const { return 0; }
bool Object::PreAffichage() { return true; }
bool Object::Afficher(Window&) { return true; }
