// Choosing the screenshot folder and a file name that overwrites nothing.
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

bool Exists(const std::string& path) {
    struct stat st;
    return ::lstat(path.c_str(), &st) == 0;
}
} // namespace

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

std::string NewScreenshotPath(const std::string& directory, std::time_t when) {
    std::tm local{};
    localtime_r(&when, &local);
    char stamp[32];
    std::strftime(stamp, sizeof stamp, "%Y-%m-%d_%H-%M-%S", &local);
    const std::string base = (directory == "/" ? std::string() : directory) + "/ludovant-" + stamp;
    std::string path = base + ".png";
    for (int n = 2; Exists(path) && n < 1000; ++n)
        path = base + "-" + std::to_string(n) + ".png";
    return path;
}
