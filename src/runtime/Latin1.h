// Game texts are ISO-8859-1 bytes; what the tools write for people is UTF-8. The conversion where a game text
// enters such a line.
#pragma once

#include <string>
#include <string_view>

// Each byte as its own code point, written in UTF-8.
std::string Latin1ToUtf8(std::string_view text);
