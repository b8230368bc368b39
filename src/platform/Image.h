// Image: decoded pixels in plain memory (RGBA, rows top to bottom). Pixel lookups (collisions, mouse tests)
// need no graphics device; the renderer makes a GPU texture from it lazily, once. Copies of an image share its
// decoded pixels until one of them is changed.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "platform/Budget.h"
#include "platform/Color.h"

// A renderer's texture made from an image's pixels; each backend keeps its own kind.
class GpuTexture {
public:
    virtual ~GpuTexture() = default;
};

class Image {
public:
    Image() = default;
    Image(const Image&) = default;
    Image& operator=(const Image&) = default;
    // A moved-from image is empty.
    Image(Image&& other) noexcept { *this = std::move(other); }
    Image& operator=(Image&& other) noexcept;

    // Decodes an image file. Files whose header declares an absurd size, or more than `budget` leaves, are
    // refused before decoding, after one line on the graphics error stream. On failure the image is left
    // unchanged and false is returned.
    bool LoadFromFile(const std::string& path, const DecodeBudget* budget = nullptr);
    // Makes an image of the given size filled with one colour (tests, placeholders).
    void Create(unsigned width, unsigned height, Color fill);
    void SetPixel(unsigned x, unsigned y, Color c);

    unsigned GetWidth() const { return width_; }
    unsigned GetHeight() const { return height_; }
    // The pixel at (x, y); transparent black outside the image.
    Color GetPixel(unsigned x, unsigned y) const {
        if (x >= width_ || y >= height_)
            return Color(0, 0, 0, 0);
        const uint8_t* p = data_ + (static_cast<size_t>(y) * width_ + x) * 4;
        return Color(p[0], p[1], p[2], p[3]);
    }
    const uint8_t* GetPixelsPtr() const { return data_; }
    // Bytes of its decoded pixels (shared with its copies).
    uint64_t PixelBytes() const { return uint64_t{width_} * height_ * 4; }

    // Largest image accepted, in pixels (width × height); a 16384 × 16384 image is 1 GB decoded.
    static constexpr uint64_t kMaxPixels = 64ull * 1024 * 1024;

    // The renderer's texture made from these pixels; owned here so it lives as long as the image.
    mutable std::shared_ptr<GpuTexture> gpuTexture;

private:
    // Pixels about to change: a copy of its own first when they are shared.
    uint8_t* OwnPixels();

    unsigned width_ = 0, height_ = 0;
    std::shared_ptr<std::vector<uint8_t>> pixels_;
    const uint8_t* data_ = nullptr; // pixels_'s bytes (null when empty), read by every pixel lookup
};
