// Object selection: finding live objects by exact name, in the whole scene or within an index list.
#pragma once

#include <string>
#include <vector>

class Object;

int ChercherObjet(const std::vector<Object>* objects, const std::string& nom);
int ChercherObjet(const std::vector<Object>* objects, const std::string& nom, const std::vector<int>* list);
std::vector<int> ChercherListObjet(const std::vector<Object>* objects, const std::string& nom);
std::vector<int> ChercherListObjet(const std::vector<Object>* objects, const std::string& nom,
                                   const std::vector<int>* list);
std::vector<int> ChercherListObjetTri(const std::vector<Object>* objects, const std::string& nom,
                                      std::vector<int>* others);
std::vector<int> ChercherListObjetTri(const std::vector<Object>* objects, const std::string& nom,
                                      const std::vector<int>* list, std::vector<int>* others);
