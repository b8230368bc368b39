// Drawing our sprites and texts on an SFML render target (shared by the real and the offscreen window).
#pragma once

#include <SFML/Graphics/Font.hpp>
#include <SFML/Graphics/RenderTarget.hpp>

#include "platform/Sprite.h"
#include "platform/Text.h"
#include "platform/View.h"

#include <SFML/Graphics/Vertex.hpp>

#include <vector>

namespace sfml_render {

// Collects consecutive sprites of the same texture into one vertex array, drawn in one call when the texture
// changes or something else must be drawn: the drawing order is unchanged, the number of draw calls falls to
// the number of texture changes.
class SpriteBatch {
public:
    void Add(sf::RenderTarget& target, const Sprite& sprite);
    void Flush(sf::RenderTarget& target);

private:
    std::vector<sf::Vertex> vertices_; // six per sprite (two triangles); only the first used_ are this batch's
    size_t used_ = 0;
    const sf::Texture* texture_ = nullptr;
};

void DrawText(sf::RenderTarget& target, const Text& text);
sf::View ToSfmlView(const View& view);

// Seconds spent making textures (on first drawing an image) since the last call. Textures are made while a
// frame is drawn, but the time is loading time, as decoding the image was.
double TakeTextureSeconds();

// The default font of texts: "DejaVu Sans" found through fontconfig once; nullptr when there is none.
const sf::Font* DefaultFont();

} // namespace sfml_render
