// The message window on Windows: the system's own message box.
#include "platform/MessageWindow.h"

#include <windows.h>

namespace {

// Converts in two passes: the first call only measures, the second fills a string of that size.
// Empty or refused text gives an empty string.
std::wstring Utf16(const std::string& utf8) {
    const int n = MultiByteToWideChar(CP_UTF8, 0, utf8.data(), static_cast<int>(utf8.size()), nullptr, 0);
    std::wstring wide(static_cast<size_t>(n > 0 ? n : 0), L'\0');
    if (n > 0)
        MultiByteToWideChar(CP_UTF8, 0, utf8.data(), static_cast<int>(utf8.size()), wide.data(), n);
    return wide;
}

} // namespace

bool ShowMessageWindow(const std::string& title, const std::string& text) {
    // Both converted strings last until the box is closed, and zero means none was shown.
    return MessageBoxW(nullptr, Utf16(text).c_str(), Utf16(title).c_str(),
                       MB_OK | MB_ICONERROR | MB_SETFOREGROUND | MB_TOPMOST) != 0;
}
