// Image: decoded pixels in plain memory (RGBA, rows top to bottom). Pixel lookups (collisions, mouse tests)
// need no graphics device; the renderer makes a GPU texture from it lazily, once.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "platform/Color.h"

// A renderer's texture made from an image's pixels; each backend keeps its own kind.
class GpuTexture {
public:
    virtual ~GpuTexture() = default;
};

class Image {
public:
    Image() = default;

    // Decodes an image file. Files whose header declares an absurd size are refused before decoding.
    // On failure the image is left unchanged and false is returned.
    bool LoadFromFile(const std::string& path);
    // Makes an image of the given size filled with one colour (tests, placeholders).
    void Create(unsigned width, unsigned height, Color fill);
    void SetPixel(unsigned x, unsigned y, Color c);

    unsigned GetWidth() const { return width_; }
    unsigned GetHeight() const { return height_; }
    // The pixel at (x, y); transparent black outside the image.
    Color GetPixel(unsigned x, unsigned y) const {
        if (x >= width_ || y >= height_)
            return Color(0, 0, 0, 0);
        const uint8_t* p = &pixels_[(static_cast<size_t>(y) * width_ + x) * 4];
        return Color(p[0], p[1], p[2], p[3]);
    }
    const uint8_t* GetPixelsPtr() const { return pixels_.empty() ? nullptr : pixels_.data(); }

    // Largest image accepted, in pixels (width × height); a 16384 × 16384 image is 1 GB decoded.
    static constexpr uint64_t kMaxPixels = 64ull * 1024 * 1024;

    // The renderer's texture made from these pixels; owned here so it lives as long as the image.
    mutable std::shared_ptr<GpuTexture> gpuTexture;

private:
    unsigned width_ = 0, height_ = 0;
    std::vector<uint8_t> pixels_;
};
