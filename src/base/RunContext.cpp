// The context in force on each thread, and the process's own for whatever plays no run.
#include "base/RunContext.h"

namespace {
thread_local RunContext* g_current = nullptr;

// Never destroyed: objects of static duration may still withdraw from its tracer while the process ends.
RunContext& ProcessRun() {
    static RunContext* const process = new RunContext;
    return *process;
}
} // namespace

RunContext& CurrentRun() {
    return g_current ? *g_current : ProcessRun();
}

RunScope::RunScope(RunContext& run) : previous_(g_current) {
    g_current = &run;
}

RunScope::~RunScope() {
    g_current = previous_;
}
