// Arithmetic expressions of game parameters: the value of a text (EvalArith, through the parser of Parser.cpp and
// its flat postfix code), and the tree of ROperation nodes the step-by-step reading of the rules builds, which the
// checker walks and the tests hold the parser against.
//
// Anything that does not parse, and every operation outside its domain, gives the error value, which every later
// operation passes on. The language is written as a grammar in docs/expressions.md.
#pragma once

#include <memory>
#include <string_view>
#include <vector>

// The largest finite double (bit pattern 0x7FEFFFFFFFFFFFFF): the value of every failed evaluation.
constexpr double kErrorValue = 1.7976931348623157e308;

// The kind of an ROperation node. The numbers are internal: nothing outside the evaluator stores them.
enum class ROperator : int {
    Invalid = 0,  // text that does not parse
    List,         // a , b
    Constant,     // 12, 0.5, pi
    Variable,     // never produced: the player names no variables
    Sum,          // a + b
    Difference,   // a - b
    Negation,     // - a
    Product,      // a * b, or two operands side by side
    Quotient,     // a / b
    Power,        // a ^ b
    SquareRoot,   // sqrt x, # x
    Root,         // n # x
    Absolute,     // abs
    Sine,         // sin
    Cosine,       // cos
    Tangent,      // tan, tg
    Logarithm,    // log, ln (natural)
    Exponential,  // exp
    ArcCosine,    // acos, arccos
    ArcSine,      // asin, arcsin
    ArcTangent,   // atan, atg, arctan, arctg; two-argument form on a list
    Scientific,   // a E b
    UserFunction, // never produced: the player names no functions
};

// One node of an expression tree, as the step-by-step parser reads the text. It owns its operands and its compiled
// program; Val may be called any number of times and touches only the value stack. The player evaluates through
// EvalArith and compiled parameters (expr/Parameter.h), never through these trees.
class ROperation {
public:
    // The evaluation state shared by the step routines: the top of the value stack and the next pushed value.
    struct RunState {
        double* top;
        const double* const* nextValue;
    };
    using RStep = void (*)(RunState&);

    // Parses and compiles the text. Never fails: a text that does not parse evaluates to kErrorValue.
    explicit ROperation(std::string_view text);
    ~ROperation();
    ROperation(const ROperation&) = delete;
    ROperation& operator=(const ROperation&) = delete;

    // Runs the compiled program; allocates nothing. A program folded into one value just reads it.
    double Val() const { return single ? *single : Run(); }

    // Number of members of a comma list (1 for any other node).
    int NMembers() const;

    ROperator op = ROperator::Invalid;
    std::unique_ptr<ROperation> left;  // binary nodes only
    std::unique_ptr<ROperation> right; // binary nodes, unary nodes and function calls
    double constant = kErrorValue;     // the value of a Constant node

private:
    friend class ROperationBuilder;
    ROperation() = default;
    void BuildCode();
    double Run() const;

    std::vector<RStep> program;               // ends with nullptr
    std::vector<const double*> programValues; // one per push, ends with nullptr
    std::unique_ptr<double[]> valueStack;     // a scratch slot, one slot per push, then an end marker
    double folded = kErrorValue;              // the value of a subtree computed once at compile time
    const double* single = nullptr;           // when the program is one push: the value it pushes
};

// The value of an arithmetic text: parse, compile and evaluate, with compiled programs kept in a bounded cache keyed
// by text. Returns kErrorValue for a text that does not parse. Meant to be called for every parameter every frame.
double EvalArith(std::string_view text);

// The function names the arithmetic knows ("sqrt", "atan", ...), for suggestions and docs.
std::vector<std::string_view> ExpressionFunctionNames();
// True when the arithmetic reads `word`, a run of letters, as a function, a constant (pi, PI, Pi), the exponent
// operator E or the word Error.
bool IsExpressionWord(std::string_view word);
