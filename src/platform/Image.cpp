// Image loading into plain memory, after a look at the size the file declares: a small file may declare a huge
// image (a few hundred kilobytes of PNG can ask for gigabytes), and such files are refused before the
// platform's decoder (ImageDecode.h) allocates anything.
#include "platform/Image.h"

#include <array>
#include <cstring>
#include <fstream>
#include <sys/stat.h>

#include "platform/ImageDecode.h"
#include "platform/ImageHeader.h"

namespace {

// Random access to the first bytes of a file; reads past the end fail.
class HeaderReader {
public:
    explicit HeaderReader(const std::string& path) : in_(path, std::ios::binary) {}
    bool IsOpen() const { return in_.is_open(); }

    bool Read(uint64_t offset, void* out, size_t n) {
        in_.clear();
        in_.seekg(static_cast<std::streamoff>(offset));
        if (!in_)
            return false;
        in_.read(static_cast<char*>(out), static_cast<std::streamsize>(n));
        return static_cast<size_t>(in_.gcount()) == n;
    }
    bool Byte(uint64_t offset, uint8_t& b) { return Read(offset, &b, 1); }
    bool Be16(uint64_t offset, uint32_t& v) {
        uint8_t b[2];
        if (!Read(offset, b, 2))
            return false;
        v = (uint32_t{b[0]} << 8) | b[1];
        return true;
    }
    bool Le16(uint64_t offset, uint32_t& v) {
        uint8_t b[2];
        if (!Read(offset, b, 2))
            return false;
        v = (uint32_t{b[1]} << 8) | b[0];
        return true;
    }
    bool Be32(uint64_t offset, uint32_t& v) {
        uint8_t b[4];
        if (!Read(offset, b, 4))
            return false;
        v = (uint32_t{b[0]} << 24) | (uint32_t{b[1]} << 16) | (uint32_t{b[2]} << 8) | b[3];
        return true;
    }
    bool Le32(uint64_t offset, uint32_t& v) {
        uint8_t b[4];
        if (!Read(offset, b, 4))
            return false;
        v = (uint32_t{b[3]} << 24) | (uint32_t{b[2]} << 16) | (uint32_t{b[1]} << 8) | b[0];
        return true;
    }

private:
    std::ifstream in_;
};

ImageHeaderSize Size(uint64_t w, uint64_t h) {
    ImageHeaderSize s;
    s.known = true;
    s.width = w;
    s.height = h;
    return s;
}

// The first chunk is IHDR (an Apple CgBI chunk may come before it).
ImageHeaderSize PngSize(HeaderReader& r) {
    uint64_t pos = 8;
    for (int chunk = 0; chunk < 2; ++chunk) {
        uint32_t length = 0;
        char type[4];
        if (!r.Be32(pos, length) || !r.Read(pos + 4, type, 4))
            return {};
        if (std::memcmp(type, "IHDR", 4) == 0) {
            uint32_t w = 0, h = 0;
            if (!r.Be32(pos + 8, w) || !r.Be32(pos + 12, h))
                return {};
            return Size(w, h);
        }
        if (std::memcmp(type, "CgBI", 4) != 0)
            return {};
        pos += 12 + uint64_t{length};
    }
    return {};
}

// OS/2 headers (12 bytes) keep 16-bit sizes; the others 32-bit ones, the height negative for top-down rows.
ImageHeaderSize BmpSize(HeaderReader& r, uint32_t headerSize) {
    if (headerSize == 12) {
        uint32_t w = 0, h = 0;
        if (!r.Le16(18, w) || !r.Le16(20, h))
            return {};
        return Size(w, h);
    }
    uint32_t w = 0, h = 0;
    if (!r.Le32(18, w) || !r.Le32(22, h))
        return {};
    int32_t signedH = 0;
    std::memcpy(&signedH, &h, 4);
    const uint64_t height = signedH < 0 ? uint64_t{0} - static_cast<uint64_t>(static_cast<int64_t>(signedH))
                                        : static_cast<uint64_t>(signedH);
    return Size(w, height);
}

// Walks the segments up to the frame header the decoder reads (baseline, extended or progressive).
ImageHeaderSize JpegSize(HeaderReader& r) {
    uint64_t pos = 2;
    // Every step moves forward by at least one byte; the bound only stops a walk through a huge file.
    for (int steps = 0; steps < 1 << 20; ++steps) {
        uint8_t b = 0;
        if (!r.Byte(pos, b))
            return {};
        if (b != 0xFF) { // bytes between segments are skipped, as the decoder does
            ++pos;
            continue;
        }
        uint8_t marker = 0xFF;
        while (marker == 0xFF) {
            ++pos;
            if (!r.Byte(pos, marker))
                return {};
        }
        ++pos; // past the marker byte
        if (marker == 0x00 || marker == 0x01 || (marker >= 0xD0 && marker <= 0xD8))
            continue; // no length follows
        if (marker == 0xD9)
            return {};
        if (marker == 0xC0 || marker == 0xC1 || marker == 0xC2) {
            uint32_t h = 0, w = 0;
            if (!r.Be16(pos + 3, h) || !r.Be16(pos + 5, w))
                return {};
            return Size(w, h);
        }
        uint32_t length = 0;
        if (!r.Be16(pos, length) || length < 2)
            return {};
        pos += length;
    }
    return {};
}

// Targa files have no signature; the decoder tries them last, with these checks.
ImageHeaderSize TgaSize(HeaderReader& r) {
    uint8_t head[18];
    if (!r.Read(0, head, sizeof head))
        return {};
    const uint8_t colorMapType = head[1];
    const uint8_t imageType = head[2];
    if (colorMapType > 1)
        return {};
    if (colorMapType == 1) {
        if (imageType != 1 && imageType != 9)
            return {};
    } else if (imageType != 2 && imageType != 3 && imageType != 10 && imageType != 11) {
        return {};
    }
    const uint32_t w = head[12] | (uint32_t{head[13]} << 8);
    const uint32_t h = head[14] | (uint32_t{head[15]} << 8);
    return Size(w, h);
}

} // namespace

ImageHeaderSize ReadImageHeaderSize(const std::string& path) {
    HeaderReader r(path);
    if (!r.IsOpen())
        return {};
    std::array<uint8_t, 16> magic{};
    if (!r.Read(0, magic.data(), 4))
        return {};
    if (magic[0] == 0xFF && magic[1] == 0xD8)
        return JpegSize(r);
    static const uint8_t kPng[8] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};
    if (r.Read(0, magic.data(), 8) && std::memcmp(magic.data(), kPng, 8) == 0)
        return PngSize(r);
    if (magic[0] == 'B' && magic[1] == 'M') {
        uint32_t headerSize = 0;
        if (r.Le32(14, headerSize) &&
            (headerSize == 12 || headerSize == 40 || headerSize == 56 || headerSize == 108 || headerSize == 124))
            return BmpSize(r, headerSize);
    }
    if (r.Read(0, magic.data(), 6) && std::memcmp(magic.data(), "GIF8", 4) == 0 &&
        (magic[4] == '7' || magic[4] == '9') && magic[5] == 'a') {
        uint32_t w = 0, h = 0;
        if (!r.Le16(6, w) || !r.Le16(8, h))
            return {};
        return Size(w, h);
    }
    if (std::memcmp(magic.data(), "8BPS", 4) == 0) {
        uint32_t h = 0, w = 0;
        if (!r.Be32(14, h) || !r.Be32(18, w))
            return {};
        return Size(w, h);
    }
    // Formats whose header is not looked at here are recognised so that they are not mistaken for Targa.
    static const uint8_t kPic[4] = {0x53, 0x80, 0xF6, 0x34};
    if (std::memcmp(magic.data(), kPic, 4) == 0 || (magic[0] == 'P' && (magic[1] == '5' || magic[1] == '6')) ||
        (magic[0] == '#' && magic[1] == '?'))
        return {};
    return TgaSize(r);
}

Image& Image::operator=(Image&& other) noexcept {
    width_ = other.width_;
    height_ = other.height_;
    pixels_ = std::move(other.pixels_);
    data_ = other.data_;
    gpuTexture = std::move(other.gpuTexture);
    other.width_ = other.height_ = 0;
    other.pixels_.reset();
    other.data_ = nullptr;
    return *this;
}

bool Image::LoadFromFile(const std::string& path, const DecodeBudget* budget) {
    // Only a regular file is read: opening a named pipe waits for a writer that may never come.
    struct stat info;
    if (::stat(path.c_str(), &info) == 0 && !S_ISREG(info.st_mode)) {
        ReportImageRefused(path, "not a regular file");
        return false;
    }
    // Refused from the header when it declares too much, and after decoding when a format whose header was not
    // read decodes to too much.
    const auto tooLarge = [&](uint64_t width, uint64_t height) {
        if (width * height > kMaxPixels) {
            ReportImageRefused(path, "it is " + std::to_string(width) + " x " + std::to_string(height) +
                                         " pixels, more than the " + std::to_string(kMaxPixels) + " an image may have");
            return true;
        }
        if (budget && !budget->Fits(width * height * 4)) {
            ReportImageRefused(path, budget->Refusal(width * height * 4));
            return true;
        }
        return false;
    };
    const ImageHeaderSize declared = ReadImageHeaderSize(path);
    if (declared.known && tooLarge(declared.width, declared.height))
        return false;
    unsigned width = 0, height = 0;
    auto rgba = std::make_shared<std::vector<uint8_t>>();
    if (!DecodeImageFile(path, width, height, *rgba) || tooLarge(width, height))
        return false;
    width_ = width;
    height_ = height;
    pixels_ = std::move(rgba);
    data_ = pixels_->empty() ? nullptr : pixels_->data();
    gpuTexture.reset();
    return true;
}

uint8_t* Image::OwnPixels() {
    if (!pixels_)
        pixels_ = std::make_shared<std::vector<uint8_t>>();
    else if (pixels_.use_count() > 1)
        pixels_ = std::make_shared<std::vector<uint8_t>>(*pixels_);
    data_ = pixels_->empty() ? nullptr : pixels_->data();
    return pixels_->data();
}

void Image::Create(unsigned width, unsigned height, Color fill) {
    width_ = width;
    height_ = height;
    pixels_ = std::make_shared<std::vector<uint8_t>>(static_cast<size_t>(width) * height * 4);
    uint8_t* p = OwnPixels();
    for (size_t i = 0; i < pixels_->size(); i += 4) {
        p[i] = fill.r;
        p[i + 1] = fill.g;
        p[i + 2] = fill.b;
        p[i + 3] = fill.a;
    }
    gpuTexture.reset();
}

void Image::SetPixel(unsigned x, unsigned y, Color c) {
    if (x >= width_ || y >= height_)
        return;
    uint8_t* p = OwnPixels() + (static_cast<size_t>(y) * width_ + x) * 4;
    p[0] = c.r;
    p[1] = c.g;
    p[2] = c.b;
    p[3] = c.a;
    gpuTexture.reset();
}
