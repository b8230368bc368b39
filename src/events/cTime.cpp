// Timer condition: a named timer of the scene has run for at least a duration. A timer that was never
// started holds, negated or not, so that an event resetting it runs in the first frame.
#include "events/ConditionSupport.h"
#include "events/Conditions.h"

bool CondTimer(SceneIG* scene, std::vector<int>* selection, int eventIndex, int conditionIndex) {
    const std::string* duration = ConditionParam(scene, eventIndex, conditionIndex, 0);
    const std::string* nom = ConditionParam(scene, eventIndex, conditionIndex, 1);
    if (!duration || !nom)
        return false;
    const int timer = NamedTimer(scene, CompiledConditionParam(scene, eventIndex, conditionIndex, 1), *nom);
    if (timer < 0) {
        if (ActiveFallbackWatcher() && !SceneEventsSet(scene, "ResetTimer", 0, *nom))
            ReportFallback(Mistake::UnsetTimer, [&] {
                return "no ResetTimer of the scene starts timer \"" + *nom + "\": the condition holds in every frame";
            });
        return true;
    }
    // This condition reads references in the selection when it is NOT local, and in the whole scene when it is.
    const std::vector<int>* list = ConditionLoc(scene, eventIndex, conditionIndex) ? nullptr : selection;
    const double seconds = cond::EvalConditionParam(scene, eventIndex, conditionIndex, 0, list);
    // A duration that is not a number is never reached.
    const bool elapsed = scene->timers[static_cast<size_t>(timer)].GetElapsedTime() >= seconds;
    return elapsed != ConditionContraire(scene, eventIndex, conditionIndex);
}

namespace {
const ConditionEntry kTimeConditions[] = {
    {"Timer",
     &cond::Call<CondTimer>,
     {pk::Expression, pk::Timer},
     "the timer has run that many seconds (a timer never reset holds at once)"},
};
} // namespace

ConditionTable TimeConditionTable() {
    return {kTimeConditions, std::size(kTimeConditions)};
}
