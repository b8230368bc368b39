// The nesting depth and the size of an XML text as TinyXML 1 will see them, measured without recursion. TinyXML parses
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

// What TinyXML will build from a text: its deepest nesting, its nodes (elements, attributes, texts,
// comments, declarations and unknown tags) and the most attributes one element carries. Each node costs
// memory in the document and again in the game read from it (four bytes of text can make an element), and
// TinyXML checks each new attribute against all those of its element before it, so both counts are bounded
// before parsing.
struct XmlMeasure {
    size_t depth = 0;
    size_t nodes = 0;
    size_t attributes = 0;
};
// Measures a text as XmlNestingDepth does (same requirements); the scan stops as soon as a count passes its
// limit, and that count is then limit + 1.
XmlMeasure MeasureXml(const char* text, size_t depthLimit, size_t nodeLimit, size_t attributeLimit);

// Nodes accepted in a game file: an event takes about thirty; the demo game has under 1,500 nodes, a game of a
// hundred scenes of two hundred events about 650,000.
constexpr size_t kMaxXmlNodes = 1000000;
// Attributes accepted on one element; the game file's elements carry at most six.
constexpr size_t kMaxXmlAttributes = 64;
