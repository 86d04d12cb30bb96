#include "platform/core/StopSignal.h"

#include <csignal>
#include <initializer_list>

namespace platform {

namespace {

volatile std::sig_atomic_t received = 0;

extern "C" void noteStopSignal(int signal) { received = signal; }

}  // namespace

void catchStopSignals() {
    struct sigaction action {};
    action.sa_handler = noteStopSignal;
    sigemptyset(&action.sa_mask);
    // A second signal finds the default action again: a game stuck while stopping still ends.
    action.sa_flags = SA_RESETHAND;
    for (int signal : {SIGTERM, SIGINT})
        sigaction(signal, &action, nullptr);
}

int stopSignal() { return received; }

}  // namespace platform
