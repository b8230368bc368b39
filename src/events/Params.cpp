// The objects an action designates by name (see Params.h).
#include "events/Params.h"

#include "events/EventProgram.h"
#include "base/Fallbacks.h"

void DesignatedObjects(SceneIG* scene, const std::vector<int>* selection, const CompiledAction& call,
                       std::vector<int>& out) {
    out.clear();
    const int slot = call.Slot(0);
    if (!call.loc) {
        const std::vector<int>& named = NamedObjects(scene, slot);
        out.assign(named.begin(), named.end());
        return;
    }
    if (!selection)
        return;
    // Index lists come from the event engine, which keeps them consistent with the object list; an element
    // outside it is a broken invariant, thrown as an out-of-range error.
    const std::vector<int>& slots = scene->objectNames.SlotsByIndex(scene->objects);
    for (int index : *selection)
        if (slots.at(static_cast<size_t>(index)) == slot)
            out.push_back(index);
}

void ReportUndefinedObject(const CompiledCall& call, int k) {
    if (call.Definition(k) < 0)
        ReportFallback(Mistake::UnknownObject, [&] { return "the scene defines no object named \"" + call.Text(k) + "\""; });
}
