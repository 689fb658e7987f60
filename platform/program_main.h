// What every program of the system does around its own work, in one place: standard
// descriptors the program was started without get stand-ins (standard_output.h), a write
// past the file-size limit fails instead of killing the program (stop_signals.h), memory
// that runs out inside a library ends the run with a message (out_of_memory.h), and at the
// end standard output is checked, so that lost output is never reported as success.
#pragma once

namespace platform {

// Runs body(argc, argv) so, for the program called name; its status, or 1 when standard
// output lost what was written to it. Call from main: return runProgramMain(…).
int runProgramMain(const char* name, int (*body)(int, char**), int argc, char** argv);

}  // namespace platform
