// The step-by-step expression parser: rewrites the text as the written rules do (trim, mark function calls,
// isolate numbers, split at the loosest operator, enclose calls, make side-by-side operands a product) and
// recurses into the parts, copying the text at every step. It is the oracle the parser of Parser.cpp is checked
// against, and builds the trees of ROperation; the player does not use it. It emits postfix code: each node's
// operands, then the node.
#include <string>

#include "expr/ExprInternal.h"

namespace expr_internal {

namespace {

bool IsDigitOrDot(char c) {
    return (c >= '0' && c <= '9') || c == '.';
}
bool IsBlank(char c) {
    return c == ' ' || c == '\t' || c == '\n';
}
bool IsPiAt(const std::string& s, std::size_t i) {
    return PiAt(s.data(), s.size(), i);
}
bool IsPi(const std::string& s) {
    return s.size() == 2 && IsPiAt(s, 0);
}

// Index of the ')' closing the '(' at i (the text is balanced).
std::size_t GroupEnd(const std::string& s, std::size_t i) {
    int depth = 0;
    for (std::size_t k = i; k < s.size(); ++k) {
        if (s[k] == '(') {
            ++depth;
        } else if (s[k] == ')' && --depth == 0) {
            return k;
        }
    }
    return s.size() - 1;
}

std::size_t NameLengthAt(const std::string& s, std::size_t i, ROperator* op = nullptr) {
    std::size_t length = 0;
    const ROperator found = NameAt(s.data(), s.size(), i, &length);
    if (op)
        *op = found;
    return found == ROperator::Invalid ? 0 : length;
}

// Marks each call at top level: ';' before the bracket group that follows a name (spaces between allowed), ':'
// before whatever else follows it, nothing when a marker is already there.
std::string MarkCalls(const std::string& t) {
    std::string out;
    out.reserve(t.size() + 8);
    std::size_t i = 0;
    while (i < t.size()) {
        if (t[i] == '(') {
            const std::size_t end = GroupEnd(t, i);
            out.append(t, i, end + 1 - i);
            i = end + 1;
            continue;
        }
        const std::size_t length = NameLengthAt(t, i);
        if (length == 0) {
            out += t[i++];
            continue;
        }
        std::size_t k = i + length;
        while (k < t.size() && t[k] == ' ')
            ++k;
        out.append(t, i, k - i);
        if (k < t.size() && t[k] == '(') {
            out += ';';
            const std::size_t end = GroupEnd(t, k);
            out.append(t, k, end + 1 - k);
            i = end + 1;
        } else {
            if (k >= t.size() || (t[k] != ':' && t[k] != ';'))
                out += ':';
            i = k; // a name in the argument gets marked too
        }
    }
    return out;
}

// Encloses every number (maximal run of digits and '.') and every pi at top level in its own brackets.
std::string IsolateNumbers(const std::string& t) {
    std::string out;
    out.reserve(t.size() + 8);
    std::size_t i = 0;
    while (i < t.size()) {
        if (t[i] == '(') {
            const std::size_t end = GroupEnd(t, i);
            out.append(t, i, end + 1 - i);
            i = end + 1;
        } else if (const std::size_t length = NameLengthAt(t, i)) {
            out.append(t, i, length);
            i += length;
        } else if (IsDigitOrDot(t[i])) {
            std::size_t end = i;
            while (end < t.size() && IsDigitOrDot(t[end]))
                ++end;
            out += '(';
            out.append(t, i, end - i);
            out += ')';
            i = end;
        } else if (IsPiAt(t, i)) {
            out += '(';
            out.append(t, i, 2);
            out += ')';
            i += 2;
        } else {
            out += t[i++];
        }
    }
    return out;
}

// Encloses each call at top level with its argument in one more bracket pair. A bracketed argument is the group
// after the ';'. A bare argument runs from the ':' over the first bracket group after it, then on to the next
// top-level function name (or the end), cut back to the last ')'. Without any bracket group after a marker the
// scan stops there.
std::string EncloseCalls(const std::string& t) {
    std::string out;
    out.reserve(t.size() + 8);
    std::size_t i = 0;
    while (i < t.size()) {
        if (t[i] == '(') {
            const std::size_t end = GroupEnd(t, i);
            out.append(t, i, end + 1 - i);
            i = end + 1;
            continue;
        }
        const std::size_t length = NameLengthAt(t, i);
        const std::size_t marker = i + length;
        if (length == 0 || marker >= t.size() || (t[marker] != ';' && t[marker] != ':')) {
            out += t[i++];
            continue;
        }
        const std::size_t open = t.find('(', marker + 1);
        if (open == std::string::npos) {
            out.append(t, i, std::string::npos);
            break;
        }
        std::size_t last = GroupEnd(t, open);
        if (t[marker] == ':') {
            std::size_t k = last + 1;
            while (k < t.size()) {
                if (t[k] == '(') {
                    last = GroupEnd(t, k);
                    k = last + 1;
                } else if (NameLengthAt(t, k)) {
                    break;
                } else {
                    ++k;
                }
            }
        }
        out += '(';
        out.append(t, i, last + 1 - i);
        out += ')';
        i = last + 1;
    }
    return out;
}

// A ')' directly followed by '(' (at any depth) gets a '*' between them.
std::string Juxtapose(const std::string& t) {
    std::string out;
    out.reserve(t.size() + 4);
    for (std::size_t i = 0; i < t.size(); ++i) {
        out += t[i];
        if (t[i] == ')' && i + 1 < t.size() && t[i + 1] == '(')
            out += '*';
    }
    return out;
}

class StepsParser {
public:
    explicit StepsParser(Code& code) : code_(code) {}

    // Parses t as one node (with its subtree), emits it, and returns the node's operator.
    ROperator Parse(std::string t, int depth);

    bool gaveUp = false;

private:
    ROperator Emit(ROperator op, bool pair = false, double value = 0.0) {
        code_.push_back({op, pair, 0, value});
        return op;
    }
    ROperator Binary(ROperator op, const std::string& t, std::size_t k, int depth) {
        Parse(t.substr(0, k), depth + 1);
        Parse(t.substr(k + 1), depth + 1);
        return Emit(op);
    }
    // Splits t at each of the top-level points `at` (in order), into a left-deep chain: the text before a point
    // splits again at the point before. Below the top level the text is already marked and isolated, so the part
    // before a point parses exactly as that chain, and the chain is built in one pass instead of re-reading
    // the part before each point (which made long chains quadratic). The whole text may still change when it
    // is read again (a name or pi joined by removing whitespace), so there it splits once and recurses.
    ROperator Chain(ROperator op, const std::string& t, const std::vector<std::size_t>& at, int depth) {
        if (depth == 1 || at.size() == 1)
            return Binary(op, t, at.back(), depth);
        const int m = static_cast<int>(at.size());
        if (depth + m - 1 > kMaxDepth) {
            gaveUp = true;
            return ROperator::Invalid;
        }
        Parse(t.substr(0, at[0]), depth + m);
        for (int i = 1; i <= m; ++i) {
            const std::size_t from = at[static_cast<std::size_t>(i - 1)] + 1;
            const std::size_t to = i < m ? at[static_cast<std::size_t>(i)] : t.size();
            Parse(t.substr(from, to - from), depth + m - i + 1);
            Emit(op);
        }
        return op;
    }
    ROperator Unary(ROperator op, std::string operand, int depth) {
        const ROperator child = Parse(std::move(operand), depth + 1);
        return Emit(op, op == ROperator::ArcTangent && child == ROperator::List);
    }

    Code& code_;
    long budget_ = kStepsBudget;
};

ROperator StepsParser::Parse(std::string t, int depth) {
    if (gaveUp)
        return ROperator::Invalid;
    budget_ -= static_cast<long>(t.size()) + 1;
    if (depth > kMaxDepth || budget_ < 0) {
        gaveUp = true;
        return ROperator::Invalid;
    }

    // Trim spaces and enclosing brackets, drop leading markers, until nothing changes.
    std::size_t b = 0, e = t.size();
    {
        std::vector<std::size_t> match(t.size(), 0);
        std::vector<std::size_t> open;
        for (std::size_t i = 0; i < t.size(); ++i) {
            if (t[i] == '(') {
                open.push_back(i);
            } else if (t[i] == ')' && !open.empty()) {
                match[open.back()] = i;
                open.pop_back();
            }
        }
        for (;;) {
            for (;;) {
                while (b < e && t[b] == ' ')
                    ++b;
                while (e > b && t[e - 1] == ' ')
                    --e;
                if (b < e && t[b] == '(' && match[b] == e - 1) {
                    ++b;
                    --e;
                    continue;
                }
                break;
            }
            if (b == e || t.compare(b, e - b, "Error") == 0)
                return Emit(ROperator::Invalid);
            if (t[b] == ':' || t[b] == ';') {
                ++b;
                continue;
            }
            break;
        }
    }
    t = t.substr(b, e - b);

    bool digitsOnly = true;
    for (char c : t)
        digitsOnly = digitsOnly && IsDigitOrDot(c);
    if (digitsOnly)
        return Emit(ROperator::Constant, false, LeadingDecimal(t.data(), t.size()));
    if (IsPi(t))
        return Emit(ROperator::Constant, false, kPi);

    t = IsolateNumbers(MarkCalls(t));
    {
        std::string packed;
        packed.reserve(t.size());
        for (char c : t)
            if (!IsBlank(c))
                packed += c;
        t.swap(packed);
    }

    // Comma, plus, and a minus right after a ')' split at their rightmost top-level occurrence, in that order.
    std::vector<std::size_t> commas, pluses, minuses;
    for (std::size_t i = 0; i < t.size(); ++i) {
        if (t[i] == '(') {
            i = GroupEnd(t, i);
        } else if (t[i] == ',') {
            commas.push_back(i);
        } else if (t[i] == '+') {
            pluses.push_back(i);
        } else if (t[i] == '-' && i > 0 && t[i - 1] == ')') {
            minuses.push_back(i);
        }
    }
    if (!commas.empty())
        return Chain(ROperator::List, t, commas, depth);
    if (!pluses.empty())
        return Chain(ROperator::Sum, t, pluses, depth);
    if (!minuses.empty())
        return Chain(ROperator::Difference, t, minuses, depth);
    if (!t.empty() && t[0] == '-') {
        if (depth == 1)
            return Unary(ROperator::Negation, t.substr(1), depth);
        // A run of leading minus signs: each rest again begins with '-' and has no looser operator.
        std::size_t run = 0;
        while (run < t.size() && t[run] == '-')
            ++run;
        Parse(t.substr(run), depth + static_cast<int>(run));
        for (std::size_t i = 0; i < run; ++i)
            Emit(ROperator::Negation);
        return ROperator::Negation;
    }

    t = Juxtapose(EncloseCalls(t));

    // One bracket group now is a call (or nothing valid).
    if (!t.empty() && t[0] == '(' && GroupEnd(t, 0) == t.size() - 1) {
        ROperator fn = ROperator::Invalid;
        const std::size_t length = NameLengthAt(t, 1, &fn);
        if (length == 0)
            return Emit(ROperator::Invalid);
        return Unary(fn, t.substr(1 + length, t.size() - 2 - length), depth);
    }

    std::vector<std::size_t> at;
    for (const char op : {'*', '/', '^', '#', 'E'}) {
        at.clear();
        for (std::size_t i = 0; i < t.size(); ++i) {
            if (t[i] == '(')
                i = GroupEnd(t, i);
            else if (t[i] == op)
                at.push_back(i);
        }
        if (at.empty())
            continue;
        const std::size_t k = at.back();
        switch (op) {
        case '*':
            return Chain(ROperator::Product, t, at, depth);
        case '/':
            return Chain(ROperator::Quotient, t, at, depth);
        case '^':
            return Chain(ROperator::Power, t, at, depth);
        case '#':
            // n#x after a ')' is the n-th root; otherwise the square root, whatever stands before the '#' dropped.
            if (k > 0 && t[k - 1] == ')')
                return Binary(ROperator::Root, t, k, depth);
            return Unary(ROperator::SquareRoot, t.substr(k + 1), depth);
        default:
            return Binary(ROperator::Scientific, t, k, depth);
        }
    }
    return Emit(ROperator::Invalid);
}

} // namespace

ParseStatus ParseStepByStep(std::string_view text, Code& code) {
    code.clear();
    if (!BalancedBrackets(text)) {
        code.push_back({ROperator::Invalid, false, 0, 0.0});
        return ParseStatus::Ok;
    }
    StepsParser parser(code);
    parser.Parse(std::string(text), 1);
    return parser.gaveUp ? ParseStatus::GaveUp : ParseStatus::Ok;
}

} // namespace expr_internal
