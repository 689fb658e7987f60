// SIGINT and SIGTERM handlers: the first signal is only recorded (the loop polls it between
// frames); a second one, while the first is still being served, exits with its status.
#include "platform/stop_signals.h"

#include <csignal>
#include <unistd.h>

namespace platform {

namespace {

volatile std::sig_atomic_t requestedStop = 0;

void onStopSignal(int signal)
{
    if (requestedStop != 0)
        _exit(stopSignalExitStatus(signal));  // asked twice: the user means now
    requestedStop = signal;
}

}  // namespace

void catchStopSignals()
{
    static bool installed = false;
    if (installed)
        return;
    installed = true;
    struct sigaction action = {};
    action.sa_handler = onStopSignal;
    sigemptyset(&action.sa_mask);
    action.sa_flags = SA_RESTART;  // reads and writes in progress go on; the loop sees the flag
    sigaction(SIGINT, &action, nullptr);
    sigaction(SIGTERM, &action, nullptr);
}

void ignoreFileSizeSignal() { std::signal(SIGXFSZ, SIG_IGN); }

int stopSignal() { return requestedStop; }

int stopSignalExitStatus(int signal) { return 128 + signal; }

const char* stopSignalName(int signal)
{
    return signal == SIGINT ? "SIGINT" : signal == SIGTERM ? "SIGTERM" : "a signal";
}

}  // namespace platform
