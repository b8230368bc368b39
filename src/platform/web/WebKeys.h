// The browser's keys and mouse buttons as Ludovant's own codes (platform/Keys.h).
#pragma once

// The key code of a keyboard event, from its DOM `key` (the character, for letters: follows the keyboard
// layout as desktop key names do) and `code` (the physical key, for everything else); -1 for a key games
// cannot name.
int KeyFromDomEvent(const char* key, const char* code);
// The button code of a DOM mouse button (0 left, 1 middle, 2 right, 3 back, 4 forward); -1 otherwise.
int MouseButtonFromDom(int domButton);
