// Scenes built by hand, played one call at a time: the scene's events compiled as the scene loader compiles them,
// then one condition or one action run through its compiled call, as a frame runs it.
#pragma once

#include <vector>

#include "events/EventProgram.h"
#include "events/EventTables.h"
#include "model/Scene.h"
#include "scene/SceneIG.h"

namespace testsupport {

// Compiles the scene's events into its program, scene names resolving against `scenes` when given.
inline const EventProgram& Compile(SceneIG& scene, const std::vector<Scene>* scenes = nullptr) {
    CompileEvents(scene, scenes);
    return *scene.program;
}

// Compiles ctx.scene's events, then evaluates condition `ci` of event `ev`: false when it does not run (an
// unknown name, too few parameters), as in a frame.
inline bool RunCondition(const EventContext& ctx, std::vector<int>* selection, int ev = 0, int ci = 0) {
    const CompiledCondition& call =
        Compile(*ctx.scene).events.at(static_cast<size_t>(ev)).conditions.at(static_cast<size_t>(ci));
    return call.runs && call.entry->fn(ctx, selection, call);
}

// Compiles ctx.scene's events, then runs action `ai` of event `ev` when it runs in a frame (a row of the tables
// given every parameter it reads).
inline void RunAction(const EventContext& ctx, std::vector<int>* selection, int ev = 0, int ai = 0) {
    const CompiledAction& call =
        Compile(*ctx.scene).events.at(static_cast<size_t>(ev)).actions.at(static_cast<size_t>(ai));
    if (call.kind == ActionKind::Table)
        call.entry->fn(ctx, selection, call);
}

} // namespace testsupport
