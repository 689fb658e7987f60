// runProgram: the start of a program on the framework — its command line, the checks that can
// fail before any window, the video driver and the stop signals — then the run of its one
// application object, all within runProgramMain (platform/program_main.h), so that standard
// output is checked at the end. A program's main is this one call (or runBatchProgram of
// batch/batch_app.h, which adds the batch modes' checks).
#pragma once

#include "app/command_line.h"

class AppFramework;

// app is the program's one application object (constructed before the call, anywhere); its
// timelineLength() bounds the times the command line takes (0: no end). checkBeforeStart
// (may be null) runs after the command line is read and the output paths are made absolute:
// non-zero ends the program with that status, before any window. Returns the exit status:
// 0 for --help and --version, 2 for a usage error, 1 without a display for an interactive run,
// for a relative output name that cannot be made absolute or when standard output lost what
// was written to it, else what the run ended with (AppFramework::exitStatus).
int runProgram(AppFramework& app, int argc, char** argv, int (*checkBeforeStart)(const RunOptions& options) = nullptr);
