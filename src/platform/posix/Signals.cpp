// The console signals that end a run, on POSIX signal handlers.
#include "platform/Signals.h"

#include <csignal>
#include <signal.h>

namespace {
std::atomic<bool>* g_stop = nullptr;
volatile std::sig_atomic_t g_received = 0;
struct sigaction g_previousInt, g_previousTerm;

static_assert(std::atomic<bool>::is_always_lock_free, "the stop flag is set from a signal handler");

extern "C" void OnStopSignal(int sig) {
    if (g_received != 0) {
        // Asked twice: end now, as the signal would have without us.
        std::signal(sig, SIG_DFL);
        std::raise(sig);
        return;
    }
    g_received = sig;
    if (g_stop)
        g_stop->store(true);
}

void Install(int sig, struct sigaction& previous) {
    struct sigaction action = {};
    action.sa_handler = OnStopSignal;
    sigemptyset(&action.sa_mask);
    // Interrupted system calls resume: reads and waits elsewhere in the process need not expect EINTR.
    action.sa_flags = SA_RESTART;
    sigaction(sig, &action, &previous);
    // A process started with the signal ignored (nohup, a background job of a script) keeps ignoring it.
    if (previous.sa_handler == SIG_IGN)
        sigaction(sig, &previous, nullptr);
}
} // namespace

StopOnSignals::StopOnSignals(std::atomic<bool>& stop) {
    g_stop = &stop;
    g_received = 0;
    Install(SIGINT, g_previousInt);
    Install(SIGTERM, g_previousTerm);
}

StopOnSignals::~StopOnSignals() {
    sigaction(SIGINT, &g_previousInt, nullptr);
    sigaction(SIGTERM, &g_previousTerm, nullptr);
    g_stop = nullptr;
}

int StopOnSignals::Received() const {
    return g_received;
}
