// Object life actions: "Create" makes a live object from a definition, "Delete" removes objects,
// "Duplicate" copies them. All three keep the event's selection pointing at the same objects.
#include <algorithm>
#include <stdexcept>

#include "actions/ActionCall.h"
#include "actions/Actions.h"
#include "events/Chercher.h"
#include "runtime/Fallbacks.h"
#include "runtime/Log.h"
#include "scene/SceneIG.h"

namespace {
// The selection of the object at `removed` is dropped and every higher index moves down by one, as the
// objects after it did.
void ForgetRemovedIndex(std::vector<int>* list, int removed) {
    list->erase(std::remove(list->begin(), list->end(), removed), list->end());
    for (int& index : *list)
        if (index > removed)
            --index;
}

const ActionEntry kObjetActions[] = {
    {"Create",
     CallUsual<ActCreate>,
     {pk::Object, pk::Expression, pk::Expression},
     "create an object of that kind at (x, y) and select it"},
    {"Delete", CallUsual<ActDelete>, {pk::Object}, "remove the objects"},
    {"Duplicate", CallUsual<ActDuplicate>, {pk::Object}, "copy each object once and select the copies"},
};
} // namespace

void ActCreate(SceneIG* scene, std::vector<int>* selection, int eventIndex, int actionIndex) {
    const ActionCall call(scene, selection, eventIndex, actionIndex);
    if (!call.Has(3))
        return;
    const int definition = ChercherObjet(&scene->objectDefinitions, *call.Param(0));
    if (definition < 0) { // no definition of that name: nothing to create
        ReportFallback("unknown-object",
                       [&] { return "the scene defines no object named \"" + *call.Param(0) + "\""; });
        return;
    }
    scene->objects.push_back(scene->objectDefinitions[static_cast<size_t>(definition)]);
    scene->objectNames.Appended(scene->objects);
    const size_t created = scene->objects.size() - 1;
    // Evaluated after the object exists but before it joins the selection, x first.
    scene->objects[created].x = ToFloatField(call.Eval(*call.Param(1)));
    scene->objects[created].y = ToFloatField(call.Eval(*call.Param(2)));
    if (selection)
        selection->push_back(static_cast<int>(created));
}

void ActDelete(SceneIG* scene, std::vector<int>* selection, int eventIndex, int actionIndex) {
    const ActionCall call(scene, selection, eventIndex, actionIndex);
    try {
        const std::string* name = call.Param(0);
        if (!name)
            throw std::out_of_range("Delete without an object name");
        std::vector<int> doomed;
        if (!call.loc)
            doomed = NamedObjects(scene, CompiledActionParam(scene, eventIndex, actionIndex, 0), *name);
        else if (selection)
            doomed = ChercherListObjet(&scene->objects, *name, selection);

        // An index met again after its object was removed designates nothing more.
        constexpr int kAlreadyRemoved = -1;
        for (size_t i = 0; i < doomed.size(); ++i) {
            const int removed = doomed[i];
            if (removed == kAlreadyRemoved)
                continue;
            if (removed < 0 || static_cast<size_t>(removed) >= scene->objects.size())
                throw std::out_of_range("Delete of an object index outside the scene");
            // The object goes away: its name is taken, not copied.
            const std::string removedName = std::move(scene->objects[static_cast<size_t>(removed)].nom);
            scene->objects.erase(scene->objects.begin() + removed);
            scene->objectNames.Erased(scene->objects, removed, removedName);
            if (selection)
                ForgetRemovedIndex(selection, removed);
            for (size_t j = i + 1; j < doomed.size(); ++j) {
                if (doomed[j] == removed)
                    doomed[j] = kAlreadyRemoved;
                else if (doomed[j] > removed)
                    --doomed[j];
            }
        }
    } catch (const std::out_of_range&) {
        EcrireLog("Suppression d'objet", "Erreur de suppression d'objet !");
    }
}

void ActDuplicate(SceneIG* scene, std::vector<int>* selection, int eventIndex, int actionIndex) {
    const ActionCall call(scene, selection, eventIndex, actionIndex);
    // Determined once, so the copies appended below are not copied again by this same action.
    for (int index : call.Designated()) {
        scene->objects.push_back(scene->objects[static_cast<size_t>(index)]);
        scene->objectNames.Appended(scene->objects);
        if (selection)
            selection->push_back(static_cast<int>(scene->objects.size() - 1));
    }
}

ActionTable ObjetActionTable() {
    return MakeActionTable(kObjetActions);
}
