// BenchmarkPass: one timed pass of the timeline. Each frame is timed until the driver has finished
// it; the first frames are warm-up and left out of the figures; at the end (the timeline's restart,
// the --frames count, or a stop signal) the report goes to standard output and the results file and
// plot are written.
#pragma once

#include <cstdint>
#include <vector>

#include "batch/benchmark_report.h"
#include "batch/progress_tenths.h"

class BatchShow;
class GraphicsApp;

class BenchmarkPass {
public:
    // Frames at the start of the pass that are drawn but not counted.
    static constexpr int WARM_UP_FRAMES = 3;
    // The step of a pass without --fixed-step: 1/60 s.
    static constexpr double DEFAULT_STEP = 1.0 / 60.0;

    // countedFrames: the frames to count after the warm-up (−1: up to the timeline's end).
    BenchmarkPass(GraphicsApp& app, const BatchShow& show, long countedFrames);

    // The rendering context is ready: what the report says of it is read, and the clock of
    // the first frame starts.
    void start();
    // A frame is finished; true when the pass is complete.
    bool frameFinished(float showTime);
    // Prints the report and writes the requested files; false when a file could not be
    // written (the reason is on standard error). stopSignal: the pass was cut short by it.
    // Needs no GL context.
    bool report(int stopSignal);

private:
    GraphicsApp& app_;
    const BatchShow& show_;
    BenchmarkSetup setup_;
    long countedFrames_;
    std::vector<TimedFrame> frames_;
    uint64_t lastCounter_ = 0;
    ProgressTenths progress_;
};
