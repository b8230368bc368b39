// The parameter kinds' names and the documentation tables of conditions and actions, written from the family
// tables so that the docs say exactly what the player reads.
#include "events/EventDocs.h"

#include "events/EventTables.h"
#include "events/Vocabulary.h"
#include "platform/Keys.h"

namespace {

// For the kinds with a closed word list, `write` is only the remark placed after the words, so it
// may be empty; for the others it opens the cell.
struct KindText {
    ParamKind kind;
    const char* name;
    const char* write;
};

// The rows appear in the docs in this order. A kind added to ParamKind needs a row here, or
// ParamKindName answers "?" for it and the kinds table leaves it out.
const KindText kKinds[] = {
    {ParamKind::Object, "object", "the name of an object of the scene, exact and case-sensitive"},
    {ParamKind::Expression, "expression",
     "a number or a computation: `2*OBJ(ball[x])+1`, `VAL(score[])`; decimals with a point, `1.05`"},
    {ParamKind::Compare, "comparison", "(not `==`, not `=<`)"},
    {ParamKind::Assign, "operator", "(not `+=`, not `x`)"},
    {ParamKind::Key, "key", "a key name, exact and case-sensitive (`Return` is the Enter key)"},
    {ParamKind::Button, "button", ""},
    {ParamKind::Colour, "colour",
     "`red;green;blue`, three expressions from 0 to 255 separated by `;` (no `CAL\"...\"`: that belongs in texts)"},
    {ParamKind::SoundFile, "file", "a sound or music file, relative to the game's directory, case as on disk"},
    {ParamKind::Scene, "scene", "the name of a scene of the game"},
    {ParamKind::Timer, "timer", "a timer name, started by `ResetTimer` in the same scene"},
    {ParamKind::SceneVariable, "variable", "a scene variable name, set by `ModVarScene`"},
    {ParamKind::ObjectVariable, "object variable", "an object variable name, set by `ModVarObjet`"},
    {ParamKind::Text, "text", "a text shown as written; `CAL\"expression\"` parts are replaced by their values"},
    {ParamKind::Persistence, "persistence", "a number: `0` lasts one frame, `1` forever, between them fades"},
    {ParamKind::Channel, "channel", "a channel number from 0 to 15 (an expression)"},
    {ParamKind::Unused, "(unused)", "a slot nothing reads: leave it empty"},
};

// The words of a closed vocabulary as the docs list them: "`=`, `<` or `>`".
std::string Words(ParamKind kind) {
    const std::vector<std::string> words = VocabularyWords(kind);
    std::string out;
    // The first word takes no separator, the last " or " and those between ", ": three words a, b,
    // c give `a`, `b` or `c`. Testing i == 0 first keeps a single word free of " or ".
    for (size_t i = 0; i < words.size(); ++i)
        out += std::string(i == 0 ? "" : i + 1 == words.size() ? " or " : ", ") + "`" + words[i] + "`";
    return out;
}

std::string Kinds(const ParamKinds& kinds) {
    std::string out;
    for (int i = 0; i < kinds.size(); ++i)
        out += std::string(i ? ", " : "") + ParamKindName(kinds[i]);
    return out;
}

} // namespace

// Searches kKinds in order; the result is a string literal, so callers may keep the pointer.
const char* ParamKindName(ParamKind kind) {
    for (const KindText& k : kKinds)
        if (k.kind == kind)
            return k.name;
    return "?";
}

std::string EventTablesMarkdown() {
    std::string out = "### Parameter kinds\n\n| kind | what to write |\n|---|---|\n";
    for (const KindText& k : kKinds) {
        out += std::string("| ") + k.name + " | ";
        // These words come from the vocabulary itself. The space is added only before a remark, so
        // the button cell gains no extra one.
        if (k.kind == ParamKind::Compare || k.kind == ParamKind::Assign || k.kind == ParamKind::Button)
            out += Words(k.kind) + (k.write[0] ? " " : "");
        out += k.write;
        // One-character names are covered by the range `a`…`z`, so only longer ones are listed one
        // by one.
        if (k.kind == ParamKind::Key) {
            out += ": `a`…`z`";
            for (std::string_view name : KeyNames())
                if (name.size() > 1)
                    out += ", `" + std::string(name) + "`";
        }
        out += " |\n";
    }
    // The leading newline leaves a blank line that ends the table above before the next heading.
    out += "\n### Conditions\n\n| name | parameters | holds when |\n|---|---|---|\n";
    // The returned vector lives until the loop ends. A row whose condition ignores its negation
    // flag gets the remark in its last cell.
    for (const ConditionTable& t : AllConditionTables())
        for (size_t i = 0; i < t.count; ++i)
            out += "| `" + std::string(t.entries[i].name) + "` | " + Kinds(t.entries[i].parameters) + " | " +
                   t.entries[i].summary + (t.entries[i].negatable ? "" : " (`Contraire` is not read)") + " |\n";
    out += "\n### Actions\n\n| name | parameters | effect |\n|---|---|---|\n";
    for (const ActionTable& t : AllActionTables())
        for (size_t i = 0; i < t.count; ++i)
            out += "| `" + std::string(t.entries[i].name) + "` | " + Kinds(t.entries[i].parameters) + " | " +
                   t.entries[i].summary + " |\n";
    return out;
}
