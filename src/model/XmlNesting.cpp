// Measures how deep TinyXML 1 will nest while parsing a text, and how many nodes it will build, without
// recursing. The scan takes the same
// steps as TinyXML's parser (white space, names, attribute values, entities, UTF-8 sequences, comments,
// CDATA, declarations and unknown tags), so that every element TinyXML enters and every node it builds is counted here.
// Where TinyXML stops with an error, the scan may go on: counting more than TinyXML is harmless, counting less is not.
#include "model/XmlNesting.h"

#include <cctype>
#include <cstdint>
#include <cstring>
#include <string>

namespace {

enum class Encoding { Unknown, Utf8, Legacy };

// Byte length of the UTF-8 sequence a lead byte starts, as TinyXML counts it.
int Utf8Length(unsigned char c) {
    if (c < 0xc0)
        return 1;
    if (c < 0xe0)
        return 2;
    if (c < 0xf0)
        return 3;
    if (c < 0xf5)
        return 4;
    return 1;
}

bool IsWhiteSpace(char c) {
    return std::isspace(static_cast<unsigned char>(c)) || c == '\n' || c == '\r';
}
bool IsAlpha(unsigned char c) {
    return c < 127 ? std::isalpha(c) != 0 : true;
}
bool IsAlphaNum(unsigned char c) {
    return c < 127 ? std::isalnum(c) != 0 : true;
}

// Prefix comparison; `tag` is ASCII.
bool StartsWith(const char* p, const char* tag, bool ignoreCase) {
    if (!p || !*p)
        return false;
    for (; *tag; ++p, ++tag) {
        if (!*p)
            return false;
        if (ignoreCase ? std::tolower(static_cast<unsigned char>(*p)) != std::tolower(static_cast<unsigned char>(*tag))
                       : *p != *tag)
            return false;
    }
    return true;
}

class Scanner {
public:
    Scanner(size_t depthLimit, size_t nodeLimit, size_t attributeLimit)
        : limit_(depthLimit), nodeLimit_(nodeLimit), attributeLimit_(attributeLimit) {}

    bool WithinLimits() const {
        return maxDepth_ <= limit_ && nodes_ <= nodeLimit_ && maxAttributes_ <= attributeLimit_;
    }

    XmlMeasure Measure(const char* p) {
        const size_t depth = Run(p);
        XmlMeasure m;
        m.depth = depth;
        m.nodes = nodes_ > nodeLimit_ ? nodeLimit_ + 1 : nodes_;
        m.attributes = maxAttributes_ > attributeLimit_ ? attributeLimit_ + 1 : maxAttributes_;
        return m;
    }

private:
    size_t Run(const char* p) {
        const unsigned char* u = reinterpret_cast<const unsigned char*>(p);
        if (u[0] == 0xef && u[1] == 0xbb && u[2] == 0xbf)
            enc_ = Encoding::Utf8;
        p = SkipWhiteSpace(p);
        while (p && *p && WithinLimits()) {
            if (depth_ == 0) {
                // Document level: anything but a node ends the parse quietly.
                if (*p != '<')
                    break;
                if (StartsWith(p, "<?xml", true)) {
                    ++nodes_;
                    std::string encoding;
                    p = Declaration(p, &encoding);
                    if (enc_ == Encoding::Unknown && p)
                        enc_ = (encoding.empty() || StartsWith(encoding.c_str(), "UTF-8", true) ||
                                StartsWith(encoding.c_str(), "UTF8", true))
                                   ? Encoding::Utf8
                                   : Encoding::Legacy;
                } else {
                    p = Node(p);
                }
            } else if (*p != '<') {
                p = Text(p);
            } else if (p[1] == '/') {
                p = EndTag(p);
            } else {
                p = Node(p);
            }
            p = SkipWhiteSpace(p);
        }
        return maxDepth_ > limit_ ? limit_ + 1 : maxDepth_;
    }

    const char* SkipWhiteSpace(const char* p) const {
        if (!p || !*p)
            return nullptr;
        if (enc_ == Encoding::Utf8) {
            while (*p) {
                const unsigned char* u = reinterpret_cast<const unsigned char*>(p);
                if (u[0] == 0xef &&
                    ((u[1] == 0xbb && u[2] == 0xbf) || (u[1] == 0xbf && (u[2] == 0xbe || u[2] == 0xbf)))) {
                    p += 3;
                    continue;
                }
                if (!IsWhiteSpace(*p))
                    break;
                ++p;
            }
        } else {
            while (*p && IsWhiteSpace(*p))
                ++p;
        }
        return p;
    }

    static const char* ReadName(const char* p) {
        if (!p || !*p || !(IsAlpha(static_cast<unsigned char>(*p)) || *p == '_'))
            return nullptr;
        while (*p && (IsAlphaNum(static_cast<unsigned char>(*p)) || *p == '_' || *p == '-' || *p == '.' || *p == ':'))
            ++p;
        return p;
    }

    // One character of text or of an attribute value: an entity, a UTF-8 sequence (which may step over a
    // NUL, as TinyXML's does) or one byte. `out`, when given, receives the decoded byte of a one-byte
    // character.
    const char* Char(const char* p, std::string* out) const {
        const int length = enc_ == Encoding::Utf8 ? Utf8Length(static_cast<unsigned char>(*p)) : 1;
        if (length > 1)
            return p + length;
        if (*p != '&') {
            if (out)
                out->push_back(*p);
            return p + 1;
        }
        if (p[1] == '#' && p[2]) {
            const bool hex = p[2] == 'x';
            if (hex && !p[3])
                return nullptr;
            const char* semicolon = std::strchr(p + (hex ? 3 : 2), ';');
            if (!semicolon)
                return nullptr;
            unsigned long ucs = 0, mult = 1;
            for (const char* q = semicolon - 1; *q != (hex ? 'x' : '#'); --q) {
                int digit;
                if (*q >= '0' && *q <= '9')
                    digit = *q - '0';
                else if (hex && *q >= 'a' && *q <= 'f')
                    digit = *q - 'a' + 10;
                else if (hex && *q >= 'A' && *q <= 'F')
                    digit = *q - 'A' + 10;
                else
                    return nullptr;
                ucs += mult * static_cast<unsigned long>(digit);
                mult *= hex ? 16 : 10;
            }
            if (out)
                out->push_back(static_cast<char>(ucs));
            return semicolon + 1;
        }
        static const struct {
            const char* text;
            char c;
        } kEntities[] = {{"&amp;", '&'}, {"&lt;", '<'}, {"&gt;", '>'}, {"&quot;", '"'}, {"&apos;", '\''}};
        for (const auto& e : kEntities) {
            const size_t n = std::strlen(e.text);
            if (std::strncmp(e.text, p, n) == 0) {
                if (out)
                    out->push_back(e.c);
                return p + n;
            }
        }
        if (out)
            out->push_back('&');
        return p + 1;
    }

    // An attribute value up to its closing quote (entities decoded), then past the quote.
    const char* QuotedValue(const char* p, char quote, std::string* out) const {
        while (p && *p && *p != quote)
            p = Char(p, out);
        if (p && *p)
            ++p;
        return (p && *p) ? p : nullptr;
    }

    const char* Attribute(const char* p, std::string* value) const {
        p = SkipWhiteSpace(p);
        if (!p || !*p)
            return nullptr;
        p = ReadName(p);
        if (!p || !*p)
            return nullptr;
        p = SkipWhiteSpace(p);
        if (!p || !*p || *p != '=')
            return nullptr;
        p = SkipWhiteSpace(p + 1);
        if (!p || !*p)
            return nullptr;
        if (*p == '\'' || *p == '"')
            return QuotedValue(p + 1, *p, value);
        while (*p && !IsWhiteSpace(*p) && *p != '/' && *p != '>') {
            if (*p == '\'' || *p == '"')
                return nullptr;
            if (value)
                value->push_back(*p);
            ++p;
        }
        return p;
    }

    // "<?xml ...>": only version, encoding and standalone are read as attributes; the rest is stepped over.
    const char* Declaration(const char* p, std::string* encoding) const {
        p += 5;
        while (p && *p) {
            if (*p == '>')
                return p + 1;
            p = SkipWhiteSpace(p);
            if (StartsWith(p, "version", true) || StartsWith(p, "standalone", true)) {
                p = Attribute(p, nullptr);
            } else if (StartsWith(p, "encoding", true)) {
                encoding->clear();
                p = Attribute(p, encoding);
            } else {
                while (p && *p && *p != '>' && !IsWhiteSpace(*p))
                    ++p;
            }
        }
        return nullptr;
    }

    // A node that starts with '<' (not an end tag).
    const char* Node(const char* p) {
        ++nodes_;
        if (StartsWith(p, "<?xml", true))
            return Declaration(p, &ignoredEncoding_);
        if (StartsWith(p, "<!--", false)) {
            p += 4;
            while (*p && !StartsWith(p, "-->", false))
                ++p;
            return *p ? p + 3 : p;
        }
        if (StartsWith(p, "<![CDATA[", false)) {
            p += 9;
            while (*p && !StartsWith(p, "]]>", false))
                ++p;
            if (*p)
                p += 3;
            return *p ? p : nullptr;
        }
        if (StartsWith(p, "<!", false) || !(IsAlpha(static_cast<unsigned char>(p[1])) || p[1] == '_')) {
            // Unknown: up to the next '>'.
            ++p;
            while (*p && *p != '>')
                ++p;
            return *p ? p + 1 : p;
        }
        return StartTag(p);
    }

    const char* StartTag(const char* p) {
        ++depth_;
        if (depth_ > maxDepth_)
            maxDepth_ = depth_;
        p = ReadName(SkipWhiteSpace(p + 1));
        size_t attributes = 0;
        while (p && *p && attributes <= attributeLimit_) {
            p = SkipWhiteSpace(p);
            if (!p || !*p)
                return nullptr;
            if (*p == '/') {
                if (p[1] != '>')
                    return nullptr;
                --depth_;
                return p + 2;
            }
            if (*p == '>')
                return p + 1;
            p = Attribute(p, nullptr);
            ++nodes_;
            if (++attributes > maxAttributes_)
                maxAttributes_ = attributes;
        }
        return nullptr;
    }

    // "</name>": closes the element being read.
    const char* EndTag(const char* p) {
        --depth_;
        p += 2;
        while (*p && *p != '>')
            ++p;
        return *p ? p + 1 : nullptr;
    }

    // Element text up to the next '<', white space stepped byte by byte, other characters as TinyXML
    // reads them.
    const char* Text(const char* p) {
        ++nodes_;
        p = SkipWhiteSpace(p);
        while (p && *p && *p != '<')
            p = IsWhiteSpace(*p) ? p + 1 : Char(p, nullptr);
        if (!p || !*p || !p[1])
            return nullptr;
        return p;
    }

    size_t limit_;
    size_t nodeLimit_;
    size_t attributeLimit_;
    size_t nodes_ = 0;
    size_t maxAttributes_ = 0;
    size_t depth_ = 0;
    size_t maxDepth_ = 0;
    Encoding enc_ = Encoding::Unknown;
    std::string ignoredEncoding_;
};

} // namespace

size_t XmlNestingDepth(const char* text, size_t limit) {
    return Scanner(limit, SIZE_MAX - 1, SIZE_MAX - 1).Measure(text).depth;
}

XmlMeasure MeasureXml(const char* text, size_t depthLimit, size_t nodeLimit, size_t attributeLimit) {
    return Scanner(depthLimit, nodeLimit, attributeLimit).Measure(text);
}
