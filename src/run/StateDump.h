// The state dump of headless runs: the live scene and the run's outcome as one JSON document.
#pragma once

#include <string>
#include <vector>

#include "run/FrameLoop.h"

struct Text;

// texts: the texts of the last displayed frame.
std::string StateDumpJson(const PlaySnapshot& snapshot, const std::vector<Text>& texts);

// A game text as a JSON string: its bytes kept, quotes and backslashes escaped, control and non-ASCII bytes
// (game texts are ISO-8859-1) written as \u00XX.
std::string JsonQuoted(const std::string& text);
