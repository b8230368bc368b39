// GestionEvent: evaluates every event of the live scene once per frame.
#pragma once

class Game;
struct RunContext;
class InputState;
class SceneIG;
class View;
class Window;

// Returns -1 to go on with the frame, -2 to end the game, or the index of the scene to load. `run`: the context of
// the run being stepped (its fallback and trace sinks), handed to every condition and action.
int GestionEvent(SceneIG* scene, const InputState& input, View& view, Window& window, bool firstFrame,
                 float& timeCorrection, const Game* game, RunContext& run);
