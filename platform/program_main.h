// What every program of the system does around its own work, in one place: standard
// descriptors the program was started without get stand-ins (standard_output.h), a write
// past the file-size limit fails instead of killing the program (stop_signals.h), memory
// that runs out inside a library ends the run with a message (out_of_memory.h), and at the
// end standard output is checked, so that lost output is never reported as success.
#pragma once

#include <functional>
#include <string>

namespace platform {

// Runs body so, for the program called name (in its messages); body's status, or 1 when
// standard output lost what was written to it. A program's main returns this, directly or
// through runProgram (app/program_start.h).
int runProgramMain(const char* name, const std::function<int()>& body);

// The name of the program started as argv0 (its last part), for messages.
std::string programName(const char* argv0);

}  // namespace platform
