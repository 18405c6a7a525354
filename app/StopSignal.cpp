#include "app/StopSignal.h"

#include <signal.h>

namespace app {

namespace {
volatile sig_atomic_t g_signal = 0;

void onStop(int signal) {
    g_signal = signal;
}
}  // namespace

void CatchStopSignals() {
    struct sigaction action {};
    action.sa_handler = onStop;
    sigemptyset(&action.sa_mask);
    // The first signal is the game's to handle; the next one finds the default and ends it.
    action.sa_flags = SA_RESETHAND;
    sigaction(SIGTERM, &action, nullptr);
    sigaction(SIGINT, &action, nullptr);
}

int StopSignal() {
    return g_signal;
}

int StoppedExitCode() {
    return 128 + g_signal;
}

}  // namespace app
