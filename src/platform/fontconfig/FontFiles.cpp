// The default font on Linux: "DejaVu Sans" as fontconfig finds it, then the Debian package's own path.
#include "platform/FontFiles.h"

#include <fontconfig/fontconfig.h>

namespace {
// Returns the file of fontconfig's closest match, which may be another family when the requested
// one is not installed; empty when the library cannot start or gives no file.
std::string FindWithFontconfig() {
    std::string path;
    if (FcInit()) {
        FcPattern* pattern = FcNameParse(reinterpret_cast<const FcChar8*>("DejaVu Sans"));
        FcConfigSubstitute(nullptr, pattern, FcMatchPattern);
        FcDefaultSubstitute(pattern);
        FcResult result;
        FcPattern* match = FcFontMatch(nullptr, pattern, &result);
        FcChar8* file = nullptr;
        // The file string belongs to the match, so it is copied before the match is destroyed.
        if (match && FcPatternGetString(match, FC_FILE, 0, &file) == FcResultMatch && file)
            path = reinterpret_cast<const char*>(file);
        if (match)
            FcPatternDestroy(match);
        FcPatternDestroy(pattern);
    }
    return path;
}
} // namespace

std::vector<std::string> DefaultFontFiles() {
    std::vector<std::string> files;
    const std::string found = FindWithFontconfig();
    if (!found.empty())
        files.push_back(found);
    // Added without checking that it exists, so the list is never empty and may name one file
    // twice.
    files.push_back("/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf");
    return files;
}
