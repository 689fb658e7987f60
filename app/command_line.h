// The program's command-line options: parsed once before the application starts; every
// option is optional, and without any the program behaves as a desktop user expects.
#pragma once

#include <string>
#include <vector>

// How the scene's geometry reaches GL: vertex buffers built once per load (the default), or
// one polygon at a time in immediate mode (the old path, kept for comparison).
enum class DrawPath { Batched, Immediate };

struct RunOptions {
    bool windowed = false;    // --windowed: this run is windowed, whatever the settings say
    bool fullScreen = false;  // --fullscreen
    int sceneWidth = 0;       // --size WxH: the scene's size for this run (0 = settings)
    int sceneHeight = 0;
    long frames = -1;        // --frames N: quit after N frames (−1 = run until closed)
    double fixedStep = 0.0;  // --fixed-step S: each frame advances the timeline by S seconds
    double startTime = 0.0;  // --start T
    bool hasStartTime = false;
    std::vector<std::string> execCommands;  // --exec "cmd; cmd"
    double screenshotTime = -1;             // --screenshot-at T FILE
    std::string screenshotFile;
    bool benchmark = false;                 // --benchmark
    std::string resultsFile;                // --results-file FILE.csv
    bool validate = false;                  // --validate
    std::string exportDir;                  // --export-frames DIR
    int exportFps = 30;                     // --fps N
    bool noSound = false;                   // --no-sound
    std::string dataDir;                    // --data DIR
    DrawPath drawPath = DrawPath::Batched;  // --draw batched|immediate
    bool hasDrawPath = false;               // --draw was given: it overrides the stored DrawPath
    bool withOverlay = false;               // --with-overlay: captures keep the frame counter, overlay and UI

    bool batch() const { return frames >= 0 || benchmark || validate || !exportDir.empty(); }
};

enum class ParseResult { Run, ExitOk, ExitUsage };

// Parses argv. Prints help or version (ExitOk), or one line naming the bad option (ExitUsage,
// exit status 2).
ParseResult parseCommandLine(int argc, char** argv, RunOptions& options);
const char* commandLineHelp();
