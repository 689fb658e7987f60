// Summaries of the benchmark's frame times, the report text and the CSV results.
#include "batch/benchmark_report.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

#include "framework/string_format.h"
#include "platform/stop_signals.h"

namespace {

// The value below which the fraction p of the sorted values lie (nearest rank).
double percentile(const std::vector<float>& sorted, double p)
{
    // The values must already be in ascending order. The result is one of the measured values, not
    // an interpolation between two; an empty list gives 0.
    return sorted.empty() ? 0 : sorted[nearestRankIndex(sorted.size(), p)];
}

// The column widths here repeat those of the table's heading in formatBenchmarkReport; change both
// together.
void appendSummaryLine(std::string& out, const char* name, const TimeSummary& s, bool withScale)
{
    // The summary of a phase without counted frames holds zeros, which would read as very fast
    // frames, so dashes stand in their place.
    if (s.frames == 0) {
        appendFormat(out, "%-9s %7zu %9s %9s %9s %9s", name, s.frames, "-", "-", "-", "-");
        // The dashes end where the scale columns of the normal line end: 10, 6 and 6 characters
        // wide.
        out += withScale ? "         -     -     -\n" : "\n";
        return;
    }
    appendFormat(out, "%-9s %7zu %9.3f %9.3f %9.3f %9.3f", name, s.frames, s.median, s.p95, s.p99, s.max);
    if (withScale)
        appendFormat(out, "  %8.3f %5.2f %5.2f", s.scaleMean, s.scaleMin, s.scaleP5);
    out += '\n';
}

std::string fsaaText(int samples) { return samples > 0 ? std::to_string(samples) + "x" : "off"; }

}  // namespace

namespace {

// Of the counted frames, those of one phase (all of them when phases is null).
TimeSummary summarize(const std::vector<TimedFrame>& frames, const TimelinePhases* phases, int phase)
{
    // Times and scales are sorted separately below, so after that the same index in both no longer
    // means the same frame.
    std::vector<float> ms, scales;
    ms.reserve(frames.size());
    scales.reserve(frames.size());
    TimeSummary s;
    double scaleSum = 0;
    for (const TimedFrame& f : frames) {
        // Warm-up frames are dropped whether or not a phase is asked for. A frame belongs to the
        // phase its show time falls in, so a phase the pass did not reach simply collects nothing.
        if (f.warmUp || (phases && phases->at(f.showTime) != phase))
            continue;
        ms.push_back(f.ms);
        scales.push_back(f.scale);
        // Both sums are kept in double, so that adding thousands of float values loses little to
        // rounding.
        s.totalMs += f.ms;
        scaleSum += f.scale;
    }
    // percentile(), back() for the maximum and front() for the minimum all rely on this ascending
    // order.
    std::sort(ms.begin(), ms.end());
    std::sort(scales.begin(), scales.end());
    s.frames = ms.size();
    s.median = percentile(ms, 0.5);
    s.p95 = percentile(ms, 0.95);
    s.p99 = percentile(ms, 0.99);
    s.max = ms.empty() ? 0 : ms.back();
    // Without frames the mean would divide by zero; the scale figures then keep their default of
    // 1.
    if (!scales.empty()) {
        s.scaleMean = scaleSum / static_cast<double>(scales.size());
        s.scaleMin = scales.front();
        // For the scale the low end is the bad one, so the tail is taken at 5 %, where the times
        // take it at 95 %.
        s.scaleP5 = percentile(scales, 0.05);
    }
    return s;
}

}  // namespace

// With null phases the phase number is not looked at; the 0 only fills the parameter.
TimeSummary summarizeFrames(const std::vector<TimedFrame>& frames) { return summarize(frames, nullptr, 0); }

TimeSummary summarizeFrames(const std::vector<TimedFrame>& frames, const TimelinePhases& phases, int phase)
{
    return summarize(frames, &phases, phase);
}

long benchmarkScore(const TimeSummary& all)
{
    // Frames over their summed time, not a mean of per-frame rates: 600 frames in 10000 ms give
    // 60. The test avoids dividing by zero when no frame was counted.
    return all.totalMs > 0 ? std::lround(1000.0 * static_cast<double>(all.frames) / all.totalMs) : 0;
}

std::string formatBenchmarkReport(const BenchmarkSetup& b, const TimelinePhases& phases,
                                  const std::vector<TimedFrame>& frames)
{
    std::string out;
    // Used for the "all" line, the total and the score, so the three cover the same frames.
    const TimeSummary all = summarizeFrames(frames);
    appendFormat(out, "fogdemo %s benchmark\n", b.version.c_str());
    appendFormat(out, "Renderer:     %s\n", b.renderer.c_str());
    appendFormat(out, "GL version:   %s\n", b.glVersion.c_str());
    appendFormat(out, "CPU:          %s\n", b.cpu.c_str());
    appendFormat(out, "Threads:      %s\n", b.threads.c_str());
    appendFormat(out, "Size:         %dx%d\n", b.width, b.height);
    // The obtained sample count can differ from the asked one; then both are shown, for example
    // "off (asked for 4x)" for 0 obtained of 4.
    if (b.fsaaObtained == b.fsaaAsked)
        appendFormat(out, "FSAA:         %s\n", fsaaText(b.fsaaObtained).c_str());
    else
        appendFormat(out, "FSAA:         %s (asked for %s)\n", fsaaText(b.fsaaObtained).c_str(),
                     fsaaText(b.fsaaAsked).c_str());
    appendFormat(out, "Anisotropic:  %s\n", b.anisotropic ? "on" : "off");
    appendFormat(out, "Vsync:        %s\n", b.vsync ? "on" : "off");
    appendFormat(out, "Draw path:    %s\n", b.drawPath.c_str());
    appendFormat(out, "Fog distance: %s\n", b.fogDistance.c_str());
    appendFormat(out, "Textures:     %s\n", b.textureUpload.c_str());
    appendFormat(out, "Fog:          %s\n",
                 b.fogBits == 16 ? "16 bits (RGBA16F target)" : "8 bits (destination alpha)");
    const bool withScale = b.targetFps > 0;
    if (withScale)
        appendFormat(out, "Target:       %d fps: the scene drawn at a scale of 0.5 to 1 of its size on each axis\n",
                     b.targetFps);
    // These times and the frame count of the "Pass" line include the warm-up frames. An empty pass
    // shows 0 to 0, as front() and back() need a frame.
    const float first = frames.empty() ? 0.0f : frames.front().showTime;
    const float last = frames.empty() ? 0.0f : frames.back().showTime;
    appendFormat(out,
                 "Pass:         %zu frames from %.2f s to %.2f s of the show, a step of %.4f s; each timed until "
                 "the driver finished it (glFinish)\n",
                 frames.size(), first, last, b.step);
    appendFormat(out,
                 "Warm-up:      the first %d frames are left out of every figure (first use of textures and "
                 "driver programs)\n",
                 b.warmUpFrames);
    if (b.stopSignal != 0)
        appendFormat(out, "Stopped:      by %s after %zu frames, at %.2f s of the show; the figures cover what ran\n",
                     platform::stopSignalName(b.stopSignal), frames.size(), last);
    // Negative until a first frame has been timed; the line is then left out.
    if (b.startupSeconds >= 0)
        appendFormat(out, "Start-up:     %.3f s (program start to the first frame)\n", b.startupSeconds);
    appendFormat(out, "\n%-9s %7s %9s %9s %9s %9s", "Phase", "Frames", "Median", "p95", "p99", "Max ms");
    out += withScale ? "  Scale: mean   min    p5\n" : "\n";
    // Each phase goes through all the frames again, and one without frames still gets its line, so
    // the table has the same rows for every run.
    for (int p = 0; p < phases.count; ++p)
        appendSummaryLine(out, phases.name(p), summarizeFrames(frames, phases, p), withScale);
    appendSummaryLine(out, "all", all, withScale);
    // The sum of the counted frames' own times, so start-up and warm-up are not in it.
    appendFormat(out, "\nTotal:        %.3f s for %zu counted frames, %.2f frames per second\n", all.totalMs / 1000.0,
                 all.frames, all.totalMs > 0 ? 1000.0 * static_cast<double>(all.frames) / all.totalMs : 0.0);
    // back() needs a non-empty text. The added newline keeps the score on a line of its own.
    if (!b.stages.empty()) {
        out += "Stages per frame (average ms, every frame drawn):\n";
        out += b.stages;
        if (b.stages.back() != '\n')
            out += '\n';
    }
    appendFormat(out, "fogdemo Score: %ld\n", benchmarkScore(all));
    return out;
}

std::string formatResultsCsv(const std::vector<TimedFrame>& frames, const TimelinePhases& phases, bool withScale)
{
    // The scale goes last, so the first five columns keep their positions with and without it.
    std::string out = withScale ? "frame,time,phase,ms,warmup,scale\n" : "frame,time,phase,ms,warmup\n";
    // Warm-up frames are written too, marked 1, and take part in the numbering: after 3 of them
    // the first counted frame is number 3. Whoever recomputes the report's figures from the file
    // has to leave them out.
    for (size_t i = 0; i < frames.size(); ++i) {
        const TimedFrame& f = frames[i];
        appendFormat(out, "%zu,%.4f,%s,%.3f,%d", i, f.showTime, phases.name(phases.at(f.showTime)), f.ms,
                     f.warmUp ? 1 : 0);
        if (withScale)
            appendFormat(out, ",%.2f", f.scale);
        out += '\n';
    }
    return out;
}
