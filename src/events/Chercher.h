// Object selection: finding live objects by exact name, in the whole scene or within an index list.
#pragma once

#include <string>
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
