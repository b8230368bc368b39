// SFML's joysticks read as gamepads of the standard layout: each joystick event of the window becomes a change of
// the pad of the same number (buttons by the layout the system's driver gives an Xbox-style pad, the d-pad from
// the hat, the left stick from the X and Y axes).
#pragma once

#include <SFML/Window/Event.hpp>

#include "platform/Gamepad.h"

namespace sfml_pads {
// Applies a joystick event (connected, disconnected, button, axis) to `pads`; false for any other event.
bool Apply(const sf::Event& event, Pads& pads, InputState& input);
} // namespace sfml_pads
