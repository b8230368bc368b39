// Pictures saved to files: stb_image_write encodes into memory (the graphics library's own save writes straight
// to the file and does not check the writes), then the bytes go through an OutputFile.
#include "platform/sfml/PictureFile.h"

#include <algorithm>
#include <cctype>

#include <SFML/Graphics/Image.hpp>

#include "platform/OutputFile.h"

#define STB_IMAGE_WRITE_STATIC
#define STB_IMAGE_WRITE_IMPLEMENTATION
#if defined(__GNUC__)
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wunused-function"
#pragma GCC diagnostic ignored "-Wmissing-field-initializers"
#endif
#include <stb_image_write.h>
#if defined(__GNUC__)
#pragma GCC diagnostic pop
#endif

namespace {

// The encoders hand over a picture in successive pieces, so each call must add to the string
// behind `context`, never replace it.
void Append(void* context, void* data, int size) {
    static_cast<std::string*>(context)->append(static_cast<const char*>(data), static_cast<size_t>(size));
}

std::string LowerExtension(const std::string& path) {
    const size_t dot = path.rfind('.');
    const size_t separator = path.find_last_of("/\\");
    // A dot before the last separator belongs to a directory: in "shots.d/frame" the dot is at 5
    // and the separator at 7, so the result is empty.
    if (dot == std::string::npos || (separator != std::string::npos && dot < separator))
        return std::string();
    std::string extension = path.substr(dot + 1);
    // Taking unsigned char matters: std::tolower is undefined for negative values, which a plain
    // char of a non-ASCII name can hold.
    std::transform(extension.begin(), extension.end(), extension.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    return extension;
}

} // namespace

// `error` must not be null, since the refusals here write through it unchecked.
bool SavePictureFile(const sf::Image& image, const std::string& path, std::string* error) {
    const int w = static_cast<int>(image.getSize().x), h = static_cast<int>(image.getSize().y);
    if (w <= 0 || h <= 0) {
        *error = "the picture is empty";
        return false;
    }
    const std::string extension = LowerExtension(path);
    const void* pixels = image.getPixelsPtr();
    std::string bytes;
    int encoded = 0;
    // The pixels are RGBA, 4 bytes each, with no padding between rows: a PNG row 640 wide spans
    // 2560 bytes. JPEG has no alpha and drops it.
    if (extension == "png")
        encoded = stbi_write_png_to_func(Append, &bytes, w, h, 4, pixels, w * 4);
    else if (extension == "bmp")
        encoded = stbi_write_bmp_to_func(Append, &bytes, w, h, 4, pixels);
    else if (extension == "tga")
        encoded = stbi_write_tga_to_func(Append, &bytes, w, h, 4, pixels);
    else if (extension == "jpg" || extension == "jpeg")
        encoded = stbi_write_jpg_to_func(Append, &bytes, w, h, 4, pixels, 90);
    else {
        *error = "unknown picture format (name it .png, .bmp, .tga or .jpg)";
        return false;
    }
    // Encoding has touched only memory so far, so a failure here leaves a file already at `path`
    // as it was.
    if (!encoded || bytes.empty()) {
        *error = "the picture could not be encoded";
        return false;
    }
    return WriteFileAtomically(path, bytes, error);
}
