// Parameter expressions: arithmetic texts with OBJ(name[property]) and VAL(keyword[argument]) references, compiled
// once into a program whose references are loads of the numbers their values write, and evaluated with the
// references read through the caller's reader.
#pragma once

#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

// A reference of a parameter text.
struct ExprReference {
    enum class Kind : unsigned char { Object, Scene } kind; // OBJ( or VAL(
    std::string name;                                       // the object's name, or the keyword
    std::string property;                                   // the property, or the argument
    // The caller's own resolution of the reference (what it reads, the slots of its names), filled when the text is
    // compiled with a resolver and read back by the caller's reader; meaningless here. -1: not resolved.
    int reads = -1;
    int object = -1;
    int variable = -1;
};

// A value a reference reads, in the form its number is written into the text: "0" when there is nothing to read,
// an integer in full, or a real with six significant digits.
struct ReferenceValue {
    enum class Form : unsigned char { Zero, Integer, Real } form = Form::Zero;
    long long integer = 0;
    double real = 0;

    static ReferenceValue Whole(long long value) { return {Form::Integer, value, 0}; }
    static ReferenceValue Real(double value) { return {Form::Real, 0, value}; }
};

// Reads the references of an expression while it is evaluated: the game's objects and variables.
class ReferenceReader {
public:
    virtual ReferenceValue Read(const ExprReference& reference) = 0;

protected:
    ~ReferenceReader() = default;
};

class CompiledExpression;

// Compiles a parameter text. Never fails: a text that does not read evaluates to the error value.
std::shared_ptr<const CompiledExpression> CompileParameter(std::string_view text);
// The same, each reference of the program handed to `resolve` once to fill its caller's fields. Such a program is
// its caller's alone: it is neither taken from nor put into the cache of texts. The references a text written out
// at each evaluation reads (see EvalWrittenOut) come unresolved.
std::shared_ptr<const CompiledExpression> CompileParameter(std::string_view text,
                                                           const std::function<void(ExprReference&)>& resolve);

// The value of a compiled parameter: its references read through `reader`, every OBJ reference before any VAL
// reference, each kind in text order (so random draws and reports come in that order), and the value the text
// has with each reference's number written in its place.
double EvalParameter(const CompiledExpression& expression, ReferenceReader& reader);

// The same for a text, compiled through a bounded cache keyed by text.
double EvalParameter(std::string_view text, ReferenceReader& reader);

// True when the compiled text holds no reference: every evaluation then gives the same value, put in *value.
bool ParameterConstant(const CompiledExpression& expression, double* value);
bool ParameterConstant(std::string_view text, double* value);

// The text with every reference replaced by the number `reader` reads for it, as the long way below writes it.
std::string WriteOutParameter(std::string_view text, ReferenceReader& reader);

// The value computed the long way: every reference replaced by its number, written as text, and the result
// parsed. What EvalParameter is checked against.
double EvalWrittenOut(std::string_view text, ReferenceReader& reader);
