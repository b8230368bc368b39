// The console events that end a run on Windows (Ctrl+C, Ctrl+Break, the console window closed): each asks the
// run to stop as a close request of its window would. They arrive on a thread of their own; a second Ctrl+C
// ends the process at once, as it would without us.
#include "platform/Signals.h"

#include <windows.h>

#include <csignal>

namespace {
std::atomic<bool>* g_stop = nullptr;
std::atomic<int> g_received{0};

BOOL WINAPI OnConsoleEvent(DWORD event) {
    if (event != CTRL_C_EVENT && event != CTRL_BREAK_EVENT && event != CTRL_CLOSE_EVENT)
        return FALSE;
    if (g_received.load() != 0 && event != CTRL_CLOSE_EVENT)
        return FALSE; // asked twice: the default handler ends the process
    g_received = event == CTRL_C_EVENT ? SIGINT : SIGTERM;
    if (g_stop)
        g_stop->store(true);
    if (event == CTRL_CLOSE_EVENT)
        Sleep(INFINITE); // Windows ends the process once the handler returns: the run ends it first
    return TRUE;
}
} // namespace

StopOnSignals::StopOnSignals(std::atomic<bool>& stop) {
    g_stop = &stop;
    g_received = 0;
    SetConsoleCtrlHandler(OnConsoleEvent, TRUE);
}

StopOnSignals::~StopOnSignals() {
    SetConsoleCtrlHandler(OnConsoleEvent, FALSE);
    g_stop = nullptr;
}

int StopOnSignals::Received() const {
    return g_received;
}
