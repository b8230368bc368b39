// The expression parser: the whole language of docs/expressions.md read into postfix code (each node's operands,
// then the node), in three stages. The text's outer level is read once, where whitespace still separates (Prepare);
// the result, free of whitespace, is cut into tokens once (Tokenize); token ranges are then read recursively, each
// range one node (Expression), splitting exactly where the written rules split. Past the first stage the text is
// rewritten only where removing whitespace joined letters at the outer level (Enclose), which few texts do.
//
// A text may hold number slots: characters tagged with a slot number, each slot one digit standing for a number
// known only when the code runs. A slot that stays a number of its own becomes a load of that slot; one whose digit
// runs into other digits or dots is reported (Merged), since its value would then depend on what is written next
// to it. The parser also notes each slot whose number, written with an exponent ("1.5E6"), the grammar would
// split otherwise than a single number.
#include <cstring>
#include <string>

#include "expr/ExprInternal.h"

namespace expr_internal {

namespace {

// Stop: (outer level only) the first letter of a name no marker follows, which ends a call's argument.
enum class Tk : std::uint8_t { Number, Pi, Name, Open, Close, Op, Marker, Other, Stop };

struct Token {
    Tk kind;
    char c;       // Op, Marker, Other: the character
    ROperator fn; // Name: the function
    int match;    // Open, Close: the index of the other bracket
    int slot;     // Number: the slot it loads, kNoSlot, or kMerged
    int pos;      // where it begins in the prepared text
    double value; // Number: its value
};

constexpr int kNoSlot = -1;
constexpr int kMerged = -2;

bool IsDigitOrDot(char c) {
    return (c >= '0' && c <= '9') || c == '.';
}
bool IsBlank(char c) {
    return c == ' ' || c == '\t' || c == '\n';
}
bool IsOperator(char c) {
    return c == ',' || c == '+' || c == '-' || c == '*' || c == '/' || c == '^' || c == '#' || c == 'E';
}
bool IsOperandEnd(const Token& t) {
    return t.kind == Tk::Number || t.kind == Tk::Pi || t.kind == Tk::Close;
}

// A text and the slot of each of its characters (none for a text without slots).
struct Source {
    const char* s;
    const short* tags;
    std::size_t n;
    short Tag(std::size_t i) const { return tags ? tags[i] : short{kNoSlot}; }
};

// The outer level read, without whitespace: characters and their slots.
struct Prepared {
    std::string s;
    std::vector<short> tags; // kept only for a text with slots
    bool tagged = false;
    void Add(char c, short tag = kNoSlot) {
        s += c;
        if (tagged)
            tags.push_back(tag);
    }
};

// The slot a run of number characters loads: kNoSlot when it holds none, the slot when it is exactly one slot's
// digit, kMerged otherwise.
int SlotOfRun(const short* tags, std::size_t b, std::size_t e) {
    if (!tags)
        return kNoSlot;
    bool tagged = false;
    for (std::size_t i = b; i < e; ++i)
        tagged = tagged || tags[i] != kNoSlot;
    if (!tagged)
        return kNoSlot;
    return e - b == 1 ? tags[b] : kMerged;
}

// The parser's buffers, kept from one parse to the next (parses do not nest).
struct Scratch {
    std::vector<int> match, open, at, moved;
    std::vector<char> opens, closes;
    Prepared prepared, enclosed;
    std::vector<Token> tokens, outer;
};

class Parser {
public:
    Parser(Code& code, Scratch& scratch, std::vector<char>* exponents = nullptr)
        : code_(code), scratch_(scratch), exponents_(exponents), prepared_(scratch.prepared), t_(scratch.tokens),
          outer_(scratch.outer), at_(scratch.at), moved_(scratch.moved) {
        moved_.clear();
    }

    ParseStatus Parse(const Source& source);

private:
    void Prepare(const Source& src, std::size_t b, std::size_t e, const std::vector<int>& match);
    void Tokenize();
    bool OuterDiffers() const;
    void TokenizeOuter();
    void Enclose(const std::vector<std::pair<int, int>>& calls);
    ROperator Expression(int b, int e, int depth, bool outer);
    // The index in t_ of token k of the array a node at that level reads.
    int Below(int k, bool outer) const {
        if (!outer || !outerDiffers_)
            return k;
        if (k == static_cast<int>(outer_.size()))
            return static_cast<int>(t_.size());
        const std::size_t pos = static_cast<std::size_t>(outer_[static_cast<std::size_t>(k)].pos);
        return at_[moved_.empty() ? pos : static_cast<std::size_t>(moved_[pos])];
    }
    ROperator Number(const Token& t, int depth);
    int SlotOperand(int k, bool outer) const;
    void WrittenOut(int slot) {
        if (exponents_)
            (*exponents_)[static_cast<std::size_t>(slot)] = 1;
    }
    bool IsErrorWord(int b, int e) const;

    ROperator Emit(ROperator op, bool pair = false, double value = 0.0, int slot = 0) {
        code_.push_back({op, pair, static_cast<short>(slot), value});
        return op;
    }
    ROperator Binary(ROperator op, int lb, int le, int rb, int re, int depth, bool outer) {
        Expression(Below(lb, outer), Below(le, outer), depth + 1, false);
        Expression(Below(rb, outer), Below(re, outer), depth + 1, false);
        return Emit(op);
    }
    ROperator Unary(ROperator op, int b, int e, int depth, bool outer) {
        const ROperator child = Expression(Below(b, outer), Below(e, outer), depth + 1, false);
        return Emit(op, op == ROperator::ArcTangent && child == ROperator::List);
    }

    Code& code_;
    Scratch& scratch_;
    std::vector<char>* exponents_; // per slot: whether its number in exponent form must be written out
    Prepared& prepared_;
    std::vector<Token>& t_;      // the prepared text's tokens, as every level below the outer one reads them
    std::vector<Token>& outer_;  // its outer level's tokens, as the outer level reads them (see TokenizeOuter)
    std::vector<int>& at_;       // the index in t_ of the token beginning at each character, or -1
    std::vector<int>& moved_;    // after Enclose: where each character of the prepared text went (else empty)
    long budget_ = kParseBudget; // tokens left to scan
    bool outerDiffers_ = false;  // the outer level reads its tokens otherwise than the levels below (outer_)
    bool gaveUp_ = false;
    bool merged_ = false;
};

// text := blank* ( '(' text ')' | marker text | "Error" | number | pi | outer ) blank*
// The spaces at both ends and a bracket pair around the whole text go, and a marker ':' or ';' at its start, until
// nothing changes; then an empty text and the word Error are invalid, a text of digits and dots is a number and
// pi, PI, Pi the constant. Any other text is read by its outer level (Prepare), whose whitespace goes only once
// it has separated numbers and names.
ParseStatus Parser::Parse(const Source& src) {
    if (!BalancedBrackets(std::string_view(src.s, src.n))) {
        Emit(ROperator::Invalid);
        return ParseStatus::Ok;
    }
    std::vector<int>& match = scratch_.match;
    match.assign(src.n, 0);
    {
        std::vector<int>& open = scratch_.open;
        open.clear();
        for (std::size_t i = 0; i < src.n; ++i) {
            if (src.s[i] == '(') {
                open.push_back(static_cast<int>(i));
            } else if (src.s[i] == ')') {
                match[static_cast<std::size_t>(open.back())] = static_cast<int>(i);
                open.pop_back();
            }
        }
    }
    const char* s = src.s;
    std::size_t b = 0, e = src.n;
    for (;;) {
        for (;;) {
            while (b < e && s[b] == ' ')
                ++b;
            while (e > b && s[e - 1] == ' ')
                --e;
            if (b < e && s[b] == '(' && match[b] == static_cast<int>(e - 1)) {
                ++b;
                --e;
                continue;
            }
            break;
        }
        if (b == e || (e - b == 5 && std::memcmp(s + b, "Error", 5) == 0)) {
            Emit(ROperator::Invalid);
            return ParseStatus::Ok;
        }
        if (s[b] == ':' || s[b] == ';') {
            ++b;
            continue;
        }
        break;
    }
    bool digitsOnly = true;
    for (std::size_t i = b; i < e && digitsOnly; ++i)
        digitsOnly = IsDigitOrDot(s[i]);
    if (digitsOnly) {
        const int slot = SlotOfRun(src.tags, b, e);
        if (slot == kMerged)
            return ParseStatus::Merged;
        if (slot >= 0)
            Emit(ROperator::Variable, false, 0.0, slot);
        else
            Emit(ROperator::Constant, false, LeadingDecimal(s + b, e - b));
        return ParseStatus::Ok;
    }
    if (e - b == 2 && PiAt(s, e, b)) {
        Emit(ROperator::Constant, false, kPi);
        return ParseStatus::Ok;
    }
    Prepare(src, b, e, match);
    Tokenize();
    outerDiffers_ = OuterDiffers();
    if (outerDiffers_)
        TokenizeOuter();
    Expression(0, static_cast<int>(outerDiffers_ ? outer_.size() : t_.size()), 1, true);
    if (gaveUp_)
        return ParseStatus::GaveUp;
    return merged_ ? ParseStatus::Merged : ParseStatus::Ok;
}

// outer := ( group | name blank* marker? | digits | pi | blank | character )*
// The outer level is read while its whitespace still separates: each name gets its marker, ';' before the bracket
// group that follows it (spaces between allowed), ':' before whatever else follows unless a marker is written
// there; each run of digits and dots and each pi is put in brackets of its own, so that whitespace cannot join
// numbers. Then every space, tab and newline goes, at every depth: what whitespace had kept apart below the outer
// level (letters of a name, the two of pi, digits) is read as joined.
void Parser::Prepare(const Source& src, std::size_t b, std::size_t e, const std::vector<int>& match) {
    Prepared& out = prepared_;
    out.s.clear();
    out.tags.clear();
    out.tagged = src.tags != nullptr;
    const char* s = src.s;
    const auto copyGroup = [&](std::size_t open) {
        const std::size_t close = static_cast<std::size_t>(match[open]);
        for (std::size_t k = open; k <= close; ++k)
            if (!IsBlank(s[k]))
                out.Add(s[k], src.Tag(k));
        return close + 1;
    };
    std::size_t i = b;
    while (i < e) {
        const char c = s[i];
        std::size_t length = 0;
        if (c == '(') {
            i = copyGroup(i);
        } else if (NameAt(s, e, i, &length) != ROperator::Invalid) {
            for (std::size_t k = i; k < i + length; ++k)
                out.Add(s[k]);
            std::size_t k = i + length;
            while (k < e && s[k] == ' ')
                ++k;
            if (k < e && s[k] == '(') {
                out.Add(';');
                i = copyGroup(k);
            } else {
                if (k >= e || (s[k] != ':' && s[k] != ';'))
                    out.Add(':');
                i = k; // a name in the argument gets its marker too
            }
        } else if (IsDigitOrDot(c)) {
            out.Add('(');
            for (; i < e && IsDigitOrDot(s[i]); ++i)
                out.Add(s[i], src.Tag(i));
            out.Add(')');
        } else if (PiAt(s, e, i)) {
            out.Add('(');
            out.Add(s[i]);
            out.Add(s[i + 1]);
            out.Add(')');
            i += 2;
        } else {
            if (!IsBlank(c))
                out.Add(c, src.Tag(i));
            ++i;
        }
    }
}

// token := '(' | ')' | op | marker | number | pi | name | character
// op := ',' | '+' | '-' | '*' | '/' | '^' | '#' | 'E'     marker := ':' | ';'
// number := ( digit | '.' )+                               pi := "pi" | "PI" | "Pi"
// name := "abs" | "acos" | "arccos" | "arcsin" | "arctan" | "arctg" | "asin" | "atan" | "atg" | "cos" | "exp"
//       | "ln" | "log" | "sin" | "sqrt" | "tan" | "tg"    (no name begins another, so at most one fits anywhere)
// Any other character is a token of its own that no rule reads: a range holding it is invalid unless an operator
// splits it off.
void Parser::Tokenize() {
    const char* p = prepared_.s.data();
    const short* tags = prepared_.tagged ? prepared_.tags.data() : nullptr;
    const std::size_t m = prepared_.s.size();
    t_.clear();
    t_.reserve(m);
    at_.assign(m, -1);
    std::vector<int>& open = scratch_.open;
    open.clear();
    std::size_t i = 0;
    while (i < m) {
        const char c = p[i];
        const int index = static_cast<int>(t_.size());
        at_[i] = index;
        // Written in place, field by field: a token built aside and copied in stalls on the copy.
        t_.resize(t_.size() + 1);
        Token& tok = t_.back();
        tok.kind = Tk::Other;
        tok.c = c;
        tok.fn = ROperator::Invalid;
        tok.match = -1;
        tok.slot = kNoSlot;
        tok.pos = static_cast<int>(i);
        std::size_t length = 0;
        switch (c) {
        case '(':
            tok.kind = Tk::Open;
            open.push_back(index);
            ++i;
            break;
        case ')':
            tok.kind = Tk::Close;
            tok.match = open.back();
            t_[static_cast<std::size_t>(open.back())].match = index;
            open.pop_back();
            ++i;
            break;
        case ':':
        case ';':
            tok.kind = Tk::Marker;
            ++i;
            break;
        default:
            if (IsOperator(c)) {
                tok.kind = Tk::Op;
                ++i;
            } else if (IsDigitOrDot(c)) {
                std::size_t end = i;
                while (end < m && IsDigitOrDot(p[end]))
                    ++end;
                tok.kind = Tk::Number;
                tok.slot = SlotOfRun(tags, i, end);
                merged_ = merged_ || tok.slot == kMerged;
                tok.value = LeadingDecimal(p + i, end - i);
                i = end;
            } else if (PiAt(p, m, i)) {
                tok.kind = Tk::Pi;
                i += 2;
            } else if ((tok.fn = NameAt(p, m, i, &length)) != ROperator::Invalid) {
                tok.kind = Tk::Name;
                i += length;
            } else {
                ++i;
            }
            break;
        }
    }
}

// Whether the outer level would read its tokens otherwise than t_ has them: a name there without a marker, or a
// number or pi outside brackets (put together by removing whitespace). Most texts have none, and then the outer
// level reads t_ as it stands.
bool Parser::OuterDiffers() const {
    const int n = static_cast<int>(t_.size());
    for (int k = 0; k < n; ++k) {
        const Token& tok = t_[static_cast<std::size_t>(k)];
        if (tok.kind == Tk::Open)
            k = tok.match;
        else if (tok.kind == Tk::Number || tok.kind == Tk::Pi ||
                 (tok.kind == Tk::Name && !(k + 1 < n && t_[static_cast<std::size_t>(k + 1)].kind == Tk::Marker)))
            return true;
    }
    return false;
}

// The outer level reads the prepared text otherwise than the levels below it: its names were found, and marked,
// while whitespace still kept letters apart, so that a name only joined by removing whitespace (it has no marker)
// is no call there, and the letters of one may begin a marked name ("co sin 2" holds the call sin). Each letter
// that begins a name without a marker is a Stop; numbers and pi stand in brackets, so groups are all it needs.
void Parser::TokenizeOuter() {
    const char* p = prepared_.s.data();
    const std::size_t m = prepared_.s.size();
    outer_.clear();
    std::size_t i = 0;
    while (i < m) {
        const char c = p[i];
        Token tok{Tk::Other, c, ROperator::Invalid, -1, kNoSlot, static_cast<int>(i), 0.0};
        std::size_t length = 0;
        if (c == '(') {
            const Token& close = t_[static_cast<std::size_t>(t_[static_cast<std::size_t>(at_[i])].match)];
            tok.kind = Tk::Open;
            tok.match = static_cast<int>(outer_.size() + 1);
            outer_.push_back(tok);
            tok.kind = Tk::Close;
            tok.pos = close.pos;
            tok.match = static_cast<int>(outer_.size() - 1);
            outer_.push_back(tok);
            i = static_cast<std::size_t>(close.pos) + 1;
            continue;
        }
        if (IsOperator(c) || c == ':' || c == ';') {
            tok.kind = IsOperator(c) ? Tk::Op : Tk::Marker;
            ++i;
        } else if ((tok.fn = NameAt(p, m, i, &length)) != ROperator::Invalid) {
            const bool marked = i + length < m && (p[i + length] == ':' || p[i + length] == ';');
            tok.kind = marked ? Tk::Name : Tk::Stop;
            i += marked ? length : 1;
        } else {
            ++i;
        }
        outer_.push_back(tok);
    }
}

// The outer level splits at a product, quotient, power, root or scientific operator only once its calls stand in
// brackets of their own, as its reading found them: the parts below read those calls as groups, not anew (they
// would find other names and pi where the outer level had whitespace). Rewrites the prepared text so, and
// tokenizes it again.
void Parser::Enclose(const std::vector<std::pair<int, int>>& calls) {
    const std::size_t m = prepared_.s.size();
    std::vector<char>& opens = scratch_.opens;   // '(' before the character
    std::vector<char>& closes = scratch_.closes; // ')' before it
    opens.assign(m + 1, 0);
    closes.assign(m + 1, 0);
    for (const std::pair<int, int>& call : calls) {
        opens[static_cast<std::size_t>(outer_[static_cast<std::size_t>(call.first)].pos)] = 1;
        closes[static_cast<std::size_t>(outer_[static_cast<std::size_t>(call.second)].pos) + 1] = 1;
    }
    Prepared& enclosed = scratch_.enclosed;
    enclosed.s.clear();
    enclosed.tags.clear();
    enclosed.tagged = prepared_.tagged;
    moved_.assign(m + 1, 0);
    for (std::size_t c = 0; c <= m; ++c) {
        if (closes[c])
            enclosed.Add(')');
        moved_[c] = static_cast<int>(enclosed.s.size()); // a part ending here ends after the ')', one starting here
        if (opens[c])                                    // starts at the '('
            enclosed.Add('(');
        if (c < m)
            enclosed.Add(prepared_.s[c], prepared_.tagged ? prepared_.tags[c] : short{kNoSlot});
    }
    std::swap(prepared_, enclosed);
    Tokenize();
}

ROperator Parser::Number(const Token& t, int depth) {
    if (t.slot >= 0 && depth > kMaxDepth - 2)
        WrittenOut(t.slot); // its exponent form would be deeper by a scientific node and a negation
    if (t.slot >= 0)
        return Emit(ROperator::Variable, false, 0.0, t.slot);
    return Emit(ROperator::Constant, false, t.value);
}

// The slot that operand k is, or -1: a slot's number, or one in brackets of its own (Prepare's, which the levels
// below inherit, or the text's own, which look the same).
int Parser::SlotOperand(int k, bool outer) const {
    if (!exponents_)
        return -1;
    const std::size_t c = static_cast<std::size_t>(Below(k, outer));
    if (t_[c].kind == Tk::Number)
        return t_[c].slot;
    if (t_[c].kind != Tk::Open || t_[c].match != static_cast<int>(c) + 2 || t_[c + 1].kind != Tk::Number)
        return -1;
    return t_[c + 1].slot;
}

bool Parser::IsErrorWord(int b, int e) const {
    if (e - b != 5 || t_[static_cast<std::size_t>(b)].kind != Tk::Op || t_[static_cast<std::size_t>(b)].c != 'E')
        return false;
    for (int k = 1; k < 5; ++k)
        if (t_[static_cast<std::size_t>(b + k)].kind != Tk::Other ||
            t_[static_cast<std::size_t>(b + k)].c != "Error"[k])
            return false;
    return true;
}

// expression := '(' expression ')' | marker expression | "Error" | number | pi      (below the outer level)
//             | list | sum | difference | negation | call | product | quotient | power | root | scientific
// list := expression ',' expression           sum := expression '+' expression
// difference := expression '-' expression     (the '-' right after an operand: a number, pi or a ')')
// negation := '-' expression
// call := name marker? argument               (the name first, its argument running to the range's end)
// product := expression '*' expression | operand operand
// quotient := expression '/' expression       power := expression '^' expression
// root := operand '#' expression | character* '#' expression      (the second: a square root; what stands
//                                                                  before the '#' is dropped)
// scientific := expression 'E' expression
// The first of these forms that the range holds at its top level decides, in this order, and the range splits at
// that operator's rightmost top-level occurrence: every operator groups from the left. Whatever fits no form is
// invalid. The outer level (`outer`) has already been trimmed; a bracket group that is all of it then stood
// between tabs or newlines, and is invalid unless a name opens it.
ROperator Parser::Expression(int b, int e, int depth, bool outer) {
    if (gaveUp_)
        return ROperator::Invalid;
    if (depth > kMaxDepth || --budget_ < 0) {
        gaveUp_ = true;
        return ROperator::Invalid;
    }
    const Token* t = outer && outerDiffers_ ? outer_.data() : t_.data();
    // At the outer level every number and pi stands in brackets of its own.
    const auto operandEnd = [&](int k) { return t[k].kind == Tk::Close || (!outer && IsOperandEnd(t[k])); };
    const auto operandStart = [&](int k) {
        return t[k].kind == Tk::Open || (!outer && (t[k].kind == Tk::Number || t[k].kind == Tk::Pi));
    };
    if (!outer) {
        for (;;) {
            while (b < e && t[b].kind == Tk::Open && t[b].match == e - 1) {
                ++b;
                --e;
            }
            if (b >= e || IsErrorWord(b, e))
                return Emit(ROperator::Invalid);
            if (t[b].kind == Tk::Marker) {
                ++b;
                continue;
            }
            break;
        }
        if (e - b == 1 && t[b].kind == Tk::Number)
            return Number(t[b], depth);
        if (e - b == 1 && t[b].kind == Tk::Pi)
            return Emit(ROperator::Constant, false, kPi);
    } else if (b < e && t[b].kind == Tk::Open && t[b].match == e - 1) {
        if (SlotOperand(b, true) >= 0)
            WrittenOut(SlotOperand(b, true)); // "mEe" between tabs is no group
        const int open = Below(b, true), close = Below(e - 1, true);
        if (close - open > 1 && t_[static_cast<std::size_t>(open + 1)].kind == Tk::Name)
            return Unary(t_[static_cast<std::size_t>(open + 1)].fn, open + 2, close, depth, false);
        return Emit(ROperator::Invalid);
    }

    // list, sum, difference, negation
    int comma = -1, plus = -1, minus = -1;
    for (int i = b; i < e; ++i) {
        --budget_;
        if (t[i].kind == Tk::Open) {
            i = t[i].match;
        } else if (t[i].kind == Tk::Op) {
            if (t[i].c == ',')
                comma = i;
            else if (t[i].c == '+')
                plus = i;
            else if (t[i].c == '-' && i > b && operandEnd(i - 1))
                minus = i;
        }
    }
    if (comma >= 0)
        return Binary(ROperator::List, b, comma, comma + 1, e, depth, outer);
    if (plus >= 0)
        return Binary(ROperator::Sum, b, plus, plus + 1, e, depth, outer);
    if (minus >= 0)
        return Binary(ROperator::Difference, b, minus, minus + 1, e, depth, outer);
    if (b < e && t[b].kind == Tk::Op && t[b].c == '-')
        return Unary(ROperator::Negation, b + 1, e, depth, outer);

    // call, product (explicit or side by side), quotient, power, root, scientific: operands and operators at the
    // top level. A call's argument (see Argument below) is one operand with its name.
    int mul = -1, div = -1, pow = -1, hash = -1, sci = -1;
    bool mulImplicit = false, prevOperand = false;
    std::vector<std::pair<int, int>> calls; // at the outer level: each call's name and last token
    std::vector<int> beforeE, afterE;       // slots standing before and after an 'E' of this level
    int i = b;
    while (i < e) {
        --budget_;
        const Token& tok = t[i];
        if (tok.kind == Tk::Op) {
            switch (tok.c) {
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
                break; // a '-' that is no difference, inside an operand's range
            }
            prevOperand = false;
            ++i;
            continue;
        }
        int last = i; // the last token of this operand
        if (tok.kind == Tk::Open) {
            last = tok.match;
        } else if (tok.kind == Tk::Name) {
            // argument := marker? ( character | op | name )* operand      after ';' or a '(' right after the name
            //           | marker? ( character | op | name )* operand ( token - name )*      after ':' or nothing
            // The argument runs from the name to its first operand (a number, pi or bracket group); after ':'
            // (written or not) it goes on to the next name, cut back to its last operand. A name with no operand
            // after it is no call: it and the rest of the range are read as they stand.
            int j = i + 1;
            while (j < e && !operandStart(j)) {
                --budget_;
                ++j;
            }
            if (j >= e) {
                prevOperand = false;
                ++i;
                continue;
            }
            last = t[j].kind == Tk::Open ? t[j].match : j;
            const bool semicolon =
                i + 1 < e && (t[i + 1].kind == Tk::Open || (t[i + 1].kind == Tk::Marker && t[i + 1].c == ';'));
            if (semicolon && SlotOperand(j, outer) >= 0)
                WrittenOut(SlotOperand(j, outer)); // written "mEe", the argument would be m alone
            if (!semicolon) {
                for (int k = last + 1; k < e && t[k].kind != Tk::Name && t[k].kind != Tk::Stop; ++k) {
                    --budget_;
                    if (t[k].kind == Tk::Open) {
                        k = t[k].match;
                        last = k;
                    } else if (operandEnd(k)) {
                        last = k;
                    }
                }
            }
            if (i == b && last == e - 1)
                return Unary(tok.fn, i + 1, e, depth, outer);
            if (outer)
                calls.emplace_back(i, last);
        } else if (!operandStart(i)) {
            prevOperand = false; // a marker or another character: no operand, and it keeps its neighbours apart
            ++i;
            continue;
        }
        if (prevOperand) {
            mul = i;
            mulImplicit = true;
        }
        if (SlotOperand(i, outer) >= 0)
            (sci >= 0 ? afterE : beforeE).push_back(SlotOperand(i, outer));
        i = last + 1;
        prevOperand = true;
    }
    // Written "mEe" after an 'E' of the same level, a slot's number would split there: "aEmEe" is (aEm)Ee.
    if (mul < 0 && div < 0 && pow < 0 && hash < 0)
        for (const int slot : afterE)
            WrittenOut(slot);

    if (outerDiffers_ && !calls.empty() && (mul >= 0 || div >= 0 || pow >= 0 || hash >= 0 || sci >= 0))
        Enclose(calls);
    if (mul >= 0)
        return Binary(ROperator::Product, b, mul, mulImplicit ? mul : mul + 1, e, depth, outer);
    if (div >= 0)
        return Binary(ROperator::Quotient, b, div, div + 1, e, depth, outer);
    if (pow >= 0)
        return Binary(ROperator::Power, b, pow, pow + 1, e, depth, outer);
    if (hash >= 0) {
        if (hash > b && operandEnd(hash - 1))
            return Binary(ROperator::Root, b, hash, hash + 1, e, depth, outer);
        return Unary(ROperator::SquareRoot, hash + 1, e, depth, outer);
    }
    if (sci >= 0)
        return Binary(ROperator::Scientific, b, sci, sci + 1, e, depth, outer);
    // Written "mEe", a slot's number would split an outer level that reads as nothing, and the parts below may
    // read what whitespace had kept apart there.
    if (outer)
        for (const int slot : beforeE)
            WrittenOut(slot);
    return Emit(ROperator::Invalid);
}

} // namespace

ParseStatus ParseSlots(std::string_view text, const short* tags, Code& code, std::vector<char>* exponents) {
    code.clear();
    thread_local Scratch scratch;
    Parser parser(code, scratch, exponents);
    return parser.Parse(Source{text.data(), tags, text.size()});
}

ParseStatus ParseArith(std::string_view text, Code& code) {
    return ParseSlots(text, nullptr, code);
}

} // namespace expr_internal
