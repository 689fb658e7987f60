// BatchModes: the program's unattended modes — a capture at a given time, the benchmark
// pass with its report, the export of the timeline (frames, video, music), and the
// self-check of the picture — and what makes them a command-line tool: every requested
// output is produced or the run fails with a message, a stop signal ends them with the
// report of what ran. Hooked into the demo's frame after the scene is finished.
#pragma once

#include <memory>
#include <string>

#include "batch/picture_checks.h"

class BatchShow;
class GraphicsApp;
class BenchmarkPass;
class TimelineExport;
struct RunOptions;

class BatchModes {
public:
    BatchModes(GraphicsApp& app, const BatchShow& show);
    ~BatchModes();

    // Before the program starts: the folders of the requested outputs exist, and so does
    // ffmpeg for a video. 0, or 1 with one line on standard error.
    static int checkBeforeStart(const RunOptions& options);

    // The rendering context is ready and the scene loaded. False when the batch run cannot go
    // on (content missing or rejected, an export that cannot start; said on standard error):
    // the load then fails, which ends the program with status 1.
    bool loaded();
    // The scene is drawn, before the frame counter, overlay, menus and console: the
    // self-check reads it, and exported frames and timed screenshots are taken here
    // (unless --with-overlay).
    void sceneFinished();
    // The frame is finished (overlay drawn), before the UI and the swap: the benchmark times it.
    void frameFinished();
    // Everything is drawn, just before the swap: the captures of --with-overlay; the export
    // ends here when it has its frames.
    void uiFinished();
    // SIGINT or SIGTERM: the mode ends after this frame with the report of what ran.
    void stop(int signal);
    // The program is ending: a mode that did not finish, or an output never made, fails.
    void runEnded();

private:
    // Every capture of the frame: the screenshot at its time and the exported frame (as
    // picture and as video). False when the export could not save it.
    bool capture(float previous, float now);
    void captureAtTime(float previous, float now);
    void validateFrame(float now);
    void endBenchmark(int stopSignal);
    void endExport(int stopSignal);
    void finish(int status);

    GraphicsApp& app_;
    const BatchShow& show_;
    float previousDrawnTime_ = 0;
    bool screenshotTaken_ = false;
    bool screenshotRun_ = false;  // --screenshot-at alone: one frame at T, then the end
    bool restartedOnce_ = false;  // the timeline started over during the run
    bool began_ = false;          // loaded() started the modes
    bool finished_ = false;       // the run's end was asked for

    std::unique_ptr<BenchmarkPass> benchmark_;
    std::unique_ptr<TimelineExport> export_;
    long frameLimit_ = -1;  // --frames N with --benchmark or an export: the mode's own count

    // Self-check.
    size_t checkIndex_ = 0;
    int failedChecks_ = 0;
    bool sawRestart_ = false;
    CheckMemory validationMemory_;
};
