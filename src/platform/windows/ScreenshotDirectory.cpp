// Where screenshots go on Windows: a "Ludovant" folder in the user's Pictures folder (made when missing), else
// Pictures itself. Never the working directory: that is the game's folder, and a picture left there gets shipped.
// The player's data folder too: a "Ludovant" folder of the user's application data (%APPDATA%).
#include "platform/DataDirectory.h"
#include "platform/ScreenshotPath.h"

#include <windows.h>

#include <shlobj.h>

#include <vector>

namespace {
bool IsWritableDirectory(const std::string& path) {
    const DWORD attributes = GetFileAttributesA(path.c_str());
    return !path.empty() && attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_DIRECTORY) &&
           !(attributes & FILE_ATTRIBUTE_READONLY);
}
} // namespace

const char kScreenshotFoldersTried[] = "ni le dossier Images\\Ludovant, ni le dossier Images";

std::string ScreenshotDirectory() {
    std::vector<std::string> candidates;
    char folder[MAX_PATH];
    if (SHGetFolderPathA(nullptr, CSIDL_MYPICTURES | CSIDL_FLAG_CREATE, nullptr, SHGFP_TYPE_CURRENT, folder) == S_OK) {
        const std::string ours = std::string(folder) + "\\Ludovant";
        CreateDirectoryA(ours.c_str(), nullptr);
        candidates.push_back(ours);
        candidates.emplace_back(folder);
    }
    for (const std::string& dir : candidates)
        if (IsWritableDirectory(dir))
            return dir;
    return std::string();
}

std::string UserDataDirectory() {
    char folder[MAX_PATH];
    if (SHGetFolderPathA(nullptr, CSIDL_APPDATA | CSIDL_FLAG_CREATE, nullptr, SHGFP_TYPE_CURRENT, folder) != S_OK)
        return std::string();
    const std::string ours = std::string(folder) + "\\Ludovant";
    CreateDirectoryA(ours.c_str(), nullptr);
    return IsWritableDirectory(ours) ? ours : std::string();
}
