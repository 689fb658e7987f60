// The benchmark's figures and how they are shown: the frames of a pass with their show times,
// summaries per phase of the timeline (median, p95, p99, max), the report as text with its header
// and closing score line, and the results as CSV. Pure functions of the figures: nothing here
// touches GL or files.
#pragma once

#include <cstddef>
#include <string>
#include <vector>

#include "batch/timeline_phases.h"
#include "framework/frame_stats.h"

struct TimedFrame {
    float showTime;      // the timeline time the frame drew, seconds
    float ms;            // until the driver had finished it
    bool warmUp;         // one of the first frames, left out of every figure
    float scale = 1.0f;  // of the scene's size on each axis (a target frame rate lowers it)
};

struct TimeSummary {
    size_t frames = 0;
    double totalMs = 0;
    double median = 0, p95 = 0, p99 = 0, max = 0;     // ms
    double scaleMean = 1, scaleMin = 1, scaleP5 = 1;  // p5: 5 % of the frames drew at a lower scale
};

// Of the frames that are not warm-up frames: all of them, or those of one of the phases.
TimeSummary summarizeFrames(const std::vector<TimedFrame>& frames);
TimeSummary summarizeFrames(const std::vector<TimedFrame>& frames, const TimelinePhases& phases, int phase);
// Frames per second over the counted frames, rounded (0 when none was counted).
long benchmarkScore(const TimeSummary& all);

// What the report's header says about the run.
struct BenchmarkSetup {
    std::string version;
    std::string renderer;   // GL_RENDERER, GL_VENDOR
    std::string glVersion;  // GL_VERSION
    std::string cpu;
    std::string threads;  // e.g. "2 (LP_NUM_THREADS)"
    int width = 0, height = 0;
    int fsaaAsked = 0, fsaaObtained = 0;
    bool anisotropic = false;
    bool vsync = false;
    std::string drawPath;
    std::string fogDistance;     // "program" or "texture"
    std::string textureUpload;   // how block-compressed textures reached the driver, and why
    int targetFps = 0;           // the dynamic resolution's frame rate (0: off)
    int fogBits = 8;             // the fog's thickness: 8-bit alpha, or 16 in a float target
    double step = 0;             // seconds of show time per frame
    int warmUpFrames = 0;        // left out of the figures
    double startupSeconds = -1;  // program start to the first frame
    std::string stages;          // where the frames' time went, one stage a line
    StageTimes stageTimes;       // the same as figures
    int stopSignal = 0;          // the pass was cut short by this signal (0: it ran to its end)
};

// The report: header, one line per phase, the whole pass, the stages, and last
// "fogdemo Score: N". With a target frame rate each line also has the mean, minimum and p5
// of the scale.
std::string formatBenchmarkReport(const BenchmarkSetup& setup, const TimelinePhases& phases,
                                  const std::vector<TimedFrame>& frames);
// "frame,time,phase,ms,warmup" (and ",scale" with withScale), then one line per frame drawn.
std::string formatResultsCsv(const std::vector<TimedFrame>& frames, const TimelinePhases& phases,
                             bool withScale = false);
