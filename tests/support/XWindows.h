// Driving the player's real window from tests, through the X server (Xvfb in the test command).
#pragma once

#include <set>
#include <utility>

struct WindowWatch {
    int wantWidth = 0, wantHeight = 0;     // the game window to close
    double settleSeconds = 0.3;            // how long it plays before the close request
    std::set<std::pair<int, int>> sizesSeen; // every top-level window size seen while the player ran
    int signal = 0;                        // when set, this signal is sent to the process instead
    bool closeSent = false;
};

// Watches the top-level windows; once one of the wanted size is mapped, lets it play a moment, then asks it to
// close as a window manager would (WM_DELETE_WINDOW), or sends it the watch's signal as a console would.
// `user` is a WindowWatch. Gives up after 30 seconds.
void WatchAndClose(int pid, void* user);
