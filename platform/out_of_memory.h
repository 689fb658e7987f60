// The end of a run whose memory ran out inside a library that reports it by throwing
// std::bad_alloc (the C++ standard library, LLVM under the graphics driver): instead of an
// abort with a core dump, one line on standard error and status 1, as for other failed jobs.
// The system's own code reports a lack of memory where it occurs (a content file that
// cannot be read whole, for one); this is for what it cannot see.
#pragma once

namespace platform {

// Installs the handler (once per process). program names the program in the message.
void endRunsOutOfMemoryWithAMessage(const char* program);

}  // namespace platform
