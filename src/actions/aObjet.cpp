// Object life actions: "Create" makes a live object from a definition, "Delete" removes objects,
// "Duplicate" copies them. All three keep the event's selection pointing at the same objects.
#include <stdexcept>
#include <utility>

#include "actions/ActionCall.h"
#include "actions/Actions.h"
#include "base/Fallbacks.h"
#include "base/Log.h"
#include "scene/SceneIG.h"

namespace {
// The selection drops the removed objects' indices, and every other index follows its object; an index past
// the end of the list moves down by the number of objects removed, all of them before it.
void FollowCompaction(std::vector<int>* list, const std::vector<int>& newIndex, int removed) {
    size_t kept = 0;
    for (const int index : *list)
        if (index < 0)
            (*list)[kept++] = index;
        else if (static_cast<size_t>(index) >= newIndex.size())
            (*list)[kept++] = index - removed;
        else if (newIndex[static_cast<size_t>(index)] >= 0)
            (*list)[kept++] = newIndex[static_cast<size_t>(index)];
    list->resize(kept);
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

void ActCreate(SceneIG* scene, std::vector<int>* selection, const CompiledAction& compiled) {
    const ActionCall call(scene, selection, compiled);
    // Found when the events were compiled: the definitions do not change while the scene plays.
    const int definition = compiled.Definition(0);
    if (definition < 0 || static_cast<size_t>(definition) >= scene->objectDefinitions.size()) {
        // no definition of that name: nothing to create
        ReportFallback(Mistake::UnknownObject, [&] { return "the scene defines no object named \"" + call.Text(0) + "\""; });
        return;
    }
    scene->objects.push_back(scene->objectDefinitions[static_cast<size_t>(definition)]);
    scene->objectNames.Appended(scene->objects);
    const size_t created = scene->objects.size() - 1;
    // Evaluated after the object exists but before it joins the selection, x first.
    scene->objects[created].x = ToFloatField(call.EvalParam(1));
    scene->objects[created].y = ToFloatField(call.EvalParam(2));
    if (selection)
        selection->push_back(static_cast<int>(created));
}

void ActDelete(SceneIG* scene, std::vector<int>* selection, const CompiledAction& compiled) {
    const ActionCall call(scene, selection, compiled);
    try {
        std::vector<int> doomed;
        if (!call.loc)
            doomed = NamedObjects(scene, compiled.Slot(0));
        else if (selection)
            doomed = AllBearing(scene, compiled.Slot(0), *selection);

        // The doomed objects are marked, then the others close up in one pass, in their order: removing k
        // objects of n costs n, not k times n. A repeated index removes its object once; an index outside the
        // scene stops the marking there (the objects marked before it are still removed) and is reported.
        constexpr int kNoIndex = -1; // designates nothing
        const size_t count = scene->objects.size();
        std::vector<int> newIndex(count, 0);
        bool outside = false, any = false;
        for (const int index : doomed) {
            if (index == kNoIndex)
                continue;
            if (index < 0 || static_cast<size_t>(index) >= count) {
                outside = true;
                break;
            }
            newIndex[static_cast<size_t>(index)] = kNoIndex;
            any = true;
        }
        if (any) {
            size_t kept = 0;
            for (size_t i = 0; i < count; ++i) {
                if (newIndex[i] == kNoIndex)
                    continue;
                if (kept != i)
                    scene->objects[kept] = std::move(scene->objects[i]);
                newIndex[i] = static_cast<int>(kept++);
            }
            scene->objects.erase(scene->objects.begin() + static_cast<long>(kept), scene->objects.end());
            scene->objectNames.Compacted(scene->objects, newIndex);
            if (selection)
                FollowCompaction(selection, newIndex, static_cast<int>(count - kept));
        }
        if (outside)
            throw std::out_of_range("Delete of an object index outside the scene");
    } catch (const std::out_of_range&) {
        EcrireLog("Suppression d'objet", "Erreur de suppression d'objet !");
    }
}

void ActDuplicate(SceneIG* scene, std::vector<int>* selection, const CompiledAction& compiled) {
    const ActionCall call(scene, selection, compiled);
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
