// The key and mouse-button names games use, and the codes InputState keeps them under.
#pragma once

#include <string_view>
#include <vector>

// The key code of a game key name ("a" to "z", "Num0", "Return", "Left", ...), exact and case-sensitive;
// -1 for a name that is no key ("Count" included: it names the number of keys, not a key).
int KeyFromName(std::string_view name);
// The button code of "Left", "Right", "Middle", "XButton1", "XButton2"; -1 otherwise.
int MouseButtonFromName(std::string_view name);
// Every key name, in the order names are tried ("Count" apart).
std::vector<std::string_view> KeyNames();
