// Parameter expressions: OBJ(...) and VAL(...) references replaced by their numbers before the arithmetic is
// evaluated (EvalExp), and texts with embedded CAL"..." expressions (EvalTxt).
#pragma once

#include <memory>
#include <string>
#include <string_view>
#include <vector>

class SceneIG;
class CompiledExpression;

// objList: the selection list the references look objects up in, or nullptr for the whole scene.
// Texts are compiled once into their literal pieces and references (see Access.cpp).
double EvalExp(const std::string& text, SceneIG* scene, const std::vector<int>* objList);
// A parameter expression compiled once, as the events are: its literal pieces and references, and where that gives
// the same value, an arithmetic program whose references are loads. Evaluated as EvalExp evaluates its text. With
// `slots`, the scene it is evaluated in, each reference is compiled to its object name's slot and what it reads (a
// property, a keyword, or a variable's slot) instead of being looked up by name.
std::shared_ptr<const CompiledExpression> CompileExpression(const std::string& text, SceneIG* slots = nullptr);
double EvalExp(const CompiledExpression& expression, SceneIG* scene, const std::vector<int>* objList);
// The same value computed the long way, substituting the references into the text and parsing the result at
// every call: the reference EvalExp is checked against.
double EvalExpSubstituted(const std::string& text, SceneIG* scene, const std::vector<int>* objList);
// True when the text holds no OBJ or VAL reference: every evaluation then gives the same value, put in *value.
bool ConstantExp(const std::string& text, double* value);
bool ConstantExp(const CompiledExpression& expression, double* value);
std::string EvalTxt(const std::string& text, SceneIG* scene, const std::vector<int>* objList);
// A text compiled once, as the events are: its literal parts and its CAL"..." expressions. Evaluated as EvalTxt
// evaluates its text.
class CompiledText;
std::shared_ptr<const CompiledText> CompileText(const std::string& text, SceneIG* slots = nullptr);
std::string EvalTxt(const CompiledText& text, SceneIG* scene, const std::vector<int>* objList);

// The properties OBJ(name[property]) reads besides the object's own variables, and the keywords VAL(keyword[])
// reads besides the scene's variables, as the references above read them.
std::vector<std::string_view> ObjectPropertyNames();
std::vector<std::string_view> SceneValueKeywords();
