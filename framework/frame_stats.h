// FrameStats: where a frame's time goes. Each stage of the frame (music, camera, scene
// submission, particles, waves, present, overlay, UI, swap) is timed in wall-clock and in this
// thread's CPU time; the sums of the last whole second are kept for the "stats" console
// command and the benchmark report. Fixed arrays: nothing is allocated per frame.
#pragma once

#include <cstddef>
#include <cstdint>

#include "framework/text_string.h"

enum FrameStage {
    STAGE_MUSIC,
    STAGE_CAMERA,
    STAGE_SCENE,  // the fog passes over the scene polygons
    STAGE_PARTICLE_UPDATE,
    STAGE_PARTICLE_DRAW,
    STAGE_WAVE_REBUILD,
    STAGE_WAVE_DRAW,
    STAGE_PRESENT,  // a scene drawn into a framebuffer object shown in the window
    STAGE_OVERLAY,
    STAGE_UI,
    STAGE_SWAP,
    STAGE_COUNT
};

// Stages that run only our own code, no GL call: the program's own CPU work.
bool isOwnWorkStage(FrameStage stage);
const char* frameStageName(FrameStage stage);

struct StageTimes {
    double wallSeconds[STAGE_COUNT] = {};
    double cpuSeconds[STAGE_COUNT] = {};
    double frameSeconds = 0;  // wall-clock time between frames
    long frames = 0;
    // Of the last second's frames: the median and 95th percentile frame time (−1: not kept).
    double medianFrameMs = -1;
    double p95FrameMs = -1;
};

// The index of the p-th quantile (0 < p ≤ 1) among count sorted values, by nearest rank.
size_t nearestRankIndex(size_t count, double p);

// The CPU time of the stages that are the program's own work, summed.
double ownWorkCpuSeconds(const StageTimes& times);

class FrameStats {
public:
    void begin(FrameStage stage);
    void end(FrameStage stage);
    // Closes a frame; every whole second the sums become the last second's.
    void endFrame();

    const StageTimes& lastSecond() const { return lastSecond_; }
    // The wall-clock milliseconds of the frame closed last (0 before two frames closed).
    double lastFrameMs() const { return lastFrameMs_; }
    const StageTimes& total() const { return total_; }
    // Average milliseconds per frame, stage by stage, as text lines: the frame (with its
    // median and p95 where kept), one line per stage (or stagesPerLine stages a line, more
    // compact, for the overlay), then the program's own work.
    void describe(const StageTimes& times, TextString& out, int stagesPerLine = 1) const;

    // Frame times kept per second for its median and p95; frames past it are not counted there.
    static const int MAX_FRAMES_PER_SECOND = 2048;

private:
    uint64_t wallStart_[STAGE_COUNT] = {};
    uint64_t cpuStart_[STAGE_COUNT] = {};
    StageTimes current_;  // the frame being timed
    StageTimes pending_;  // the second being summed
    StageTimes lastSecond_;
    StageTimes total_;
    uint64_t lastFrameWall_ = 0;
    double lastFrameMs_ = 0;
    double secondStarted_ = 0;
    float secondFrameMs_[MAX_FRAMES_PER_SECOND] = {};  // the frames of the second being summed
    int secondFrameCount_ = 0;
};

// Times one stage for the life of the object.
class StageTimer {
public:
    StageTimer(FrameStats& stats, FrameStage stage) : stats_(stats), stage_(stage) { stats_.begin(stage_); }
    ~StageTimer() { stats_.end(stage_); }
    StageTimer(const StageTimer&) = delete;
    StageTimer& operator=(const StageTimer&) = delete;

private:
    FrameStats& stats_;
    FrameStage stage_;
};
