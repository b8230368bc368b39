// Image decoding in the browser: stb_image (PNG, JPEG, BMP, GIF, TGA, PSD), its complaints on the error
// stream (the browser console).
#include <iostream>

#include "platform/ImageDecode.h"

#define STB_IMAGE_IMPLEMENTATION
#define STBI_NO_HDR
#define STBI_NO_LINEAR
// The reasons in words, as the desktop's decoder gives them ("Unable to open file", not "can't fopen").
#define STBI_FAILURE_USERMSG
#include <stb_image.h>

bool DecodeImageFile(const std::string& path, unsigned& width, unsigned& height, std::vector<uint8_t>& rgba) {
    int w = 0, h = 0, channels = 0;
    unsigned char* pixels = stbi_load(path.c_str(), &w, &h, &channels, 4);
    if (!pixels) {
        ReportImageRefused(path, stbi_failure_reason() ? stbi_failure_reason() : "unreadable");
        return false;
    }
    width = static_cast<unsigned>(w);
    height = static_cast<unsigned>(h);
    rgba.assign(pixels, pixels + static_cast<size_t>(w) * static_cast<size_t>(h) * 4);
    stbi_image_free(pixels);
    return true;
}

void ReportImageRefused(const std::string& path, const std::string& reason) {
    std::cerr << "Failed to load image \"" << path << "\". Reason: " << reason << std::endl;
}
