// The JSON report: one object; times in milliseconds unless a name says seconds; a figure
// that does not exist (a phase without frames, a start-up not measured, a pass not stopped)
// is null.
#include "batch/benchmark_json.h"

#include "batch/json_text.h"
#include "platform/stop_signals.h"

namespace {

// With a target frame rate the scene's scale too: mean, minimum and p5.
void writeSummary(JsonText& json, const TimeSummary& s, bool withScale)
{
    json.integer("frames", static_cast<long long>(s.frames));
    const char* const names[] = {"median_ms", "p95_ms", "p99_ms", "max_ms", "scale_mean", "scale_min", "scale_p5"};
    const double values[] = {s.median, s.p95, s.p99, s.max, s.scaleMean, s.scaleMin, s.scaleP5};
    // Times come first and the three scale figures last, so stopping at 4 leaves the scale out.
    // Names and values pair by index and must keep the same order.
    for (int k = 0; k < (withScale ? 7 : 4); ++k) {
        // A phase without counted frames has zeros in its summary; null keeps those from reading
        // as measured times.
        if (s.frames == 0)
            json.null(names[k]);
        else
            json.number(names[k], values[k]);
    }
}

// Writes the stage averages into the object the caller has open. They are divided by the stage
// statistics' own frame count, not by the counted frames of the summaries.
void writeStages(JsonText& json, const StageTimes& t)
{
    json.beginArray("stages");
    // Turns summed seconds into milliseconds per frame: 3 s over 600 frames, times 1000/600, gives
    // 5 ms. With no frames the factor is 0, which avoids the division and makes the averages 0.
    const double perFrame = t.frames > 0 ? 1000.0 / static_cast<double>(t.frames) : 0.0;
    for (int s = 0; s < STAGE_COUNT; ++s) {
        json.beginObject();
        json.string("name", frameStageName(static_cast<FrameStage>(s)));
        json.number("wall_ms", t.wallSeconds[s] * perFrame);
        json.number("cpu_ms", t.cpuSeconds[s] * perFrame);
        json.boolean("own_work", isOwnWorkStage(static_cast<FrameStage>(s)));
        json.endObject();
    }
    json.endArray();
    json.number("own_work_cpu_ms", ownWorkCpuSeconds(t) * perFrame);
}

}  // namespace

std::string formatBenchmarkJson(const BenchmarkSetup& b, const TimelinePhases& phases,
                                const std::vector<TimedFrame>& frames)
{
    // The "all" object, the fps and the score share this one summary and so agree.
    const TimeSummary all = summarizeFrames(frames);
    JsonText json;
    json.beginObject();
    json.string("program", "fogdemo");
    json.string("version", b.version);
    json.string("renderer", b.renderer);
    json.string("gl_version", b.glVersion);
    json.string("cpu", b.cpu);
    json.string("threads", b.threads);
    json.beginObject("size");
    json.integer("width", b.width);
    json.integer("height", b.height);
    json.endObject();
    json.beginObject("fsaa");
    json.integer("asked", b.fsaaAsked);
    json.integer("obtained", b.fsaaObtained);
    json.endObject();
    json.boolean("anisotropic", b.anisotropic);
    json.boolean("vsync", b.vsync);
    json.string("draw_path", b.drawPath);
    json.string("fog_distance", b.fogDistance);
    json.string("textures", b.textureUpload);
    json.integer("target_fps", b.targetFps);
    json.integer("fog_bits", b.fogBits);

    json.beginObject("pass");
    // Counts warm-up frames too, unlike the "frames" of the phases and of "all": 600 counted
    // frames after 3 of warm-up give 603 here.
    json.integer("frames", static_cast<long long>(frames.size()));
    // front() and back() need at least one frame, so an empty pass is written as 0 to 0.
    json.number("from_seconds", frames.empty() ? 0.0 : frames.front().showTime);
    json.number("to_seconds", frames.empty() ? 0.0 : frames.back().showTime);
    json.number("step_seconds", b.step, 6);
    json.integer("warm_up_frames", b.warmUpFrames);
    if (b.stopSignal != 0)
        json.string("stopped_by", platform::stopSignalName(b.stopSignal));
    else
        json.null("stopped_by");
    json.endObject();
    if (b.startupSeconds >= 0)
        json.number("startup_seconds", b.startupSeconds);
    else
        json.null("startup_seconds");

    json.beginArray("phases");
    for (int p = 0; p < phases.count; ++p) {
        json.beginObject();
        json.string("name", phases.name(p));
        json.number("start_seconds", phases.list[p].start);
        // Without a target frame rate the scale fields are absent, not null.
        writeSummary(json, summarizeFrames(frames, phases, p), b.targetFps > 0);
        json.endObject();
    }
    json.endArray();
    json.beginObject("all");
    writeSummary(json, all, b.targetFps > 0);
    json.number("total_seconds", all.totalMs / 1000.0);
    json.number("fps", all.totalMs > 0 ? 1000.0 * static_cast<double>(all.frames) / all.totalMs : 0.0, 2);
    json.endObject();
    writeStages(json, b.stageTimes);
    // The fps above rounded to a whole number: 59.6 gives 60.
    json.integer("score", benchmarkScore(all));
    json.endObject();
    return json.text();
}
