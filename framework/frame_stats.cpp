// Stage timing of the frame (see frame_stats.h).
#include "framework/frame_stats.h"

#include <cassert>
#include <cstdio>
#include <ctime>

#include "platform/clock.h"

namespace {

const char* const STAGE_NAMES[STAGE_COUNT] = {
    "music",   "camera", "scene", "particle update", "particle draw", "wave rebuild", "wave draw",
    "overlay", "ui",     "swap",
};

uint64_t threadCpuNanoseconds()
{
    timespec ts;
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &ts);
    return static_cast<uint64_t>(ts.tv_sec) * 1000000000ull + static_cast<uint64_t>(ts.tv_nsec);
}

double wallSeconds(uint64_t ticks)
{
    return static_cast<double>(ticks) / static_cast<double>(platform::performanceFrequency());
}

void add(StageTimes& into, const StageTimes& from)
{
    for (int s = 0; s < STAGE_COUNT; ++s) {
        into.wallSeconds[s] += from.wallSeconds[s];
        into.cpuSeconds[s] += from.cpuSeconds[s];
    }
    into.frameSeconds += from.frameSeconds;
    into.frames += from.frames;
}

}  // namespace

bool isOwnWorkStage(FrameStage stage)
{
    return stage == STAGE_MUSIC || stage == STAGE_CAMERA || stage == STAGE_PARTICLE_UPDATE ||
           stage == STAGE_WAVE_REBUILD;
}

const char* frameStageName(FrameStage stage) { return stage >= 0 && stage < STAGE_COUNT ? STAGE_NAMES[stage] : ""; }

void FrameStats::begin(FrameStage stage)
{
    assert(stage >= 0 && stage < STAGE_COUNT && "time one of the FrameStage values, never STAGE_COUNT");
    wallStart_[stage] = platform::performanceCounter();
    cpuStart_[stage] = threadCpuNanoseconds();
}

void FrameStats::end(FrameStage stage)
{
    assert(stage >= 0 && stage < STAGE_COUNT && "time one of the FrameStage values, never STAGE_COUNT");
    current_.wallSeconds[stage] += wallSeconds(platform::performanceCounter() - wallStart_[stage]);
    current_.cpuSeconds[stage] += static_cast<double>(threadCpuNanoseconds() - cpuStart_[stage]) * 1e-9;
}

void FrameStats::endFrame()
{
    const uint64_t now = platform::performanceCounter();
    if (lastFrameWall_ != 0) {
        current_.frameSeconds = wallSeconds(now - lastFrameWall_);
        current_.frames = 1;
        add(total_, current_);
        add(pending_, current_);
        secondStarted_ += current_.frameSeconds;
        if (secondStarted_ >= 1.0) {
            lastSecond_ = pending_;
            pending_ = StageTimes();
            secondStarted_ = 0;
        }
    }
    lastFrameWall_ = now;
    current_ = StageTimes();
}

void FrameStats::describe(const StageTimes& t, TextString& out) const
{
    if (t.frames == 0) {
        out.append("No frame timed yet");
        return;
    }
    const double perFrame = 1000.0 / static_cast<double>(t.frames);
    const double frameMs = t.frameSeconds * perFrame;
    char line[160];
    std::snprintf(line, sizeof line, "frame %.3f ms (%ld frames)\r\n", frameMs, t.frames);
    out.append(line);
    double own = 0;
    for (int s = 0; s < STAGE_COUNT; ++s) {
        std::snprintf(line, sizeof line, "%-16s %8.3f ms wall %8.3f ms cpu\r\n", STAGE_NAMES[s],
                      t.wallSeconds[s] * perFrame, t.cpuSeconds[s] * perFrame);
        out.append(line);
        if (isOwnWorkStage(static_cast<FrameStage>(s)))
            own += t.cpuSeconds[s] * perFrame;
    }
    std::snprintf(line, sizeof line, "own work (no GL) %.3f ms cpu, %.1f %% of the frame", own,
                  frameMs > 0 ? 100 * own / frameMs : 0.0);
    out.append(line);
}
