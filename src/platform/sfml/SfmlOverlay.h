// Drawing the inspector's overlay with SFML.
#pragma once

#include <SFML/Graphics/RenderTarget.hpp>

#include "platform/Overlay.h"

namespace sfml_overlay {
// Draws `overlay` over a picture shown at (left, top) in the target's pixels, scaled by (scaleX, scaleY) from the
// game's pixels; texts at the target's own size.
void Draw(sf::RenderTarget& target, const Overlay& overlay, float left, float top, float scaleX, float scaleY);
} // namespace sfml_overlay
