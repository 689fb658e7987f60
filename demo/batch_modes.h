// BatchModes: the program's unattended modes — a capture at a given time, the benchmark
// pass with its report, the export of the timeline as numbered frames with the music, and
// the self-check of the picture. Hooked into the demo's frame after the scene is finished.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "demo/picture_checks.h"

class SceneDemoApp;

class BatchModes {
public:
    explicit BatchModes(SceneDemoApp& app);

    // The rendering context is ready and the scene loaded.
    void loaded();
    // Before the frame: the batch may move the timeline (the self-check visits fixed times).
    void frameStarting();
    // The scene is drawn, before the frame counter, overlay, menus and console: the
    // self-check reads it, and exported frames and timed screenshots are taken here
    // (unless --with-overlay).
    void sceneFinished();
    // The frame is finished (overlay drawn), before the UI and the swap.
    void frameFinished();
    // Everything is drawn, just before the swap: the captures of --with-overlay.
    void uiFinished();

    // The process exit status the modes ask for (a failed self-check or export: 1).
    int exitStatus = 0;

private:
    void capture();
    void captureAtTime(float previous, float now);
    void benchmarkFrame(float drawnTime);
    void reportBenchmark();
    void exportFrame(float drawnTime);
    void validateFrame(float drawnTime);
    void finish(int status);

    SceneDemoApp& app_;
    float previousDrawnTime_ = 0;
    bool screenshotTaken_ = false;

    // Benchmark: wall-clock frame times and the timeline time of each frame.
    uint64_t lastFrameCounter_ = 0;
    std::vector<float> frameMilliseconds_;
    std::vector<float> frameTimeline_;
    int lastProgress_ = -1;
    long benchmarkFrameLimit_ = -1;  // --frames N with --benchmark: report after N frames
    double startupSeconds_ = -1;     // program start to the first finished frame

    // Export.
    long exportedFrames_ = 0;

    // Self-check.
    size_t checkIndex_ = 0;
    int failedChecks_ = 0;
    bool sawRestart_ = false;
    CheckMemory validationMemory_;
    bool finished_ = false;
};
