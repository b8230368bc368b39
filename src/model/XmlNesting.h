// The nesting depth of an XML text as TinyXML 1 will see it, measured without recursion. TinyXML parses
// elements recursively and a few tens of thousands of levels overflow the stack, so a game text is measured
// before it is handed to the parser.
#pragma once

#include <cstddef>

// The deepest element nesting that TinyXML reaches while parsing the NUL-terminated text `text`; the scan
// stops as soon as the depth exceeds `limit` and then returns limit + 1. The text must be followed by at
// least four NUL bytes: TinyXML (and this scan with it) may step up to three bytes past the terminator of a
// text that ends inside a UTF-8 sequence.
size_t XmlNestingDepth(const char* text, size_t limit);

// Deepest nesting accepted in a game file; real games nest about ten levels.
constexpr size_t kMaxXmlNesting = 256;
