// runProgramMain (see program_main.h).
#include "platform/program_main.h"

#include "platform/out_of_memory.h"
#include "platform/standard_output.h"
#include "platform/stop_signals.h"

namespace platform {

int runProgramMain(const char* name, const std::function<int()>& body)
{
    protectStandardStreams();
    ignoreFileSizeSignal();
    endRunsOutOfMemoryWithAMessage(name);
    // body has returned before the flush and check begin, since it is evaluated as an argument.
    return finishStandardOutput(name, body());
}

std::string programName(const char* argv0)
{
    const std::string path = argv0 && *argv0 ? argv0 : "program";
    const size_t slash = path.rfind('/');
    return slash == std::string::npos ? path : path.substr(slash + 1);
}

}  // namespace platform
