// The program's command-line options: parsed once before the application starts; every
// option is optional, and without any the program behaves as a desktop user expects.
#pragma once

#include <string>
#include <vector>

#include "opengl/texture_record.h"

// How the scene's geometry reaches GL: vertex buffers built once per load (the default), or
// one polygon at a time in immediate mode (the old path, kept for comparison).
enum class DrawPath { Batched, Immediate };

// "batched" or "immediate".
const char* drawPathName(DrawPath path);

// Where the fog passes take a fragment's distance from the camera: a fragment program (the
// default, where the driver has them) or the 3D distance texture (the old way; the same picture).
enum class FogDistance { Program, Texture };

// "program" or "texture".
const char* fogDistanceName(FogDistance source);
// The program's version, as --version and the benchmark report show it.
const char* programVersion();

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
    bool benchmark = false;                          // --benchmark
    std::string resultsFile;                         // --results-file FILE.csv
    std::string plotFile;                            // --plot FILE.svg
    std::string reportJsonFile;                      // --report-json FILE.json
    bool validate = false;                           // --validate
    std::string exportDir;                           // --export-frames DIR
    std::string videoFile;                           // --export-video FILE.mp4
    int exportFps = 30;                              // --fps N
    bool noSound = false;                            // --no-sound
    std::string dataDir;                             // --data DIR
    DrawPath drawPath = DrawPath::Batched;           // --draw batched|immediate
    bool hasDrawPath = false;                        // --draw was given: it overrides the stored DrawPath
    FogDistance fogDistance = FogDistance::Program;  // --fog-distance program|texture
    bool hasFogDistance = false;                     // --fog-distance was given: it overrides the stored FogDistance
    // --texture-compression on|off|auto: block-compressed textures uploaded as they are, or
    // decompressed at load (auto: decompressed on a software rasteriser).
    TextureCompression textureCompression = TextureCompression::Auto;
    bool withOverlay = false;  // --with-overlay: captures keep the frame counter and overlay
    bool offscreen = false;    // --offscreen, or chosen by a batch run without a display
    // Per-run overrides of stored settings (−1: the stored setting); never written back.
    int fsaa = -1;         // --fsaa 0|2|4|6
    int anisotropic = -1;  // --anisotropic on|off
    int vsync = -1;        // --vsync on|off
    int targetFps = -1;    // --target-fps N (0: off)
    int fogPrecision = 0;  // --fog-precision 8|16 (0: the stored FogPrecision)

    bool exporting() const { return !exportDir.empty() || !videoFile.empty(); }
    // --screenshot-at without --start, --frames or another batch mode: a run of its own that
    // draws the show at T, saves it and ends.
    bool screenshotRun() const
    {
        return screenshotTime >= 0 && !hasStartTime && frames < 0 && !benchmark && !validate && !exporting();
    }
    bool batch() const { return frames >= 0 || benchmark || validate || exporting() || screenshotRun(); }
    // The runs whose outputs have the asked size (--size, else the mode's default) whatever
    // the window and the display: the scene is drawn into a framebuffer object of that size.
    bool exactSceneSize() const { return benchmark || validate || exporting() || screenshotTime >= 0; }
    // The runs whose pictures are always drawn at the whole size, whatever the target
    // frame rate.
    bool fixedSceneScale() const { return validate || exporting() || screenshotTime >= 0; }
};

// The files a run writes and the folder an export fills, each with the name its messages
// give it: one list for making their names absolute, checking their folders and sweeping
// what a killed run left beside them.
struct RunOutput {
    std::string RunOptions::*path;  // empty when not asked for
    const char* what;
    bool isFolder;  // the export folder; the others are files
};
inline constexpr RunOutput RUN_OUTPUTS[] = {{&RunOptions::screenshotFile, "screenshot", false},
                                            {&RunOptions::resultsFile, "results file", false},
                                            {&RunOptions::plotFile, "plot", false},
                                            {&RunOptions::reportJsonFile, "JSON report", false},
                                            {&RunOptions::exportDir, "export folder", true},
                                            {&RunOptions::videoFile, "video", false}};

// The scene's size of a run of exact size without --size: even on both sides, as video
// encoders want.
constexpr int DEFAULT_SCENE_WIDTH = 800;
constexpr int DEFAULT_SCENE_HEIGHT = 600;

enum class ParseResult { Run, ExitOk, ExitUsage };

// Parses argv and checks the options against each other. Prints help or version (ExitOk), or
// one line naming the bad option and what it needs (ExitUsage, exit status 2). A --data
// folder that does not exist is a usage error too.
// Times given on the command line lie within the program's timeline, timelineSeconds long.
ParseResult parseCommandLine(int argc, char** argv, double timelineSeconds, RunOptions& options);
std::string commandLineHelp(double timelineSeconds);

// Output paths given relative (RUN_OUTPUTS) are made
// absolute against startFolder, the folder the program was started in, before the program
// changes into its own folder. False, with one line on standard error, when a relative
// name cannot be made absolute: the start folder has no name (empty: it was deleted, or
// its path is too long to be had), or the name would pass the longest path there may be.
bool resolveOutputPaths(RunOptions& options, const std::string& startFolder);
