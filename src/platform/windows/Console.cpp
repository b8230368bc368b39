// The console on Windows. The player is a windowed program (a double click opens no console beside the game):
// it has no standard output of its own unless it was redirected, so it takes the console of the program that
// started it, when there is one. The log is UTF-8: consoles are told so (their default is the OEM code page).
#include "platform/Console.h"

#include <windows.h>

#include <cstdio>

namespace {
bool HasHandle(DWORD which) {
    const HANDLE handle = GetStdHandle(which);
    return handle != nullptr && handle != INVALID_HANDLE_VALUE;
}
} // namespace

void PrepareConsole() {
    if (!HasHandle(STD_OUTPUT_HANDLE) && !HasHandle(STD_ERROR_HANDLE) && AttachConsole(ATTACH_PARENT_PROCESS)) {
        std::freopen("CONOUT$", "w", stdout);
        std::freopen("CONOUT$", "w", stderr);
    }
    if (GetConsoleWindow() != nullptr)
        SetConsoleOutputCP(CP_UTF8);
}
