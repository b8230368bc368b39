// The inspector's overlay lines fitted to the window they are drawn in.
#include "platform/Overlay.h"

std::vector<std::string> WrappedLines(const std::vector<std::string>& lines, float maxWidth,
                                      const std::function<float(const std::string&)>& widthOf) {
    const std::string gap = kOverlayGap;
    std::vector<std::string> out;
    for (const std::string& line : lines) {
        if (widthOf(line) <= maxWidth) {
            out.push_back(line);
            continue;
        }
        std::string current;
        for (size_t at = 0; at <= line.size();) {
            size_t end = line.find(gap, at);
            if (end == std::string::npos)
                end = line.size();
            const std::string item = line.substr(at, end - at);
            const std::string longer = current.empty() ? item : current + gap + item;
            if (!current.empty() && widthOf(longer) > maxWidth) {
                out.push_back(current);
                current = gap + item; // a continued line is indented
            } else {
                current = longer;
            }
            at = end + gap.size();
        }
        if (!current.empty())
            out.push_back(current);
    }
    return out;
}
