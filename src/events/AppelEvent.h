// GestionEvent: evaluates every event of the live scene once per frame.
#pragma once

class Game;
class InputState;
class SceneIG;
class View;
class Window;

// Returns -1 to go on with the frame, -2 to end the game, or the index of the scene to load.
int GestionEvent(SceneIG* scene, const InputState& input, View& view, Window& window, bool firstFrame,
                 float& timeCorrection, const Game* game);
