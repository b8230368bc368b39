// The objects an action designates by name (see Params.h).
#include "events/Params.h"

#include "events/Chercher.h"
#include "events/EventProgram.h"
#include "base/Fallbacks.h"

std::vector<int> DesignatedObjects(const SceneIG* scene, const std::vector<int>* selection, int ev, int act) {
    std::vector<int> out;
    DesignatedObjects(scene, selection, ev, act, out);
    return out;
}

void DesignatedObjects(const SceneIG* scene, const std::vector<int>* selection, int ev, int act,
                       std::vector<int>& out) {
    out.clear();
    const std::string* nom = ActionParam(scene, ev, act, 0);
    if (!nom)
        return;
    if (!ActionLoc(scene, ev, act)) {
        const std::vector<int>& named = NamedObjects(scene, CompiledActionParam(scene, ev, act, 0), *nom);
        out.assign(named.begin(), named.end());
        return;
    }
    if (!selection)
        return;
    // Index lists come from the event engine, which keeps them consistent with the object list; an element
    // outside it is a broken invariant, reported as an out-of-range error by at().
    for (int index : *selection)
        if (scene->objects.at(static_cast<size_t>(index)).nom == *nom)
            out.push_back(index);
}

void ReportUndefinedObject(const SceneIG* scene, const std::string& nom) {
    if (ChercherObjet(&scene->objectDefinitions, nom) < 0)
        ReportFallback(Mistake::UnknownObject, [&] { return "the scene defines no object named \"" + nom + "\""; });
}
