// runProgramMain (see program_main.h).
#include "platform/program_main.h"

#include "platform/out_of_memory.h"
#include "platform/standard_output.h"
#include "platform/stop_signals.h"

namespace platform {

int runProgramMain(const char* name, int (*body)(int, char**), int argc, char** argv)
{
    protectStandardStreams();
    ignoreFileSizeSignal();
    endRunsOutOfMemoryWithAMessage(name);
    return finishStandardOutput(name, body(argc, argv));
}

}  // namespace platform
