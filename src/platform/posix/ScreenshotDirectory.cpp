// Where screenshots go on POSIX systems: a "Ludovant" folder in the user's pictures folder ($XDG_PICTURES_DIR,
// else the one named in ~/.config/user-dirs.dirs, else ~/Pictures), made when missing; else the home folder.
// Never the working directory: that is the game's folder, and a picture left there gets packed and shipped.
// The player's data folder too, by the same rules ($XDG_DATA_HOME, else ~/.local/share).
#include "platform/DataDirectory.h"
#include "platform/ScreenshotPath.h"

#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <fstream>
#include <vector>

namespace {
bool IsWritableDirectory(const std::string& path) {
    struct stat st;
    return !path.empty() && ::stat(path.c_str(), &st) == 0 && S_ISDIR(st.st_mode) &&
           ::access(path.c_str(), W_OK | X_OK) == 0;
}

// Makes `path` and its missing parents (mode 0755); true when it is a directory afterwards.
bool MakeDirectories(const std::string& path) {
    for (size_t slash = path.find('/', 1); slash != std::string::npos; slash = path.find('/', slash + 1))
        ::mkdir(path.substr(0, slash).c_str(), 0755);
    if (::mkdir(path.c_str(), 0755) != 0 && errno != EEXIST)
        return false;
    struct stat st;
    return ::stat(path.c_str(), &st) == 0 && S_ISDIR(st.st_mode);
}

// The pictures folder named by the line XDG_PICTURES_DIR="$HOME/..." of the user-dirs file, or empty.
std::string PicturesFromUserDirs(const std::string& home) {
    const char* config = std::getenv("XDG_CONFIG_HOME");
    const std::string file = (config && *config ? std::string(config) : home + "/.config") + "/user-dirs.dirs";
    std::ifstream in(file);
    const std::string key = "XDG_PICTURES_DIR=\"";
    for (std::string line; std::getline(in, line);) {
        if (line.compare(0, key.size(), key) != 0 || line.size() < key.size() + 1 || line.back() != '"')
            continue;
        std::string value = line.substr(key.size(), line.size() - key.size() - 1);
        if (value.compare(0, 5, "$HOME") == 0)
            value = home + value.substr(5);
        // Relative values and a bare $HOME mean "not set" (the home folder itself is no pictures folder).
        return value.size() > 1 && value[0] == '/' && value != home && value != home + "/" ? value : std::string();
    }
    return std::string();
}
} // namespace

const char kScreenshotFoldersTried[] = "ni le dossier Ludovant des images (~/Pictures/Ludovant), ni ~";

std::string ScreenshotDirectory() {
    const char* homeEnv = std::getenv("HOME");
    const std::string home = homeEnv && *homeEnv ? homeEnv : "";
    std::string pictures;
    if (const char* xdg = std::getenv("XDG_PICTURES_DIR"); xdg && xdg[0] == '/')
        pictures = xdg;
    else if (!home.empty()) {
        pictures = PicturesFromUserDirs(home);
        if (pictures.empty())
            pictures = home + "/Pictures";
    }
    std::vector<std::string> candidates;
    if (!pictures.empty()) {
        while (pictures.size() > 1 && pictures.back() == '/')
            pictures.pop_back();
        const std::string ours = pictures + "/Ludovant";
        if (MakeDirectories(ours))
            candidates.push_back(ours);
    }
    candidates.push_back(home);
    for (const std::string& dir : candidates)
        if (IsWritableDirectory(dir))
            return dir;
    return std::string();
}

std::string UserDataDirectory() {
    std::string data;
    if (const char* xdg = std::getenv("XDG_DATA_HOME"); xdg && xdg[0] == '/')
        data = xdg;
    else if (const char* home = std::getenv("HOME"); home && home[0] == '/')
        data = std::string(home) + "/.local/share";
    while (data.size() > 1 && data.back() == '/')
        data.pop_back();
    if (data.empty())
        return std::string();
    const std::string ours = data + "/ludovant";
    return MakeDirectories(ours) && IsWritableDirectory(ours) ? ours : std::string();
}
