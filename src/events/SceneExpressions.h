// Parameter expressions and CAL"..." texts compiled with a scene's events: each reference resolved once to what it
// reads (a property, a keyword, a variable) and, compiled with the scene, to the slots of its object's name and of
// its variable's; and the one list of the properties and keywords references read.
#pragma once

#include <memory>
#include <string>
#include <string_view>
#include <vector>

class CompiledExpression;
class ReferenceReader;
class SceneIG;
struct ExprReference;

// What a reference reads: an OBJ property, a VAL keyword, or (any other word) a variable of that name.
enum class Reads : unsigned char {
    // OBJ properties
    X,
    Y,
    Direc,
    Sprite,
    Anim,
    ForceX,
    ForceY,
    Angle,
    Longueur,
    // VAL keywords
    Random,
    SourisX,
    SourisY,
    VueX,
    VueY,
    TempsFrame,
    Variable,
};

// What a reference reads: as it was resolved when compiled, else from its property (OBJ) or its keyword (VAL).
Reads ReadsOf(const ExprReference& reference);

// A parameter expression compiled once, as the events are (see expr/Parameter.h), each reference resolved to what it
// reads. With `slots`, the scene it is evaluated in, an OBJ reference also holds its object name's slot and a
// variable reference the slot of its variable's name (an object variable, a scene variable), read in place of the
// names.
std::shared_ptr<const CompiledExpression> CompileExpression(const std::string& text, SceneIG* slots = nullptr);

// A text compiled once, as the events are: cut at its CAL"..." parts, each part's literal text before it and its
// expression compiled (as above), then the text after the last part.
class CompiledText {
public:
    struct Part {
        std::string before;
        std::string written; // the expression as written between CAL" and its closing quote
        std::shared_ptr<const CompiledExpression> expression;
        bool unclosed = false; // no closing quote: the expression runs to the end of the text
    };
    std::string text;
    std::vector<Part> parts;
    std::string after;
};
std::shared_ptr<const CompiledText> CompileText(const std::string& text, SceneIG* slots = nullptr);
// The text with each CAL"..." part replaced by its value in the general format of reals, its references read
// through `reader`. A part without its closing quote runs to the end of the text and is reported.
std::string EvalText(const CompiledText& text, ReferenceReader& reader);

// The properties OBJ(name[property]) reads besides the object's own variables, and the keywords VAL(keyword[])
// reads besides the scene's variables, as the references read them.
std::vector<std::string_view> ObjectPropertyNames();
std::vector<std::string_view> SceneValueKeywords();
