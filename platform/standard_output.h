// Standard output checked at the end of a run, as coreutils' close_stdout does: a report,
// an answer or a help text written to a full disk, a closed pipe or a closed descriptor
// is a failed run that says so, never a success with the text lost.
#pragma once

namespace platform {

// Gives each of the descriptors 0, 1 and 2 that the program was started without (`>&-`)
// a stand-in that refuses writes (/dev/null opened for reading): no file the program
// opens later can take that number and receive the text meant for the terminal, and a
// write to standard output fails, which finishStandardOutput then reports. Call first.
void protectStandardStreams();

// Flushes standard output and checks that everything written to it arrived. Returns status
// when it did; otherwise says so on standard error ("program: cannot write standard
// output: No space left on device") and returns 1 in place of 0 (another failure status
// stays as it is).
int finishStandardOutput(const char* program, int status);

}  // namespace platform
