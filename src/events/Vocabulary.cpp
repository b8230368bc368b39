// The closed vocabularies of parameter kinds: one table per kind, read by the parsers below and listed for the
// checker and the docs.
#include "events/Vocabulary.h"

#include "platform/Keys.h"

namespace {

// One row of a vocabulary: the exact text and the value it parses to.
template <typename Value> struct Word {
    std::string_view text;
    Value value;
};

// Row order is also the order in which VocabularyWords lists the texts.
constexpr Word<Comparison> kComparisons[] = {
    {"=", Comparison::Equal},      {"<", Comparison::Less},          {">", Comparison::Greater},
    {"<=", Comparison::LessEqual}, {">=", Comparison::GreaterEqual}, {"!=", Comparison::Different},
};

constexpr Word<Assignment> kAssignments[] = {
    {"=", Assignment::Set},      {"+", Assignment::Add},    {"-", Assignment::Subtract},
    {"*", Assignment::Multiply}, {"/", Assignment::Divide},
};

// The whole text must match, so "<=" never stops at the "<" row, while "==" or an empty text gives
// `none`. N is deduced from the table, so a new row needs no count changed.
template <typename Value, size_t N> Value Find(const Word<Value> (&table)[N], std::string_view text, Value none) {
    for (const Word<Value>& w : table)
        if (w.text == text)
            return w.value;
    return none;
}

template <typename Value, size_t N> std::vector<std::string> Texts(const Word<Value> (&table)[N]) {
    std::vector<std::string> out;
    for (const Word<Value>& w : table)
        out.emplace_back(w.text);
    return out;
}

} // namespace

Comparison ParseComparison(std::string_view text) {
    return Find(kComparisons, text, Comparison::None);
}

Assignment ParseAssignment(std::string_view text) {
    return Find(kAssignments, text, Assignment::None);
}

// Compare and Assign are listed from the same tables the parsers search, so a word added there is
// both accepted and listed. Key and Button come from the platform's name lists, copied into
// strings the caller owns.
std::vector<std::string> VocabularyWords(ParamKind kind) {
    std::vector<std::string> out;
    switch (kind) {
    case ParamKind::Compare:
        return Texts(kComparisons);
    case ParamKind::Assign:
        return Texts(kAssignments);
    case ParamKind::Key:
        for (std::string_view k : KeyNames())
            out.emplace_back(k);
        return out;
    case ParamKind::Button:
        for (std::string_view b : MouseButtonNames())
            out.emplace_back(b);
        return out;
    // Open kinds have no fixed words, so the list stays empty.
    default:
        return out;
    }
}
