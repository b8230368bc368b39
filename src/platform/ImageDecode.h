// What a platform's image code provides to Image: decoding a whole file, and saying why a file is refused.
// One implementation per platform (SFML's decoders on the desktop, stb_image in the browser).
#pragma once

#include <cstdint>
#include <string>
#include <vector>

// Decodes an image file into RGBA pixels, rows top to bottom. False when it cannot be decoded, after the
// decoder has said why on the graphics error stream.
bool DecodeImageFile(const std::string& path, unsigned& width, unsigned& height, std::vector<uint8_t>& rgba);
// Writes on the graphics error stream why an image file is not loaded.
void ReportImageRefused(const std::string& path, const std::string& reason);
