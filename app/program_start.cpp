// The start of a program: the command line, the early checks, the video driver, the stop
// signals, then the application object's run (see program_start.h).
#include "app/program_start.h"

#include "app/app_framework.h"
#include "platform/clock.h"
#include "platform/platform_app.h"
#include "platform/program_main.h"
#include "platform/stop_signals.h"
#include "platform/system.h"
#include "platform/video_driver.h"

namespace {

int start(AppFramework& app, int argc, char** argv, int (*checkBeforeStart)(const RunOptions& options))
{
    app.startCounter = platform::performanceCounter();
    RunOptions& options = app.options;
    switch (parseCommandLine(argc, argv, app.timelineLength(), options)) {
    case ParseResult::ExitOk: return 0;
    case ParseResult::ExitUsage: return 2;
    case ParseResult::Run: break;
    }
    // The program changes into its own folder at start: outputs named relative to where the
    // user stands are taken from there (or refused where that folder has no name).
    if (!resolveOutputPaths(options, platform::workingDirectory()))
        return 1;
    if (checkBeforeStart)
        if (const int status = checkBeforeStart(options))
            return status;
    if (!platform::selectVideoDriver(options.batch(), options.offscreen, &options.offscreen))
        return 1;
    platform::catchStopSignals();
    return platform::runApplication();
}

}  // namespace

int runProgram(AppFramework& app, int argc, char** argv, int (*checkBeforeStart)(const RunOptions& options))
{
    const std::string name = platform::programName(argc > 0 ? argv[0] : nullptr);
    return platform::runProgramMain(name.c_str(), [&] { return start(app, argc, argv, checkBeforeStart); });
}
