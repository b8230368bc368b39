// Number slots in compiled arithmetic. Both parsers read a run of digits and '.' as one number whatever its digits
// are (its digits only give the number's value), so a text whose slots hold such runs parses into the same program
// for every number written there, each slot's number being one pushed value. Compiling writes each slot as "1"
// and then, one slot at a time, as "2": the one instruction that changes is the slot's. A '-' before a slot is
// text the parser reads like any other, so each way of signing the slots is compiled on its own.
#include "expr/SlotProgram.h"

#include <cstring>

#include "expr/ExprInternal.h"

namespace {

using expr_internal::Code;
using expr_internal::Instr;

// Literal text longer than this is left to the text path: the general parser's budget counts characters, and
// below this size no text, whatever numbers stand in its slots, comes near it.
constexpr std::size_t kMaxLiteralLength = 300;

bool IsDigitOrDot(char c) {
    return (c >= '0' && c <= '9') || c == '.';
}

bool SameInstr(const Instr& a, const Instr& b) {
    return a.op == b.op && a.pair == b.pair && std::memcmp(&a.value, &b.value, sizeof a.value) == 0;
}

std::string Written(const std::vector<std::string>& literals, unsigned negative, int changed) {
    std::string text = literals[0];
    for (std::size_t i = 1; i < literals.size(); ++i) {
        if (negative & (1u << (i - 1)))
            text += '-';
        text += static_cast<int>(i - 1) == changed ? '2' : '1';
        text += literals[i];
    }
    return text;
}

} // namespace

struct SlotProgram::Signed {
    Code code;           // empty when this signing was not compiled
    std::vector<int> at; // the instruction that pushes each slot's value
};

SlotProgram::SlotProgram() = default;
SlotProgram::~SlotProgram() = default;
SlotProgram::SlotProgram(SlotProgram&&) noexcept = default;
SlotProgram& SlotProgram::operator=(SlotProgram&&) noexcept = default;

bool SlotProgram::Compile(const std::vector<std::string>& literals) {
    programs_.clear();
    if (literals.empty() || literals.size() - 1 > static_cast<std::size_t>(kMaxSlots))
        return false;
    const int slots = static_cast<int>(literals.size() - 1);
    std::size_t length = 0;
    for (std::size_t i = 0; i < literals.size(); ++i) {
        const std::string& l = literals[i];
        length += l.size();
        // Between two slots there must be text, and no digit or '.' may touch a slot's number.
        if (i > 0 && i < literals.size() - 1 && l.empty())
            return false;
        if (i > 0 && !l.empty() && IsDigitOrDot(l.front()))
            return false;
        if (i < literals.size() - 1 && !l.empty() && IsDigitOrDot(l.back()))
            return false;
    }
    if (length > kMaxLiteralLength)
        return false;

    std::vector<Signed> programs(std::size_t{1} << slots);
    bool any = false;
    for (unsigned negative = 0; negative < programs.size(); ++negative) {
        Signed& p = programs[negative];
        if (expr_internal::ParseArith(Written(literals, negative, -1), p.code) != expr_internal::ParseStatus::Ok) {
            p.code.clear();
            continue;
        }
        bool ok = true;
        Code variant;
        for (int s = 0; s < slots && ok; ++s) {
            ok = expr_internal::ParseArith(Written(literals, negative, s), variant) == expr_internal::ParseStatus::Ok &&
                 variant.size() == p.code.size();
            int at = -1;
            for (std::size_t j = 0; ok && j < variant.size(); ++j) {
                if (SameInstr(variant[j], p.code[j]))
                    continue;
                ok = at < 0 && p.code[j].op == ROperator::Constant && p.code[j].value == 1.0 &&
                     variant[j].op == ROperator::Constant && variant[j].value == 2.0;
                at = static_cast<int>(j);
            }
            for (int earlier : p.at)
                ok = ok && earlier != at;
            ok = ok && at >= 0;
            p.at.push_back(at);
        }
        if (!ok) {
            p.code.clear();
            p.at.clear();
            continue;
        }
        any = true;
    }
    if (any)
        programs_ = std::move(programs);
    return any;
}

bool SlotProgram::Run(const double* magnitudes, unsigned negative, double* value) const {
    if (negative >= programs_.size() || programs_[negative].code.empty())
        return false;
    const Signed& p = programs_[negative];
    // Evaluations do not nest; the scratch code keeps its storage from one to the next.
    thread_local Code code;
    code.assign(p.code.begin(), p.code.end());
    for (std::size_t s = 0; s < p.at.size(); ++s)
        code[static_cast<std::size_t>(p.at[s])].value = magnitudes[s];
    *value = expr_internal::RunCode(code.data(), code.size());
    return true;
}

double SlotNumber(const char* digits, std::size_t n) {
    return expr_internal::LeadingDecimal(digits, n);
}
