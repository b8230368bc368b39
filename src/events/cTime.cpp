// Timer condition: a named timer of the scene has run for at least a duration. A timer that was never
// started holds, negated or not, so that an event resetting it runs in the first frame.
#include "events/ConditionSupport.h"
#include "events/Conditions.h"

bool CondTimer(SceneIG* scene, std::vector<int>* selection, const CompiledCondition& call) {
    const int timer = NamedTimer(scene, call.Slot(1));
    if (timer < 0) {
        if (ActiveFallbackWatcher() && !SceneEventsSet(scene, "ResetTimer", 0, call.Text(1)))
            ReportFallback(Mistake::UnsetTimer, [&] {
                return "no ResetTimer of the scene starts timer \"" + call.Text(1) +
                       "\": the condition holds in every frame";
            });
        return true;
    }
    // This condition reads references in the selection when it is NOT local, and in the whole scene when it is.
    const std::vector<int>* list = call.loc ? nullptr : selection;
    const double seconds = cond::EvalParam(scene, call, 0, list);
    // A duration that is not a number is never reached.
    const bool elapsed = scene->timers[static_cast<size_t>(timer)].GetElapsedTime() >= seconds;
    return elapsed != call.negated;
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
