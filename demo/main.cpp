// The program: the one application object, constructed before main runs, and the start.
#include "app/command_line.h"
#include "demo/scene_demo_app.h"
#include "platform/clock.h"
#include "platform/platform_app.h"

SceneDemoApp theApp;

int main(int argc, char** argv)
{
    theApp.startCounter = platform::performanceCounter();
    switch (parseCommandLine(argc, argv, theApp.options)) {
    case ParseResult::ExitOk: return 0;
    case ParseResult::ExitUsage: return 2;
    case ParseResult::Run: break;
    }
    return platform::runApplication();
}
