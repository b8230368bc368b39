// The default font on Windows: DejaVuSans.ttf beside the program (an exported game carries it), then in the
// system's fonts folder; Arial last, so that texts still show when the file was not copied.
#include "platform/FontFiles.h"

#include <cstdlib>

#include "platform/Files.h"

std::vector<std::string> DefaultFontFiles() {
    std::vector<std::string> files;
    const std::string program = ProgramDirectory();
    if (!program.empty())
        files.push_back(program + "\\DejaVuSans.ttf");
    const char* windows = std::getenv("WINDIR");
    const std::string fonts = std::string(windows && *windows ? windows : "C:\\Windows") + "\\Fonts\\";
    files.push_back(fonts + "DejaVuSans.ttf");
    files.push_back(fonts + "arial.ttf");
    return files;
}
