// The words the player accepts for the parameter kinds that are closed lists (comparisons, operators, keys,
// mouse buttons), each kind from one table: the conditions and actions parse with it, and the checker's
// suggestions and the docs list it.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "events/EventTables.h"

// A comparison parameter; None for any other text (every test with it then fails).
enum class Comparison { None, Equal, Less, Greater, LessEqual, GreaterEqual, Different };
Comparison ParseComparison(std::string_view text);

// An operator parameter of ModVarScene, ModVarObjet and Opacity; None for any other text (the value is then
// left as it is).
enum class Assignment { None, Set, Add, Subtract, Multiply, Divide };
Assignment ParseAssignment(std::string_view text);

// Every text the player accepts for a closed kind (Compare, Assign, Key, Button), in the docs' order; empty for
// the other kinds, whose texts are names the game defines or expressions.
std::vector<std::string> VocabularyWords(ParamKind kind);
