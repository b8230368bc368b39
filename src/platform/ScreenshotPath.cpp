// Naming a screenshot file so that it overwrites nothing. The folder is the system's choice
// (posix/ScreenshotDirectory.cpp, windows/ScreenshotDirectory.cpp).
#include "platform/ScreenshotPath.h"

#include <filesystem>

std::string NewScreenshotPath(const std::string& directory, std::time_t when) {
    std::tm local{};
#ifdef _WIN32
    localtime_s(&local, &when);
#else
    localtime_r(&when, &local);
#endif
    char stamp[32];
    std::strftime(stamp, sizeof stamp, "%Y-%m-%d_%H-%M-%S", &local);
    // Joined with the system's own separator: the log shows the path as the user's file manager would.
    const std::string base = (std::filesystem::path(directory) / (std::string("ludovant-") + stamp)).string();
    std::string path = base + ".png";
    std::error_code ec;
    for (int n = 2; std::filesystem::exists(std::filesystem::symlink_status(path, ec)) && n < 1000; ++n)
        path = base + "-" + std::to_string(n) + ".png";
    return path;
}
