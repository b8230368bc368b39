// ISO-8859-1 game texts written as UTF-8.
#include "runtime/Latin1.h"

// Copies ASCII bytes unchanged and expands each higher one into two, so the result may reach twice
// the input's length.
std::string Latin1ToUtf8(std::string_view text) {
    std::string out;
    out.reserve(text.size());
    for (char ch : text) {
        const unsigned char b = static_cast<unsigned char>(ch);
        if (b < 0x80) {
            out += ch;
        } else {
            // For example, 0xE9 gives 0xC3, then 0xA9.
            out += static_cast<char>(0xc0 | (b >> 6));
            out += static_cast<char>(0x80 | (b & 0x3f));
        }
    }
    return out;
}
