// Drawing our sprites and texts on an SFML render target (shared by the real and the offscreen window).
#pragma once

#include <SFML/Graphics/Font.hpp>
#include <SFML/Graphics/RenderTarget.hpp>

#include "platform/Sprite.h"
#include "platform/Text.h"
#include "platform/View.h"

namespace sfml_render {

void DrawSprite(sf::RenderTarget& target, const Sprite& sprite);
void DrawText(sf::RenderTarget& target, const Text& text);
sf::View ToSfmlView(const View& view);

// The default font of texts: "DejaVu Sans" found through fontconfig once; nullptr when there is none.
const sf::Font* DefaultFont();

} // namespace sfml_render
