// The fast expression parser. It reads the text once into tokens and splits token ranges exactly where the
// step-by-step rewriting splits the text, without copying or rewriting anything:
//   - a number or pi is a bracketed operand; a function name followed by '(' takes that group as its argument;
//   - a name followed by anything else takes a bare argument: from the first operand after the name, on to the
//     next function name (or the end of the range), cut back to the last operand;
//   - side by side operands multiply;
//   - split order, loosest first: ',' '+' binary '-' (after an operand), leading '-', a call covering the whole
//     range, '*' '/' '^' '#' 'E', each at its rightmost top-level occurrence.
// Whitespace matters only at the top level of the whole text: there it separates numbers and names; inside
// brackets it is removed before anything is read. Anything unusual (unknown letters, markers, empty operands,
// a node that would be invalid) makes the parser answer Unsupported so that the general parser decides.
#include <cstring>
#include <string>

#include "expr/ExprInternal.h"

namespace expr_internal {

namespace {

enum class Tk : std::uint8_t { Number, Pi, Name, Open, Close, Op };

struct Token {
    Tk kind;
    char op;      // Op: the operator character
    bool paren;   // Name: a '(' follows (the argument is that group)
    ROperator fn; // Name: the function
    int match;    // Open/Close: index of the other bracket
    double value; // Number
};

bool IsDigitOrDot(char c) {
    return (c >= '0' && c <= '9') || c == '.';
}
bool IsOperandEnd(const Token& t) {
    return t.kind == Tk::Number || t.kind == Tk::Pi || t.kind == Tk::Close;
}

constexpr int kFail = -1;

class FastParser {
public:
    FastParser(const Token* tokens, Code& code) : t_(tokens), code_(code) {}

    // Parses the token range [b, e) as one node and emits it; returns its operator, or kFail.
    int Parse(int b, int e, int depth);

    bool gaveUp = false;

private:
    int Emit(ROperator op, bool pair = false, double value = 0.0) {
        code_.push_back({op, pair, value});
        return static_cast<int>(op);
    }
    int Binary(ROperator op, int lb, int le, int rb, int re, int depth) {
        if (Parse(lb, le, depth + 1) == kFail || Parse(rb, re, depth + 1) == kFail)
            return kFail;
        return Emit(op);
    }
    int Unary(ROperator op, int b, int e, int depth) {
        const int child = Parse(b, e, depth + 1);
        if (child == kFail)
            return kFail;
        return Emit(op, op == ROperator::ArcTangent && child == static_cast<int>(ROperator::List));
    }

    const Token* t_;
    Code& code_;
    long budget_ = kFastBudget; // tokens left to scan
};

int FastParser::Parse(int b, int e, int depth) {
    if (depth > kMaxDepth || budget_ < 0) {
        gaveUp = true;
        return kFail;
    }
    while (b < e && t_[b].kind == Tk::Open && t_[b].match == e - 1) {
        ++b;
        --e;
    }
    if (b >= e)
        return kFail;
    if (e - b == 1) {
        if (t_[b].kind == Tk::Number)
            return Emit(ROperator::Constant, false, t_[b].value);
        if (t_[b].kind == Tk::Pi)
            return Emit(ROperator::Constant, false, kPi);
        return kFail;
    }

    int comma = -1, plus = -1, minus = -1;
    for (int i = b; i < e; ++i) {
        --budget_;
        const Token& t = t_[i];
        if (t.kind == Tk::Open) {
            i = t.match;
        } else if (t.kind == Tk::Op) {
            if (t.op == ',')
                comma = i;
            else if (t.op == '+')
                plus = i;
            else if (t.op == '-' && i > b && IsOperandEnd(t_[i - 1]))
                minus = i;
        }
    }
    if (comma >= 0)
        return Binary(ROperator::List, b, comma, comma + 1, e, depth);
    if (plus >= 0)
        return Binary(ROperator::Sum, b, plus, plus + 1, e, depth);
    if (minus >= 0)
        return Binary(ROperator::Difference, b, minus, minus + 1, e, depth);
    if (t_[b].kind == Tk::Op && t_[b].op == '-')
        return Unary(ROperator::Negation, b + 1, e, depth);

    // Operands (numbers, pi, groups, calls) and operators at top level.
    int mul = -1, div = -1, pow = -1, hash = -1, sci = -1;
    bool mulImplicit = false, prevOperand = false;
    int i = b;
    while (i < e) {
        --budget_;
        const Token& t = t_[i];
        if (t.kind == Tk::Op) {
            switch (t.op) {
            case '*':
                mul = i;
                mulImplicit = false;
                break;
            case '/':
                div = i;
                break;
            case '^':
                pow = i;
                break;
            case '#':
                hash = i;
                break;
            case 'E':
                sci = i;
                break;
            default:
                break; // a unary '-' inside an operand range
            }
            prevOperand = false;
            ++i;
            continue;
        }
        if (t.kind == Tk::Close)
            return kFail; // cannot happen with balanced brackets
        if (prevOperand) {
            mul = i;
            mulImplicit = true;
        }
        int last = i; // last token of this operand
        if (t.kind == Tk::Open) {
            last = t.match;
        } else if (t.kind == Tk::Name) {
            int argB, argE;
            if (t.paren) {
                last = t_[i + 1].match;
                argB = i + 1;
                argE = last + 1;
            } else {
                // The first operand after the name, passing over operators and other bare names.
                int j = i + 1;
                while (j < e && (t_[j].kind == Tk::Op || (t_[j].kind == Tk::Name && !t_[j].paren))) {
                    --budget_;
                    ++j;
                }
                if (j >= e)
                    return kFail; // no operand at all: the call is invalid
                last = t_[j].kind == Tk::Open ? t_[j].match : t_[j].kind == Tk::Name ? t_[j + 1].match : j;
                for (int k = last + 1; k < e && t_[k].kind != Tk::Name; ++k) {
                    --budget_;
                    if (t_[k].kind == Tk::Open) {
                        k = t_[k].match;
                        last = k;
                    } else if (IsOperandEnd(t_[k])) {
                        last = k;
                    }
                }
                argB = i + 1;
                argE = last + 1;
            }
            if (i == b && last == e - 1)
                return Unary(t.fn, argB, argE, depth);
        }
        i = last + 1;
        prevOperand = true;
    }

    if (mul >= 0)
        return Binary(ROperator::Product, b, mul, mulImplicit ? mul : mul + 1, e, depth);
    if (div >= 0)
        return Binary(ROperator::Quotient, b, div, div + 1, e, depth);
    if (pow >= 0)
        return Binary(ROperator::Power, b, pow, pow + 1, e, depth);
    if (hash >= 0) {
        if (hash > b && IsOperandEnd(t_[hash - 1]))
            return Binary(ROperator::Root, b, hash, hash + 1, e, depth);
        return Unary(ROperator::SquareRoot, hash + 1, e, depth); // what stands before the '#' is dropped
    }
    if (sci >= 0)
        return Binary(ROperator::Scientific, b, sci, sci + 1, e, depth);
    return kFail;
}

struct Scratch {
    std::vector<int> rawMatch;
    std::vector<int> open;
    std::string packed;
    std::vector<Token> tokens;
};

} // namespace

ParseStatus ParseFast(std::string_view text, Code& code) {
    thread_local Scratch scratch;
    const char* s = text.data();
    const int n = static_cast<int>(text.size());
    if (static_cast<std::size_t>(n) != text.size())
        return ParseStatus::Unsupported;

    // Brackets of the whole text, for trimming it (the text is balanced).
    std::vector<int>& rawMatch = scratch.rawMatch;
    std::vector<int>& open = scratch.open;
    rawMatch.resize(static_cast<std::size_t>(n));
    open.clear();
    for (int i = 0; i < n; ++i) {
        if (s[i] == '(') {
            open.push_back(i);
        } else if (s[i] == ')') {
            rawMatch[static_cast<std::size_t>(open.back())] = i;
            open.pop_back();
        }
    }

    // Trim spaces and enclosing brackets, drop leading markers.
    int b = 0, e = n;
    for (;;) {
        for (;;) {
            while (b < e && s[b] == ' ')
                ++b;
            while (e > b && s[e - 1] == ' ')
                --e;
            if (b < e && s[b] == '(' && rawMatch[static_cast<std::size_t>(b)] == e - 1) {
                ++b;
                --e;
                continue;
            }
            break;
        }
        if (b == e || (e - b == 5 && std::memcmp(s + b, "Error", 5) == 0)) {
            code.push_back({ROperator::Invalid, false, 0.0});
            return ParseStatus::Ok;
        }
        if (s[b] == ':' || s[b] == ';') {
            ++b;
            continue;
        }
        break;
    }
    bool digitsOnly = true;
    for (int i = b; i < e && digitsOnly; ++i)
        digitsOnly = IsDigitOrDot(s[i]);
    if (digitsOnly) {
        code.push_back({ROperator::Constant, false, LeadingDecimal(s + b, static_cast<std::size_t>(e - b))});
        return ParseStatus::Ok;
    }
    if (e - b == 2 && ((s[b] == 'p' && s[b + 1] == 'i') || (s[b] == 'P' && (s[b + 1] == 'I' || s[b + 1] == 'i')))) {
        code.push_back({ROperator::Constant, false, kPi});
        return ParseStatus::Ok;
    }

    // Whitespace inside brackets goes before anything is read; at top level it separates.
    std::string& packed = scratch.packed;
    packed.clear();
    int depth = 0;
    for (int i = b; i < e; ++i) {
        const char c = s[i];
        if (c == '(')
            ++depth;
        else if (c == ')')
            --depth;
        else if (depth > 0 && (c == ' ' || c == '\t' || c == '\n'))
            continue;
        packed += c;
    }

    std::vector<Token>& tokens = scratch.tokens;
    tokens.clear();
    open.clear();
    const char* p = packed.data();
    const std::size_t m = packed.size();
    std::size_t i = 0;
    while (i < m) {
        const char c = p[i];
        Token tok{Tk::Op, c, false, ROperator::Invalid, -1, 0.0};
        switch (c) {
        case ' ':
        case '\t':
        case '\n':
            ++i;
            continue;
        case '(':
            tok.kind = Tk::Open;
            open.push_back(static_cast<int>(tokens.size()));
            ++i;
            break;
        case ')':
            tok.kind = Tk::Close;
            tok.match = open.back();
            tokens[static_cast<std::size_t>(open.back())].match = static_cast<int>(tokens.size());
            open.pop_back();
            ++i;
            break;
        case ',':
        case '+':
        case '-':
        case '*':
        case '/':
        case '^':
        case '#':
        case 'E':
            ++i;
            break;
        case 'p':
        case 'P':
            if (i + 1 < m && (p[i + 1] == 'i' || (c == 'P' && p[i + 1] == 'I'))) {
                tok.kind = Tk::Pi;
                i += 2;
                break;
            }
            return ParseStatus::Unsupported;
        default:
            if (IsDigitOrDot(c)) {
                std::size_t end = i;
                while (end < m && IsDigitOrDot(p[end]))
                    ++end;
                tok.kind = Tk::Number;
                tok.value = LeadingDecimal(p + i, end - i);
                i = end;
            } else {
                std::size_t length = 0;
                tok.fn = NameAt(p, m, i, &length);
                if (tok.fn == ROperator::Invalid)
                    return ParseStatus::Unsupported;
                tok.kind = Tk::Name;
                i += length;
                std::size_t k = i;
                while (k < m && p[k] == ' ')
                    ++k;
                tok.paren = k < m && p[k] == '(';
            }
            break;
        }
        tokens.push_back(tok);
    }

    const int count = static_cast<int>(tokens.size());
    // Alone at top level, a number, pi or group stood between tabs or newlines: after those are removed, the
    // text is one bracket group, which is left to the general parser.
    if (count == 0 || (count == 1 && tokens[0].kind != Tk::Name) ||
        (tokens[0].kind == Tk::Open && tokens[0].match == count - 1))
        return ParseStatus::Unsupported;

    const std::size_t start = code.size();
    FastParser parser(tokens.data(), code);
    const int result = parser.Parse(0, count, 1);
    if (parser.gaveUp)
        return ParseStatus::GaveUp;
    if (result == kFail) {
        code.resize(start);
        return ParseStatus::Unsupported;
    }
    return ParseStatus::Ok;
}

} // namespace expr_internal
