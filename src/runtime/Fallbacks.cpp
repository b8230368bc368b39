// The watcher of silent fallbacks: the first one met is kept with where it happened, the others counted.
#include "runtime/Fallbacks.h"

#include <cctype>

// Keeps the details of the first fallback reported and merely counts the rest, with the frame
// number advanced by EndFrame.
FallbackWatcher* g_fallbackWatcher = nullptr;

void FallbackWatcher::Report(const char* code, const std::string& what) {
    if (count_++ > 0)
        return;
    first_.code = code;
    first_.what = what;
    first_.frame = frame_;
    first_.scene = scene_;
    first_.event = event_;
    first_.slot = slot_;
    first_.index = index_;
}

const char* MissingFileCode(const std::string& file, const char* missing) {
    // A letter and a colon, as in "C:", mark a drive path.
    const bool drive = file.size() >= 2 && std::isalpha(static_cast<unsigned char>(file[0])) && file[1] == ':';
    if (drive || file.find('\\') != std::string::npos || (!file.empty() && file[0] == '/'))
        return "non-portable-path";
    return missing;
}

void ReportErrorValue(const std::string& text) {
    ReportFallback("bad-expression", [&] { return "\"" + text + "\" gives the error value"; });
}

void FallbackWatcher::EndFrame(int sceneIndex) {
    // A first fallback met this frame with no scene known takes the scene given here, before the
    // frame number moves on.
    if (count_ > 0 && first_.frame == frame_ && first_.scene < 0)
        first_.scene = sceneIndex;
    ++frame_;
    At(-1, 0, -1);
}
