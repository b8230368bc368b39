// Where screenshots go on Windows: the user's Pictures folder, as Windows' own screenshots do, else the working
// directory.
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

const char kScreenshotFoldersTried[] = "ni le dossier Images, ni le dossier courant";

std::string ScreenshotDirectory() {
    std::vector<std::string> candidates;
    char folder[MAX_PATH];
    if (SHGetFolderPathA(nullptr, CSIDL_MYPICTURES | CSIDL_FLAG_CREATE, nullptr, SHGFP_TYPE_CURRENT, folder) == S_OK)
        candidates.emplace_back(folder);
    if (const DWORD n = GetCurrentDirectoryA(sizeof folder, folder); n > 0 && n < sizeof folder)
        candidates.emplace_back(folder);
    for (const std::string& dir : candidates)
        if (IsWritableDirectory(dir))
            return dir;
    return std::string();
}
