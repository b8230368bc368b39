// Object selection: live objects found by exact name (length, then bytes), in the whole object list in
// ascending index order or within an index list in the list's order, repetitions kept.
#include "events/Chercher.h"

#include <cstring>

#include "model/Object.h"
#include "scene/SceneIG.h"

namespace {
// Exact name match: length, then bytes. Names of different kinds mostly differ in their first byte, which
// settles the comparison without a call to memcmp.
inline bool SameName(const std::string& a, const std::string& b) {
    const size_t n = a.size();
    return n == b.size() && (n == 0 || (a[0] == b[0] && std::memcmp(a.data(), b.data(), n) == 0));
}

// Index lists come from the event engine, which keeps them consistent with the object list; an element
// outside it is a broken invariant, reported as an out-of-range error by at().
const Object& ObjectAt(const std::vector<Object>* objects, int index) {
    return objects->at(static_cast<size_t>(index));
}
} // namespace

int ChercherObjet(const std::vector<Object>* objects, const std::string& nom) {
    const int n = static_cast<int>(objects->size());
    for (int i = 0; i < n; ++i)
        if (SameName((*objects)[static_cast<size_t>(i)].nom, nom))
            return i;
    return -1;
}

int ChercherObjet(const std::vector<Object>* objects, const std::string& nom, const std::vector<int>* list) {
    for (int index : *list)
        if (SameName(ObjectAt(objects, index).nom, nom))
            return index;
    return -1;
}

std::vector<int> ChercherListObjet(const std::vector<Object>* objects, const std::string& nom) {
    std::vector<int> result;
    const int n = static_cast<int>(objects->size());
    for (int i = 0; i < n; ++i)
        if (SameName((*objects)[static_cast<size_t>(i)].nom, nom))
            result.push_back(i);
    return result;
}

std::vector<int> ChercherListObjet(const std::vector<Object>* objects, const std::string& nom,
                                   const std::vector<int>* list) {
    std::vector<int> result;
    for (int index : *list)
        if (SameName(ObjectAt(objects, index).nom, nom))
            result.push_back(index);
    return result;
}

std::vector<int> ChercherListObjetTri(const std::vector<Object>* objects, const std::string& nom,
                                      std::vector<int>* others) {
    std::vector<int> result;
    const int n = static_cast<int>(objects->size());
    for (int i = 0; i < n; ++i) {
        if (SameName((*objects)[static_cast<size_t>(i)].nom, nom))
            result.push_back(i);
        else
            others->push_back(i);
    }
    return result;
}

std::vector<int> ChercherListObjetTri(const std::vector<Object>* objects, const std::string& nom,
                                      const std::vector<int>* list, std::vector<int>* others) {
    std::vector<int> result;
    for (int index : *list) {
        if (SameName(ObjectAt(objects, index).nom, nom))
            result.push_back(index);
        else
            others->push_back(index);
    }
    return result;
}

const std::vector<int>& ChercherListObjet(const SceneIG* scene, const std::string& nom) {
    return scene->objectNames.Find(scene->objects, nom);
}

int ChercherObjet(const SceneIG* scene, const std::string& nom) {
    const std::vector<int>& named = ChercherListObjet(scene, nom);
    return named.empty() ? -1 : named.front();
}
