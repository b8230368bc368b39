// The objects an action designates by name (see Params.h).
#include "events/Params.h"

#include "events/Chercher.h"

std::vector<int> DesignatedObjects(const SceneIG* scene, const std::vector<int>* selection, int ev, int act) {
    const std::string* nom = ActionParam(scene, ev, act, 0);
    if (!nom)
        return {};
    if (ActionLoc(scene, ev, act))
        return selection ? ChercherListObjet(&scene->objects, *nom, selection) : std::vector<int>();
    return ChercherListObjet(scene, *nom);
}
