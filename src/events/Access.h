// Parameter expressions: OBJ(...) and VAL(...) references replaced by their numbers before the arithmetic is
// evaluated (EvalExp), and texts with embedded CAL"..." expressions (EvalTxt).
#pragma once

#include <string>
#include <vector>

class SceneIG;

// objList: the selection list the references look objects up in, or nullptr for the whole scene.
double EvalExp(const std::string& text, SceneIG* scene, const std::vector<int>* objList);
std::string EvalTxt(const std::string& text, SceneIG* scene, const std::vector<int>* objList);
