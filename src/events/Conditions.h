// The conditions an event can test, one function per condition name. Each takes the live scene, the event's
// selection list (which object conditions replace) and the condition's compiled call;
// the key, mouse-button and camera conditions also take the input state or the view.
#pragma once

#include <string>
#include <vector>

struct CompiledCondition;
class InputState;
class Scene;
class SceneIG;
class View;

// Comparisons of an object value with an expression (parameters: object name, expression, operator).
bool CondPosX(SceneIG* scene, std::vector<int>* selection, const CompiledCondition& call);
bool CondPosY(SceneIG* scene, std::vector<int>* selection, const CompiledCondition& call);
bool CondAnim(SceneIG* scene, std::vector<int>* selection, const CompiledCondition& call);
bool CondSprite(SceneIG* scene, std::vector<int>* selection, const CompiledCondition& call);
bool CondDirection(SceneIG* scene, std::vector<int>* selection, const CompiledCondition& call);
bool CondPlan(SceneIG* scene, std::vector<int>* selection, const CompiledCondition& call);
bool CondOpacityObjet(SceneIG* scene, std::vector<int>* selection, const CompiledCondition& call);
// Object name, variable name, expression, operator.
bool CondVarObjet(SceneIG* scene, std::vector<int>* selection, const CompiledCondition& call);
// The number of objects of a name compared with an expression.
bool CondNbObjet(SceneIG* scene, std::vector<int>* selection, const CompiledCondition& call);
// Scene values compared with an expression; the selection is left alone.
bool CondVarScene(SceneIG* scene, std::vector<int>* selection, const CompiledCondition& call);
bool CondSourisX(SceneIG* scene, std::vector<int>* selection, const CompiledCondition& call);
bool CondSourisY(SceneIG* scene, std::vector<int>* selection, const CompiledCondition& call);
bool CondCameraX(SceneIG* scene, std::vector<int>* selection, const CompiledCondition& call, View* view);
bool CondCameraY(SceneIG* scene, std::vector<int>* selection, const CompiledCondition& call, View* view);

// Input state.
bool CondKeyPressed(const InputState* input, const CompiledCondition& call);
// The key names the scene's KeyPressed conditions test, each once, in the order they first appear; names that
// are no key are left out. A page played by touch offers one on-screen control for each.
std::vector<std::string> KeysTested(const Scene& scene);
bool CondSourisBouton(const InputState* input, const CompiledCondition& call);
bool CondSourisSurObjet(SceneIG* scene, std::vector<int>* selection, const CompiledCondition& call);

// Objects of two names touching each other.
bool CondCollision(SceneIG* scene, std::vector<int>* selection, const CompiledCondition& call);

// Visibility and defined variables.
bool CondVisibleObjet(SceneIG* scene, std::vector<int>* selection, const CompiledCondition& call);
bool CondInvisibleObjet(SceneIG* scene, std::vector<int>* selection, const CompiledCondition& call);
bool CondVarObjetDef(SceneIG* scene, std::vector<int>* selection, const CompiledCondition& call);
bool CondVarSceneDef(SceneIG* scene, std::vector<int>* selection, const CompiledCondition& call);

// A named timer reaching a duration, and two expressions being equal.
bool CondTimer(SceneIG* scene, std::vector<int>* selection, const CompiledCondition& call);
bool CondEgal(SceneIG* scene, std::vector<int>* selection, const CompiledCondition& call);
