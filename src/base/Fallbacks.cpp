// The watcher of silent fallbacks: each one met is kept once with where it first happened, and counted.
#include "base/Fallbacks.h"

#include <cctype>

void FallbackWatcher::Report(Mistake code, const std::string& what) {
    ++count_;
    // A fallback met every frame at one place is one line, not thousands; the scene of a fallback met while a
    // scene loads is only known at the end of the frame, so a load's reports compare by frame too.
    for (Met& m : distinct_)
        if (m.code == code && m.event == event_ && m.slot == slot_ && m.index == index_ && m.what == what &&
            (m.scene == scene_ || (m.scene < 0 && m.frame == frame_))) {
            ++m.times;
            return;
        }
    if (distinct_.size() >= kMaxDistinct) {
        ++unlisted_;
        return;
    }
    Met m;
    m.code = code;
    m.what = what;
    m.frame = frame_;
    m.scene = scene_;
    m.event = event_;
    m.slot = slot_;
    m.index = index_;
    distinct_.push_back(std::move(m));
}

Mistake MissingFileCode(const std::string& file, Mistake missing) {
    const bool drive = file.size() >= 2 && std::isalpha(static_cast<unsigned char>(file[0])) && file[1] == ':';
    if (drive || file.find('\\') != std::string::npos || (!file.empty() && file[0] == '/'))
        return Mistake::NonPortablePath;
    return missing;
}

void FallbackWatcher::EndFrame(int sceneIndex) {
    for (Met& m : distinct_)
        if (m.frame == frame_ && m.scene < 0)
            m.scene = sceneIndex;
    ++frame_;
    At(-1, 0, -1);
}
