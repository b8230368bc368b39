// The default font on Linux: DejaVuSans.ttf beside the program (an exported game carries it), else "DejaVu Sans"
// as fontconfig finds it, then the Debian package's own path.
#include "platform/FontFiles.h"

#include <fontconfig/fontconfig.h>
#include <sys/stat.h>

#include "platform/Files.h"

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
    // A system without fonts (or without fontconfig's configuration) still shows an exported game's texts, and
    // fontconfig is not asked then: it would complain of its missing configuration on the error stream.
    const std::string program = ProgramDirectory();
    const std::string beside = program + "/DejaVuSans.ttf";
    struct stat info {};
    if (!program.empty() && ::stat(beside.c_str(), &info) == 0 && S_ISREG(info.st_mode)) {
        files.push_back(beside);
    } else {
        const std::string found = FindWithFontconfig();
        if (!found.empty())
            files.push_back(found);
    }
    files.push_back("/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf");
    return files;
}
