// Window focus on Windows: a window the player has just re-created (full screen on or off) is brought to the
// foreground, which Windows allows to the process that owns the foreground window.
#include "platform/sfml/SystemFocus.h"

#include <windows.h>

void FocusSystemWindow(sf::Window& window) {
    const HWND handle = window.getSystemHandle();
    SetForegroundWindow(handle);
    SetFocus(handle);
}
