// ISO-8859-1 game texts written as UTF-8.
#include "base/Latin1.h"

#include <cstdio>

// Turns game texts into UTF-8 and tells when a text's bytes were probably not meant as ISO-8859-1.
// The mixed conversion and the misread search both walk the bytes from the front and ask
// Utf8SequenceLength whether a byte from 0x80 up starts a sequence; a byte that starts none goes
// through Latin1ToUtf8 on its own. Nothing is shared between calls.
std::string Latin1ToUtf8(std::string_view text) {
    std::string out;
    out.reserve(text.size());
    for (char ch : text) {
        const unsigned char b = static_cast<unsigned char>(ch);
        if (b < 0x80) {
            out += ch;
        } else {
            // Two bytes are enough for 0x80 to 0xFF: 0xE9 gives 0xC0 | 3 = 0xC3, then 0x80 | 0x29
            // = 0xA9.
            out += static_cast<char>(0xc0 | (b >> 6));
            out += static_cast<char>(0x80 | (b & 0x3f));
        }
    }
    return out;
}

namespace {
// The length of the well-formed UTF-8 sequence at the start of `s`, or 0 when there is none (overlong forms,
// surrogates and code points above U+10FFFF are not well-formed).
size_t Utf8SequenceLength(std::string_view s) {
    // The first byte is read unchecked, so `s` must not be empty; both callers pass the text from
    // an index below its size.
    const auto at = [&](size_t i) { return static_cast<unsigned char>(s[i]); };
    const unsigned char b = at(0);
    size_t n;
    unsigned char low = 0x80, high = 0xbf; // the range of the second byte
    // 0xC0 and 0xC1 are left out: they could only start overlong forms of ASCII.
    if (b >= 0xc2 && b <= 0xdf)
        n = 2;
    else if (b >= 0xe0 && b <= 0xef) {
        n = 3;
        // ED A0 80 would be the surrogate U+D800, hence the lower ceiling after 0xED.
        if (b == 0xe0)
            low = 0xa0;
        else if (b == 0xed)
            high = 0x9f;
    } else if (b >= 0xf0 && b <= 0xf4) {
        n = 4;
        if (b == 0xf0)
            low = 0x90;
        else if (b == 0xf4)
            high = 0x8f;
    } else
        return 0;
    // The size is tested first, so a sequence cut off by the end of the text gives 0 and is not
    // read past.
    if (s.size() < n || at(1) < low || at(1) > high)
        return 0;
    for (size_t i = 2; i < n; ++i)
        if (at(i) < 0x80 || at(i) > 0xbf)
            return 0;
    return n;
}
} // namespace

std::string MixedToUtf8(std::string_view text) {
    size_t i = 0;
    while (i < text.size() && static_cast<unsigned char>(text[i]) < 0x80)
        ++i;
    if (i == text.size())
        return std::string(text);
    std::string out(text.substr(0, i));
    out.reserve(text.size() + 8);
    while (i < text.size()) {
        const unsigned char b = static_cast<unsigned char>(text[i]);
        if (b < 0x80) {
            out += text[i++];
        } else if (const size_t n = Utf8SequenceLength(text.substr(i)); n > 0) {
            out.append(text.substr(i, n));
            i += n;
        } else {
            // Only one byte is consumed, so a sequence starting right after a stray byte is still
            // recognised.
            out += Latin1ToUtf8(text.substr(i, 1));
            ++i;
        }
    }
    return out;
}

std::string Utf8JsonQuoted(std::string_view text) {
    std::string out = "\"";
    for (unsigned char c : text) {
        if (c == '"' || c == '\\') {
            out += '\\';
            out += static_cast<char>(c);
        } else if (c < 0x20) {
            char hex[8];
            std::snprintf(hex, sizeof hex, "\\u%04x", c);
            out += hex;
        } else {
            out += static_cast<char>(c);
        }
    }
    return out + "\"";
}

Latin1Misread FindLatin1Misread(std::string_view text) {
    Latin1Misread found{Latin1Misread::Kind::Utf8};
    bool wellFormed = true;
    for (size_t i = 0; i < text.size() && wellFormed;) {
        const size_t n = static_cast<unsigned char>(text[i]) < 0x80 ? 1 : Utf8SequenceLength(text.substr(i));
        if (n > 1 && found.length == 0) {
            found.at = i;
            found.length = n;
        }
        // A length of 0 leaves `i` in place and ends the loop through `wellFormed`.
        wellFormed = n > 0;
        i += n;
    }
    if (wellFormed && found.length > 0)
        return found;
    // One ill-formed byte discards any sequence found before it, and the text is searched again
    // for control codes.
    found = Latin1Misread{Latin1Misread::Kind::Control, 0, 1, 0};
    for (size_t i = 0; i < text.size(); ++i) {
        const unsigned char b = static_cast<unsigned char>(text[i]);
        if (b >= 0x80 && b <= 0x9f && found.count++ == 0)
            found.at = i;
    }
    return found.count > 0 ? found : Latin1Misread{};
}
