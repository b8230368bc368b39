// Object selection: finding live objects by exact name, in the whole scene or within an index list; and the names
// the scene's events set.
#pragma once

#include <string>
#include <string_view>
#include <vector>

class Object;
class SceneIG;

int ChercherObjet(const std::vector<Object>* objects, const std::string& nom);
int ChercherObjet(const std::vector<Object>* objects, const std::string& nom, const std::vector<int>* list);
std::vector<int> ChercherListObjet(const std::vector<Object>* objects, const std::string& nom);
std::vector<int> ChercherListObjet(const std::vector<Object>* objects, const std::string& nom,
                                   const std::vector<int>* list);
std::vector<int> ChercherListObjetTri(const std::vector<Object>* objects, const std::string& nom,
                                      std::vector<int>* others);
std::vector<int> ChercherListObjetTri(const std::vector<Object>* objects, const std::string& nom,
                                      const std::vector<int>* list, std::vector<int>* others);

// The same searches in the whole scene through its name index: the objects named `nom` in ascending index order
// (valid until the object list next changes), and the first of them or -1.
const std::vector<int>& ChercherListObjet(const SceneIG* scene, const std::string& nom);
int ChercherObjet(const SceneIG* scene, const std::string& nom);

// Whether an action of the scene's events named `action` has `name` as its parameter k: what tells a variable or a
// timer that the game never sets from one it has not set yet (read for the fallback reports only).
bool SceneEventsSet(const SceneIG* scene, std::string_view action, int k, const std::string& name);
