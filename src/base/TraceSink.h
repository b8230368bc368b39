// The sink of a run's trace: the event engine tells it which events ran their actions and what each action
// changed. The trace writer of the run layer implements it; with no sink, the engine's hooks cost one null
// pointer check.
#pragma once

class SceneIG; // handed through to the writer, which reads it

class TraceSink {
public:
    // The conditions of event `ev` held, its actions are about to run.
    virtual void EventRan(int ev) = 0;
    // Around each action the engine runs.
    virtual void BeforeAction(const SceneIG& scene, int ev, int ai) = 0;
    virtual void AfterAction(const SceneIG& scene) = 0;

protected:
    ~TraceSink() = default;
};
