// Stop requests from outside: SIGINT (Ctrl-C) and SIGTERM are caught and remembered, so the
// frame loop can finish its frame and end the run in order (a batch run reports what ran, an
// interactive run closes its window as the close button does). A second signal ends the
// process at once.
#pragma once

namespace platform {

// Installs the handlers for SIGINT and SIGTERM (once; later calls do nothing).
void catchStopSignals();
// Ignores SIGXFSZ: a write past the file-size limit (ulimit -f) then fails with EFBIG and is
// reported like a full disk, instead of ending the program with its temporary files left
// behind. Programs it starts inherit this.
void ignoreFileSizeSignal();
// The signal that asked the program to stop (SIGINT or SIGTERM), or 0; read without clearing.
int stopSignal();
// The exit status of a run stopped by a signal, as shells report it (130 for SIGINT, 143 for
// SIGTERM).
int stopSignalExitStatus(int signal);
// "SIGINT" or "SIGTERM", for the messages that say why a run stopped.
const char* stopSignalName(int signal);

}  // namespace platform
