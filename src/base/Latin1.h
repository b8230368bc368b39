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

// What reading a file's bytes as ISO-8859-1, as the player does, makes of bytes its writer meant otherwise: UTF-8
// sequences (each of their bytes shown as a letter of its own), or bytes from 0x80 to 0x9F (control codes, where
// Windows editors write their curly quotes, dashes and "…").
struct Latin1Misread {
    enum class Kind : unsigned char { None, Utf8, Control } kind = Kind::None;
    size_t at = 0;     // the first such sequence or byte
    size_t length = 0; // its bytes
    size_t count = 0;  // Control: how many bytes from 0x80 to 0x9F the text holds
};
// Utf8 when every byte from 0x80 up is part of a well-formed UTF-8 sequence (and there is one), else Control when
// a byte from 0x80 to 0x9F is there, else None.
Latin1Misread FindLatin1Misread(std::string_view text);
