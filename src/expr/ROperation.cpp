// ROperation: the expression tree built from a text, each node's compiled postfix program (BuildCode), and its
// evaluation on a preallocated stack (Val), with the step routines that the programs are made of.
#include "expr/ExprInternal.h"

namespace {

using RunState = ROperation::RunState;
using RStep = ROperation::RStep;
namespace ei = expr_internal;

template <double (*F)(double, double)> inline void BinaryStep(RunState& s) {
    const double b = *s.top--;
    *s.top = F(*s.top, b);
}
template <double (*F)(double)> inline void UnaryStep(RunState& s) {
    *s.top = F(*s.top);
}

// Pushes the double that the next program value points to.
void NextVal(RunState& s) {
    *++s.top = **s.nextValue++;
}
// A comma list leaves both members on the stack.
void JuxtF(RunState&) {}
void FonctionError(RunState& s) {
    *s.top = ei::kE;
}

void Addition(RunState& s) {
    BinaryStep<ei::Addition>(s);
}
void Soustraction(RunState& s) {
    BinaryStep<ei::Soustraction>(s);
}
void Multiplication(RunState& s) {
    BinaryStep<ei::Multiplication>(s);
}
void Division(RunState& s) {
    BinaryStep<ei::Division>(s);
}
void Puissance(RunState& s) {
    BinaryStep<ei::Puissance>(s);
}
void RacineN(RunState& s) {
    BinaryStep<ei::RacineN>(s);
}
void Puiss10(RunState& s) {
    BinaryStep<ei::Puiss10>(s);
}
void ArcTangente2(RunState& s) {
    BinaryStep<ei::ArcTangente2>(s);
}
void Oppose(RunState& s) {
    UnaryStep<ei::Oppose>(s);
}
void Absolu(RunState& s) {
    UnaryStep<ei::Absolu>(s);
}
void ArcTangente(RunState& s) {
    UnaryStep<ei::ArcTangente>(s);
}
void Racine(RunState& s) {
    UnaryStep<ei::Racine>(s);
}
void Sinus(RunState& s) {
    UnaryStep<ei::Sinus>(s);
}
void Cosinus(RunState& s) {
    UnaryStep<ei::Cosinus>(s);
}
void Tangente(RunState& s) {
    UnaryStep<ei::Tangente>(s);
}
void Logarithme(RunState& s) {
    UnaryStep<ei::Logarithme>(s);
}
void Exponentielle(RunState& s) {
    UnaryStep<ei::Exponentielle>(s);
}
void ArcSinus(RunState& s) {
    UnaryStep<ei::ArcSinus>(s);
}
void ArcCosinus(RunState& s) {
    UnaryStep<ei::ArcCosinus>(s);
}

// The routine of each operator, in ROperator order (two-argument arc tangent apart).
constexpr RStep kRoutines[] = {
    NextVal,        // Invalid: the leaf pushes the error value
    JuxtF,          // List
    NextVal,        // Constant
    NextVal,        // Variable
    Addition,       // Sum
    Soustraction,   // Difference
    Oppose,         // Negation
    Multiplication, // Product
    Division,       // Quotient
    Puissance,      // Power
    Racine,         // SquareRoot
    RacineN,        // Root
    Absolu,         // Absolute
    Sinus,          // Sine
    Cosinus,        // Cosine
    Tangente,       // Tangent
    Logarithme,     // Logarithm
    Exponentielle,  // Exponential
    ArcCosinus,     // ArcCosine
    ArcSinus,       // ArcSine
    ArcTangente,    // ArcTangent
    Puiss10,        // Scientific
    FonctionError,  // UserFunction: none are defined
};
static_assert(sizeof(kRoutines) / sizeof(kRoutines[0]) == static_cast<int>(ROperator::UserFunction) + 1,
              "one routine per operator, in operator order");

// A program that pushes exactly one value and does nothing else.
bool IsSinglePush(const std::vector<RStep>& program) {
    return program.size() == 2 && program[0] == NextVal;
}

} // namespace

// Rebuilds a tree from the postfix code of the parsers.
class ROperationBuilder {
public:
    static void Build(ROperation& root, const expr_internal::Code& code) {
        if (code.empty()) {
            root.BuildCode();
            return;
        }
        std::vector<std::unique_ptr<ROperation>> stack;
        for (std::size_t i = 0; i + 1 < code.size(); ++i) {
            std::unique_ptr<ROperation> node(new ROperation());
            Fill(*node, code[i], stack);
            stack.push_back(std::move(node));
        }
        Fill(root, code.back(), stack);
    }

private:
    static void Fill(ROperation& node, const expr_internal::Instr& in,
                     std::vector<std::unique_ptr<ROperation>>& stack) {
        node.op = in.op;
        if (in.op == ROperator::Constant) {
            node.constant = in.value;
        } else if (in.op != ROperator::Invalid) {
            node.right = std::move(stack.back());
            stack.pop_back();
            if (expr_internal::IsBinary(in.op)) {
                node.left = std::move(stack.back());
                stack.pop_back();
            }
        }
        node.BuildCode();
    }
};

ROperation::ROperation(std::string_view text) {
    thread_local expr_internal::Code code;
    if (expr_internal::ParseStepByStep(text, code) == expr_internal::ParseStatus::GaveUp) {
        code.clear();
        code.push_back({ROperator::Invalid, false, 0, 0.0});
    }
    ROperationBuilder::Build(*this, code);
}

ROperation::~ROperation() = default;

void ROperation::BuildCode() {
    program.clear();
    programValues.clear();
    const auto append = [this](const ROperation& child) {
        program.insert(program.end(), child.program.begin(), child.program.end() - 1);
        programValues.insert(programValues.end(), child.programValues.begin(), child.programValues.end() - 1);
    };

    if (op == ROperator::Constant || op == ROperator::Invalid || op == ROperator::Variable || !right) {
        program.push_back(NextVal);
        programValues.push_back(&constant);
    } else if (left) {
        // Operands that are single values fold into the node's own value: no variables exist, so the result
        // of the routine is known now and is the same at every evaluation.
        if (op != ROperator::List && IsSinglePush(left->program) && IsSinglePush(right->program)) {
            folded = expr_internal::ApplyBinary(op, *left->programValues[0], *right->programValues[0]);
            program.push_back(NextVal);
            programValues.push_back(&folded);
        } else {
            append(*left);
            append(*right);
            program.push_back(kRoutines[static_cast<int>(op)]);
        }
    } else {
        const bool pair = op == ROperator::ArcTangent && right->op == ROperator::List;
        if (!pair && IsSinglePush(right->program) && op != ROperator::UserFunction) {
            folded = expr_internal::ApplyUnary(op, *right->programValues[0]);
            program.push_back(NextVal);
            programValues.push_back(&folded);
        } else {
            append(*right);
            program.push_back(pair ? ArcTangente2 : kRoutines[static_cast<int>(op)]);
        }
    }
    program.push_back(nullptr);
    programValues.push_back(nullptr);
    single = IsSinglePush(program) ? programValues[0] : nullptr;

    // Slot 0 is scratch below the first value; the last slot marks the end.
    const std::size_t pushes = programValues.size() - 1;
    valueStack.reset(new double[pushes + 2]());
    valueStack[pushes + 1] = kErrorValue;
}

double ROperation::Run() const {
    RunState state{valueStack.get(), programValues.data()};
    for (const RStep* step = program.data(); *step; ++step)
        (*step)(state);
    return *state.top;
}

int ROperation::NMembers() const {
    if (op != ROperator::List || !left || !right)
        return 1;
    return left->NMembers() + right->NMembers();
}
