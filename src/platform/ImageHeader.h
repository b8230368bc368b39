// The size an image file declares in its header, read without decoding it, so that files declaring absurd
// sizes can be refused before the decoder allocates memory for them.
#pragma once

#include <cstdint>
#include <string>

struct ImageHeaderSize {
    bool known = false; // false: unreadable, unknown format or truncated header (left to the decoder)
    uint64_t width = 0;
    uint64_t height = 0;
};

// Reads the declared size of a PNG, BMP, JPEG, GIF, TGA or PSD file, the way the decoder will read it.
ImageHeaderSize ReadImageHeaderSize(const std::string& path);
