// Parameter expressions: OBJ(...) and VAL(...) references replaced by their numbers before the arithmetic is
// evaluated (EvalExp), and texts with embedded CAL"..." expressions (EvalTxt).
#pragma once

#include <string>
#include <vector>

class SceneIG;
class CompiledExpression;
class CompiledText;

// objList: the selection list the references look objects up in, or nullptr for the whole scene.
// Texts are compiled once, through a cache keyed by text (see expr/Parameter.h).
double EvalExp(const std::string& text, SceneIG* scene, const std::vector<int>* objList);
// A parameter expression compiled with the events (CompileExpression, in events/SceneExpressions.h), evaluated as
// EvalExp evaluates its text, through the slots its references were compiled to.
double EvalExp(const CompiledExpression& expression, SceneIG* scene, const std::vector<int>* objList);
// The same value computed the long way, substituting the references into the text and parsing the result at
// every call: the reference EvalExp is checked against.
double EvalExpSubstituted(const std::string& text, SceneIG* scene, const std::vector<int>* objList);
// True when the text holds no OBJ or VAL reference: every evaluation then gives the same value, put in *value.
bool ConstantExp(const std::string& text, double* value);
bool ConstantExp(const CompiledExpression& expression, double* value);
std::string EvalTxt(const std::string& text, SceneIG* scene, const std::vector<int>* objList);
// A text compiled with the events (CompileText), evaluated as EvalTxt evaluates its text.
std::string EvalTxt(const CompiledText& text, SceneIG* scene, const std::vector<int>* objList);
