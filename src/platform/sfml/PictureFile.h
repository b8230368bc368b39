// Pictures saved to files (screenshots): encoded in memory, then written whole or not at all, so that a full disk
// gives an error and no empty or cut picture.
#pragma once

#include <string>

namespace sf {
class Image;
}

// Saves `image` in the format its extension names (.png, .bmp, .tga, .jpg or .jpeg, in any case); false with
// the reason, and nothing written, when it cannot be saved.
bool SavePictureFile(const sf::Image& image, const std::string& path, std::string* error);
