// GestionEvent: evaluates every event of the live scene once per frame.
#pragma once

class Game;
struct RunContext;
class InputState;
class SceneIG;
class View;
class Window;

// How a frame's events end: the frame goes on (drawn), the game ends, or another scene is loaded.
struct EventsResult {
    enum class Next { Frame, Quit, Scene };
    Next next = Next::Frame;
    int scene = -1; // Next::Scene: the index of the scene to load
};

// `run`: the context of the run being stepped (its fallback and trace sinks), handed to every condition and action.
EventsResult GestionEvent(SceneIG* scene, const InputState& input, View& view, Window& window, bool firstFrame,
                          float& timeCorrection, const Game* game, RunContext& run);
