// Giving the keyboard focus to a window the player has just made (full screen on or off re-creates it).
#pragma once

#include <SFML/Window/Window.hpp>

// Gives `window` the keyboard focus, once it shows on the screen (waits for that a moment at most). Without a
// window manager nothing else would: keys would go nowhere.
void FocusSystemWindow(sf::Window& window);
