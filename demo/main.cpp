// The program: the one application object, constructed before main runs, and the start —
// the command line, the checks that can fail before any window, the video driver, the
// stop signals, then the application.
#include "app/command_line.h"
#include "batch/batch_modes.h"
#include "demo/scene_demo_app.h"
#include "demo/show_timeline.h"
#include "platform/clock.h"
#include "platform/platform_app.h"
#include "platform/stop_signals.h"
#include "platform/system.h"
#include "platform/video_driver.h"

SceneDemoApp theApp;

int main(int argc, char** argv)
{
    theApp.startCounter = platform::performanceCounter();
    RunOptions& options = theApp.options;
    switch (parseCommandLine(argc, argv, timeline::END, options)) {
    case ParseResult::ExitOk: return 0;
    case ParseResult::ExitUsage: return 2;
    case ParseResult::Run: break;
    }
    // The program changes into its own folder at start: outputs named relative to where the
    // user stands are taken from there.
    resolveOutputPaths(options, platform::workingDirectory());
    if (const int status = BatchModes::checkBeforeStart(options))
        return status;
    if (!platform::selectVideoDriver(options.batch(), options.offscreen, &options.offscreen))
        return 1;
    platform::catchStopSignals();
    return platform::runApplication();
}
