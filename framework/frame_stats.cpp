// Stage timing of the frame (see frame_stats.h).
#include "framework/frame_stats.h"

#include <algorithm>
#include <cassert>
#include <cmath>
#include <cstdio>
#include <ctime>

#include "platform/clock.h"

namespace {

// The position in the table is the FrameStage value, so the names must keep the enum's order. A
// stage added to the enum without a name here still compiles and leaves a null pointer at the end.
const char* const STAGE_NAMES[STAGE_COUNT] = {
    "music",   "camera", "scene", "particle update", "particle draw", "wave rebuild", "wave draw", "present",
    "overlay", "ui",     "swap",
};

// The clock runs only while the calling thread runs, so begin and end of a stage must be called on
// the same thread for their difference to mean anything.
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
    // The median and p95 are left out because quantiles of two periods cannot be added; a sum
    // keeps its −1 and describe then omits them.
    into.frameSeconds += from.frameSeconds;
    into.frames += from.frames;
}

}  // namespace

bool isOwnWorkStage(FrameStage stage)
{
    return stage == STAGE_MUSIC || stage == STAGE_CAMERA || stage == STAGE_PARTICLE_UPDATE ||
           stage == STAGE_WAVE_REBUILD;
}

double ownWorkCpuSeconds(const StageTimes& t)
{
    double own = 0;
    for (int s = 0; s < STAGE_COUNT; ++s)
        if (isOwnWorkStage(static_cast<FrameStage>(s)))
            own += t.cpuSeconds[s];
    return own;
}

size_t nearestRankIndex(size_t count, double p)
{
    if (count == 0)
        return 0;
    // Ranks count from 1 and indices from 0. With 10 values, p = 0.5 gives rank 5 and index 4, and
    // p = 0.95 gives ceil(9.5) = 10 and index 9.
    const size_t rank = static_cast<size_t>(std::ceil(p * static_cast<double>(count)));
    return std::min(count - 1, rank > 0 ? rank - 1 : 0);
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
    // Adding instead of assigning lets a stage be timed in several pieces within one frame. Stages
    // that overlap would each count the shared time.
    current_.wallSeconds[stage] += wallSeconds(platform::performanceCounter() - wallStart_[stage]);
    current_.cpuSeconds[stage] += static_cast<double>(threadCpuNanoseconds() - cpuStart_[stage]) * 1e-9;
}

void FrameStats::endFrame()
{
    // One reading both ends this frame and starts the next, so no time is lost between frames. The
    // first call has no earlier mark: it only sets one, and the stage times gathered until then
    // are dropped.
    const uint64_t now = platform::performanceCounter();
    if (lastFrameWall_ != 0) {
        current_.frameSeconds = wallSeconds(now - lastFrameWall_);
        current_.frames = 1;
        lastFrameMs_ = current_.frameSeconds * 1000.0;
        add(total_, current_);
        add(pending_, current_);
        // Despite its name this holds the seconds summed so far, not a start time. Frames of 16 ms
        // reach 0.992 after 62 and close the second at the 63rd with 1.008; the excess is not
        // carried over.
        secondStarted_ += current_.frameSeconds;
        if (secondFrameCount_ < MAX_FRAMES_PER_SECOND)
            secondFrameMs_[secondFrameCount_++] = static_cast<float>(current_.frameSeconds * 1000.0);
        if (secondStarted_ >= 1.0) {
            // The sums are copied first, as the copy would overwrite quantiles already stored. At
            // least one frame time is kept by now, so the indices below lie inside the array.
            lastSecond_ = pending_;
            // Once a second, in place: the second's frame times are not needed after it.
            float* const first = secondFrameMs_;
            float* const end = secondFrameMs_ + secondFrameCount_;
            const size_t n = static_cast<size_t>(secondFrameCount_);
            std::nth_element(first, first + nearestRankIndex(n, 0.5), end);
            lastSecond_.medianFrameMs = first[nearestRankIndex(n, 0.5)];
            // Each call puts in place only the value asked for and may reorder the rest, so the
            // median had to be read before this one. For 63 frames the two indices are 31 and 59.
            std::nth_element(first, first + nearestRankIndex(n, 0.95), end);
            lastSecond_.p95FrameMs = first[nearestRankIndex(n, 0.95)];
            pending_ = StageTimes();
            secondStarted_ = 0;
            secondFrameCount_ = 0;
        }
    }
    lastFrameWall_ = now;
    current_ = StageTimes();
}

void FrameStats::describe(const StageTimes& t, TextString& out, int stagesPerLine) const
{
    if (t.frames == 0) {
        out.append("No frame timed yet");
        return;
    }
    // Turns summed seconds into average milliseconds: 0.5 s over 50 frames gives a factor of 20
    // and a frame of 10 ms.
    const double perFrame = 1000.0 / static_cast<double>(t.frames);
    const double frameMs = t.frameSeconds * perFrame;
    char line[160];
    std::snprintf(line, sizeof line, "frame %.3f ms (%ld frames)", frameMs, t.frames);
    out.append(line);
    if (t.medianFrameMs >= 0) {
        std::snprintf(line, sizeof line, ", median %.3f ms, p95 %.3f ms", t.medianFrameMs, t.p95FrameMs);
        out.append(line);
    }
    out.append("\r\n");
    if (stagesPerLine > 1)
        out.append("stages, ms wall/cpu:\r\n");
    for (int s = 0; s < STAGE_COUNT; ++s) {
        const double wall = t.wallSeconds[s] * perFrame, cpu = t.cpuSeconds[s] * perFrame;
        if (stagesPerLine > 1) {
            // The second test ends a last line that is not full: 11 stages at 3 a line break after
            // 3, 6, 9 and 11.
            const bool endsLine = (s + 1) % stagesPerLine == 0 || s + 1 == STAGE_COUNT;
            std::snprintf(line, sizeof line, "%-15s %6.2f/%-6.2f%s", STAGE_NAMES[s], wall, cpu,
                          endsLine ? "\r\n" : "  ");
        } else {
            std::snprintf(line, sizeof line, "%-16s %8.3f ms wall %8.3f ms cpu\r\n", STAGE_NAMES[s], wall, cpu);
        }
        out.append(line);
    }
    const double own = ownWorkCpuSeconds(t) * perFrame;
    std::snprintf(line, sizeof line, "own work (no GL) %.3f ms cpu, %.1f %% of the frame", own,
                  frameMs > 0 ? 100 * own / frameMs : 0.0);
    out.append(line);
}
