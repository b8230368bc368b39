// Game texts are ISO-8859-1 bytes; what the tools write for people is UTF-8. The conversion where a game text
// enters such a line.
#pragma once

#include <string>
#include <string_view>

// Each byte as its own code point, written in UTF-8.
std::string Latin1ToUtf8(std::string_view text);

// For lines that mix both: the player's own words (UTF-8) around game names and texts (ISO-8859-1). Keeps every
// well-formed UTF-8 sequence and writes each other byte as the ISO-8859-1 letter it is, so the result is always
// valid UTF-8. (A game text whose bytes happen to form UTF-8, such as "Ã©", is kept as that UTF-8; no game of
// ours writes such pairs.)
std::string MixedToUtf8(std::string_view text);

// A UTF-8 text as a JSON string: quotes, backslashes and control characters escaped, every other byte kept.
std::string Utf8JsonQuoted(std::string_view text);
