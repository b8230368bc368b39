// SFML's key and button codes as Ludovant's own (platform/Keys.h), and back.
#pragma once

#include <SFML/Window/Keyboard.hpp>
#include <SFML/Window/Mouse.hpp>

#include "platform/Keys.h"

// Ludovant's code of an SFML key; -1 for a key games cannot name.
int KeyFromSfml(sf::Keyboard::Key key);
// SFML's code of a Ludovant key; sf::Keyboard::Unknown for no key.
sf::Keyboard::Key SfmlKey(int key);
// Ludovant's code of an SFML mouse button; -1 for none.
int ButtonFromSfml(sf::Mouse::Button button);
// SFML's code of a Ludovant button; sf::Mouse::ButtonCount for none.
sf::Mouse::Button SfmlButton(int button);
