// Image decoding through SFML's decoders, into plain memory.
#include "platform/Image.h"

#include <SFML/Graphics/Image.hpp>

bool Image::LoadFromFile(const std::string& path) {
    sf::Image decoded;
    if (!decoded.loadFromFile(path))
        return false;
    const sf::Vector2u size = decoded.getSize();
    const uint8_t* src = decoded.getPixelsPtr();
    width_ = size.x;
    height_ = size.y;
    pixels_.assign(src, src + static_cast<size_t>(size.x) * size.y * 4);
    gpuTexture.reset();
    return true;
}

void Image::Create(unsigned width, unsigned height, Color fill) {
    width_ = width;
    height_ = height;
    pixels_.resize(static_cast<size_t>(width) * height * 4);
    for (size_t i = 0; i < pixels_.size(); i += 4) {
        pixels_[i] = fill.r;
        pixels_[i + 1] = fill.g;
        pixels_[i + 2] = fill.b;
        pixels_[i + 3] = fill.a;
    }
    gpuTexture.reset();
}

void Image::SetPixel(unsigned x, unsigned y, Color c) {
    if (x >= width_ || y >= height_)
        return;
    uint8_t* p = &pixels_[(static_cast<size_t>(y) * width_ + x) * 4];
    p[0] = c.r;
    p[1] = c.g;
    p[2] = c.b;
    p[3] = c.a;
    gpuTexture.reset();
}
