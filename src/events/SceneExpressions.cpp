// Parameter expressions and CAL"..." texts compiled with a scene's events, their references resolved to what they
// read and to the scene's slots (see SceneExpressions.h).
#include "events/SceneExpressions.h"

#include <utility>

#include "base/Fallbacks.h"
#include "base/Numbers.h"
#include "expr/Parameter.h"
#include "scene/SceneIG.h"

namespace {

// Turns parameter expressions and mixed texts into a compiled form, so that the work on names is
// done once and not at each evaluation. CompileText cuts a text at its CAL parts and passes each
// to CompileExpression, which settles what a reference reads through ReadsOf and the two word
// tables. EvalText then joins the literal pieces and the computed values in their written order.
// Slots come from the scene given at compile time, so a result compiled with one belongs to that
// scene.
constexpr std::string_view kCalMarker = "CAL\"";

// The properties and the keywords: the one list of each, which the references, the docs and the checker read.
constexpr std::pair<std::string_view, Reads> kProperties[] = {
    {"x", Reads::X},           {"y", Reads::Y},         {"direc", Reads::Direc},
    {"sprite", Reads::Sprite}, {"anim", Reads::Anim},   {"forceX", Reads::ForceX},
    {"forceY", Reads::ForceY}, {"angle", Reads::Angle}, {"longueur", Reads::Longueur}};
constexpr std::pair<std::string_view, Reads> kKeywords[] = {
    {"random", Reads::Random}, {"SourisX", Reads::SourisX}, {"SourisY", Reads::SourisY},
    {"VueX", Reads::VueX},     {"VueY", Reads::VueY},       {"TempsFrame", Reads::TempsFrame}};

template <size_t N> Reads Find(const std::pair<std::string_view, Reads> (&words)[N], std::string_view word) {
    for (const auto& [name, reads] : words)
        if (word == name)
            return reads;
    // A word missing from the table is no error: it names a variable. The match is exact, so
    // "sourisX" is a variable while "SourisX" is the keyword.
    return Reads::Variable;
}

template <size_t N> std::vector<std::string_view> NamesOf(const std::pair<std::string_view, Reads> (&words)[N]) {
    std::vector<std::string_view> names;
    for (const auto& word : words)
        names.push_back(word.first);
    return names;
}

// A real in the general format with six significant digits ("2.5", "100", "123.457", "1e+06").
void AppendGeneral(std::string& out, double value) {
    char buffer[64];
    out.append(buffer, FormatGeneral6(buffer, buffer + sizeof buffer, value));
}

} // namespace

Reads ReadsOf(const ExprReference& r) {
    // A negative value means not resolved yet; otherwise the number stored by CompileExpression is
    // used and no word is compared.
    if (r.reads >= 0)
        return static_cast<Reads>(r.reads);
    return r.kind == ExprReference::Kind::Object ? Find(kProperties, r.property) : Find(kKeywords, r.name);
}

std::shared_ptr<const CompiledExpression> CompileExpression(const std::string& text, SceneIG* slots) {
    return CompileParameter(text, [slots](ExprReference& r) {
        const Reads reads = ReadsOf(r);
        r.reads = static_cast<int>(reads);
        if (!slots)
            return;
        const bool object = r.kind == ExprReference::Kind::Object;
        if (object)
            r.object = slots->objectNames.Slot(r.name);
        // The variable's name sits in a different field for each kind: OBJ(ball[speed]) takes
        // "speed" from the property, VAL(score[]) takes "score" from the name.
        if (reads == Reads::Variable)
            r.variable = object ? slots->objectVariableSlots.Slot(r.property) : slots->variableSlots.Slot(r.name);
    });
}

std::shared_ptr<const CompiledText> CompileText(const std::string& text, SceneIG* slots) {
    auto c = std::make_shared<CompiledText>();
    c->text = text;
    size_t from = 0;
    for (;;) {
        const size_t at = text.find(kCalMarker, from);
        if (at == std::string::npos)
            break;
        // In Hi CAL"1+2"! the marker is at 3, so the expression begins at 7 and closes at 10; the
        // next search starts at 11, leaving "!" as the text after.
        const size_t begin = at + kCalMarker.size();
        const size_t close = text.find('"', begin);
        const size_t end = close == std::string::npos ? text.size() : close;
        c->parts.push_back(CompiledText::Part{text.substr(from, at - from), text.substr(begin, end - begin),
                                              CompileExpression(text.substr(begin, end - begin), slots),
                                              close == std::string::npos});
        // Without a closing quote this is the text's size, where the next search finds nothing and
        // the final substr is still valid and gives an empty string.
        from = close == std::string::npos ? text.size() : close + 1;
    }
    c->after = text.substr(from);
    return c;
}

std::string EvalText(const CompiledText& c, ReferenceReader& reader) {
    if (c.parts.empty())
        return c.text;
    std::string out;
    for (const CompiledText::Part& part : c.parts) {
        out.append(part.before);
        if (part.unclosed)
            ReportFallback(Mistake::UnclosedCal, [&] { return "\"" + c.text + "\": CAL\" without its closing quote"; });
        // The value is shown, not read again, so it keeps the general format of reals.
        AppendGeneral(out, EvalParameter(*part.expression, reader));
    }
    out.append(c.after);
    return out;
}

std::vector<std::string_view> ObjectPropertyNames() {
    return NamesOf(kProperties);
}

std::vector<std::string_view> SceneValueKeywords() {
    return NamesOf(kKeywords);
}
