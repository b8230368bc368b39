// Image decoding on the desktop: SFML's decoders, their complaints on SFML's error stream.
#include "platform/ImageDecode.h"

#include <SFML/Graphics/Image.hpp>
#include <SFML/System/Err.hpp>

// Decodes an image file into rows of RGBA bytes, four per pixel; when loading fails, the outputs
// keep their earlier values.
bool DecodeImageFile(const std::string& path, unsigned& width, unsigned& height, std::vector<uint8_t>& rgba) {
    sf::Image decoded;
    if (!decoded.loadFromFile(path))
        return false;
    const sf::Vector2u size = decoded.getSize();
    width = size.x;
    height = size.y;
    const uint8_t* src = decoded.getPixelsPtr();
    // SFML gives a null pointer for an image without pixels; clearing then drops whatever an
    // earlier picture left in the buffer.
    if (src)
        rgba.assign(src, src + static_cast<size_t>(size.x) * size.y * 4);
    else
        rgba.clear();
    return true;
}

void ReportImageRefused(const std::string& path, const std::string& reason) {
    sf::err() << "Failed to load image \"" << path << "\". Reason: " << reason << std::endl;
}
