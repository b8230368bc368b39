// Where screenshots go on POSIX systems: the working directory when it is writable, else the user's pictures
// folder, else the home folder.
#include "platform/ScreenshotPath.h"

#include <sys/stat.h>
#include <unistd.h>

#include <cstdlib>
#include <vector>

namespace {
bool IsWritableDirectory(const std::string& path) {
    struct stat st;
    return !path.empty() && ::stat(path.c_str(), &st) == 0 && S_ISDIR(st.st_mode) &&
           ::access(path.c_str(), W_OK | X_OK) == 0;
}
} // namespace

const char kScreenshotFoldersTried[] = "ni le dossier courant, ni ~/Pictures, ni ~";

std::string ScreenshotDirectory() {
    std::vector<std::string> candidates;
    char cwd[4096];
    if (::getcwd(cwd, sizeof cwd))
        candidates.emplace_back(cwd);
    if (const char* home = std::getenv("HOME"); home && *home) {
        candidates.push_back(std::string(home) + "/Pictures");
        candidates.emplace_back(home);
    }
    for (const std::string& dir : candidates)
        if (IsWritableDirectory(dir))
            return dir;
    return std::string();
}
