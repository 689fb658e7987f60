// The benchmark's figures: warm-up frames are left out of every figure, frames are grouped by
// the phase of the show they drew, percentiles and the score come from the counted frames,
// the report ends with the score line, the CSV has its header and phase column, the plot
// is an SVG picture with one point per counted frame and the phases named, and the JSON report
// reads back with a JSON library, figures and texts as they were, whatever bytes the texts hold.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "batch/benchmark_json.h"
#include "batch/benchmark_report.h"
#include "batch/frame_time_plot.h"
#include "batch/json_text.h"
#include "demo/show_timeline.h"
#include "tests/support/test_support.h"

namespace {

using nlohmann::json;

const TimelinePhases& PHASES = timeline::PHASES;  // the show's: cavern, hall, flash, sky, credits

// A pass of one frame per second from 1 to 112 s: cavern frames take 20 ms, hall 10 ms, the
// flash 30 ms, the sky 40 ms, the credits 5 ms; the first frames are slow warm-up frames.
std::vector<TimedFrame> pass(int warmUp = 3)
{
    std::vector<TimedFrame> frames;
    const float phaseMs[timeline::PHASE_COUNT] = {20, 10, 30, 40, 5};
    for (int t = 1; t <= 112; ++t) {
        const bool isWarmUp = static_cast<int>(frames.size()) < warmUp;
        const float ms = isWarmUp ? 900.0f : phaseMs[PHASES.at(t)];
        frames.push_back({static_cast<float>(t), ms, isWarmUp});
    }
    return frames;
}

// The header of a run on llvmpipe, with stages of 100 frames: the scene 13 ms of wall time
// and 0.93 ms of CPU, the program's own work (camera, wave rebuild) 0.11 ms.
BenchmarkSetup setup()
{
    BenchmarkSetup b;
    b.version = "1.0.0";
    b.renderer = "llvmpipe, Mesa";
    b.glVersion = "4.5";
    b.cpu = "Some CPU";
    b.threads = "2 (LP_NUM_THREADS)";
    b.width = 800;
    b.height = 600;
    b.fsaaAsked = 6;
    b.fsaaObtained = 4;
    b.drawPath = "batched";
    b.fogDistance = "program";
    b.textureUpload = "decompressed at load";
    b.step = 1.0;
    b.warmUpFrames = 3;
    b.startupSeconds = 0.25;
    b.stageTimes.frames = 100;
    b.stageTimes.wallSeconds[STAGE_SCENE] = 1.3;
    b.stageTimes.cpuSeconds[STAGE_SCENE] = 0.093;
    b.stageTimes.cpuSeconds[STAGE_CAMERA] = 0.002;
    b.stageTimes.cpuSeconds[STAGE_WAVE_REBUILD] = 0.009;
    return b;
}

// The text read as JSON by a JSON library of the tests' own; a discarded value (and a
// failure) when it is not JSON.
json parsed(const std::string& text)
{
    json value = json::parse(text, nullptr, false);  // no exceptions
    EXPECT_FALSE(value.is_discarded()) << text;
    return value;
}

std::string lastLine(const std::string& text)
{
    const size_t end = text.find_last_not_of('\n');
    const size_t start = text.rfind('\n', end);
    return text.substr(start == std::string::npos ? 0 : start + 1,
                       end - (start == std::string::npos ? 0 : start + 1) + 1);
}

}  // namespace

TEST(BenchmarkReport, WarmUpFramesAreLeftOutAndPhasesSummedApart)
{
    const std::vector<TimedFrame> frames = pass();
    const TimeSummary all = summarizeFrames(frames);
    EXPECT_EQ(all.frames, 109u);
    EXPECT_LT(all.max, 900);  // the slow warm-up frames count nowhere

    struct Case {
        int phase;
        size_t frames;  // seconds 1 … 112 minus the three warm-up ones in the cavern
        double ms;
    } cases[] = {
        {0, 64, 20}, {1, 11, 10}, {2, 2, 30}, {3, 25, 40}, {4, 7, 5},
    };
    size_t sum = 0;
    for (const Case& c : cases) {
        const TimeSummary s = summarizeFrames(frames, PHASES, c.phase);
        EXPECT_EQ(s.frames, c.frames) << PHASES.name(c.phase);
        EXPECT_DOUBLE_EQ(s.median, c.ms) << PHASES.name(c.phase);
        EXPECT_DOUBLE_EQ(s.max, c.ms) << PHASES.name(c.phase);
        sum += s.frames;
    }
    EXPECT_EQ(sum, all.frames);
}

TEST(BenchmarkReport, PercentilesAndScoreComeFromTheCountedFrames)
{
    std::vector<TimedFrame> frames = {{0.5f, 1000, true}};  // one warm-up frame
    for (int i = 1; i <= 100; ++i)
        frames.push_back({10.0f + i * 0.1f, static_cast<float>(i), false});  // 1 … 100 ms
    const TimeSummary s = summarizeFrames(frames);
    EXPECT_EQ(s.frames, 100u);
    EXPECT_DOUBLE_EQ(s.median, 50);
    EXPECT_DOUBLE_EQ(s.p95, 95);
    EXPECT_DOUBLE_EQ(s.p99, 99);
    EXPECT_DOUBLE_EQ(s.max, 100);
    EXPECT_DOUBLE_EQ(s.totalMs, 5050);
    EXPECT_EQ(benchmarkScore(s), 20);  // 100 frames in 5.05 s: 19.8 fps

    EXPECT_EQ(benchmarkScore(summarizeFrames({})), 0);
}

TEST(BenchmarkReport, TheReportHasItsHeaderOneLinePerPhaseAndEndsWithTheScore)
{
    BenchmarkSetup b = setup();
    b.stages = "scene 1.0 ms\n";
    const std::string report = formatBenchmarkReport(b, PHASES, pass());
    for (const char* line :
         {"fogdemo 1.0.0 benchmark\n", "Renderer:     llvmpipe, Mesa\n", "CPU:          Some CPU\n",
          "Threads:      2 (LP_NUM_THREADS)\n", "Size:         800x600\n", "FSAA:         4x (asked for 6x)\n",
          "Anisotropic:  off\n", "Vsync:        off\n", "Draw path:    batched\n", "Fog distance: program\n",
          "Textures:     decompressed at load\n", "Warm-up:      the first 3 frames", "scene 1.0 ms\n"})
        EXPECT_NE(report.find(line), std::string::npos) << line << "\n" << report;
    for (int p = 0; p < PHASES.count; ++p)
        EXPECT_NE(report.find("\n" + std::string(PHASES.name(p)) + " "), std::string::npos) << report;
    EXPECT_EQ(report.find("Stopped:"), std::string::npos);
    // 64·20 + 11·10 + 2·30 + 25·40 + 7·5 = 2485 ms for 109 frames: 43.9 fps.
    EXPECT_EQ(lastLine(report), "fogdemo Score: 44");

    b.stopSignal = 2;
    EXPECT_NE(formatBenchmarkReport(b, PHASES, pass()).find("Stopped:      by SIGINT after 112 frames"),
              std::string::npos);
}

TEST(BenchmarkReport, WithATargetEachPhaseHasTheScalesMeanMinimumAndP5)
{
    // The cavern's counted frames at scale 0.5 for the first 4, 1 for the other 60; the sky's
    // at 0.75; every other phase at 1.
    std::vector<TimedFrame> frames = pass();
    int cavern = 0;
    for (TimedFrame& f : frames) {
        const int phase = PHASES.at(f.showTime);
        if (phase == 0 && !f.warmUp)
            f.scale = cavern++ < 4 ? 0.5f : 1.0f;
        if (phase == 3)
            f.scale = 0.75f;
    }
    const TimeSummary c = summarizeFrames(frames, PHASES, 0);
    EXPECT_DOUBLE_EQ(c.scaleMin, 0.5);
    EXPECT_DOUBLE_EQ(c.scaleP5, 0.5);  // 4 of 64 frames are the lowest 5 %
    EXPECT_NEAR(c.scaleMean, (4 * 0.5 + 60) / 64, 1e-6);
    EXPECT_DOUBLE_EQ(summarizeFrames(frames, PHASES, 3).scaleMean, 0.75);

    BenchmarkSetup b = setup();
    EXPECT_EQ(formatBenchmarkReport(b, PHASES, frames).find("Scale"), std::string::npos) << "no target, no scale";
    b.targetFps = 60;
    const std::string report = formatBenchmarkReport(b, PHASES, frames);
    EXPECT_NE(report.find("Target:       60 fps"), std::string::npos) << report;
    EXPECT_NE(report.find("\nsky            25    40.000    40.000    40.000    40.000     0.750  0.75  0.75\n"),
              std::string::npos)
        << report;
    const std::string csv = formatResultsCsv(frames, PHASES, true);
    EXPECT_EQ(csv.compare(0, 33, "frame,time,phase,ms,warmup,scale\n"), 0) << csv.substr(0, 60);
    EXPECT_NE(csv.find("\n90,91.0000,sky,40.000,0,0.75\n"), std::string::npos);

    const json r = parsed(formatBenchmarkJson(b, PHASES, frames));
    EXPECT_EQ(r["target_fps"], 60);
    EXPECT_EQ(r["fog_bits"], 8);
    EXPECT_DOUBLE_EQ(r["phases"][0]["scale_min"].get<double>(), 0.5);
    EXPECT_DOUBLE_EQ(r["phases"][3]["scale_mean"].get<double>(), 0.75);
    EXPECT_FALSE(parsed(formatBenchmarkJson(setup(), PHASES, frames))["phases"][0].contains("scale_mean"));
}

TEST(BenchmarkReport, ResultsHaveAHeaderAndAPhaseColumn)
{
    const std::string csv = formatResultsCsv(pass(), PHASES);
    EXPECT_EQ(csv.compare(0, 27, "frame,time,phase,ms,warmup\n"), 0) << csv.substr(0, 60);
    EXPECT_EQ(testsupport::occurrences(csv, "\n"), 113);  // the header and every frame drawn
    EXPECT_NE(csv.find("\n0,1.0000,cavern,900.000,1\n"), std::string::npos);
    EXPECT_NE(csv.find("\n79,80.0000,flash,30.000,0\n"), std::string::npos);
    EXPECT_NE(csv.find("\n111,112.0000,credits,5.000,0\n"), std::string::npos);
}

TEST(BenchmarkReport, ThePlotIsAnSvgWithOnePointPerCountedFrameAndThePhasesNamed)
{
    const std::string svg = frameTimePlotSvg(pass(), PHASES, "frame time <800x600> & more");
    EXPECT_EQ(svg.compare(0, 5, "<?xml"), 0);
    EXPECT_NE(svg.find("<svg xmlns=\"http://www.w3.org/2000/svg\""), std::string::npos);
    EXPECT_EQ(lastLine(svg), "</svg>");
    EXPECT_NE(svg.find("frame time &lt;800x600&gt; &amp; more"), std::string::npos);  // escaped for XML
    const size_t points = svg.find("points=\"");
    ASSERT_NE(points, std::string::npos);
    const std::string list = svg.substr(points, svg.find('"', points + 8) - points);
    EXPECT_EQ(std::count(list.begin(), list.end(), ','), 109);
    for (int p = 0; p < PHASES.count; ++p)
        EXPECT_EQ(testsupport::occurrences(svg, std::string(">") + PHASES.name(p) + "</text>"), 1) << PHASES.name(p);

    EXPECT_NE(frameTimePlotSvg({}, PHASES, "empty").find("No frame was counted."), std::string::npos);
}

TEST(BenchmarkJson, TheReportReadsBackWithEveryFigure)
{
    const std::vector<TimedFrame> frames = pass();
    const json r = parsed(formatBenchmarkJson(setup(), PHASES, frames));
    ASSERT_TRUE(r.is_object());
    EXPECT_EQ(r["program"], "fogdemo");
    EXPECT_EQ(r["renderer"], "llvmpipe, Mesa");
    EXPECT_EQ(r["size"]["width"], 800);
    EXPECT_EQ(r["size"]["height"], 600);
    EXPECT_EQ(r["fsaa"]["asked"], 6);
    EXPECT_EQ(r["fsaa"]["obtained"], 4);
    EXPECT_EQ(r["anisotropic"], false);
    EXPECT_EQ(r["draw_path"], "batched");
    EXPECT_EQ(r["fog_distance"], "program");
    EXPECT_EQ(r["textures"], "decompressed at load");
    EXPECT_EQ(r["pass"]["frames"], 112);
    EXPECT_DOUBLE_EQ(r["pass"]["to_seconds"].get<double>(), 112.0);
    EXPECT_EQ(r["pass"]["warm_up_frames"], 3);
    EXPECT_TRUE(r["pass"]["stopped_by"].is_null());
    EXPECT_DOUBLE_EQ(r["startup_seconds"].get<double>(), 0.25);

    // The phases of the text report, in order, with the same figures.
    ASSERT_EQ(r["phases"].size(), static_cast<size_t>(PHASES.count));
    size_t counted = 0;
    for (int p = 0; p < PHASES.count; ++p) {
        const json& phase = r["phases"][p];
        const TimeSummary s = summarizeFrames(frames, PHASES, p);
        EXPECT_EQ(phase["name"], PHASES.name(p));
        EXPECT_EQ(phase["frames"].get<size_t>(), s.frames);
        EXPECT_NEAR(phase["median_ms"].get<double>(), s.median, 1e-3) << PHASES.name(p);
        EXPECT_NEAR(phase["p95_ms"].get<double>(), s.p95, 1e-3);
        EXPECT_NEAR(phase["max_ms"].get<double>(), s.max, 1e-3);
        counted += phase["frames"].get<size_t>();
    }
    EXPECT_EQ(r["all"]["frames"].get<size_t>(), counted);
    EXPECT_EQ(counted, 109u);                                            // the warm-up frames left out
    EXPECT_NEAR(r["phases"][3]["median_ms"].get<double>(), 40.0, 1e-3);  // the sky
    EXPECT_EQ(r["score"].get<long>(), benchmarkScore(summarizeFrames(frames)));

    // Stages per frame in milliseconds, every stage by name.
    ASSERT_EQ(r["stages"].size(), static_cast<size_t>(STAGE_COUNT));
    EXPECT_EQ(r["stages"][STAGE_SCENE]["name"], "scene");
    EXPECT_NEAR(r["stages"][STAGE_SCENE]["wall_ms"].get<double>(), 13.0, 1e-3);
    EXPECT_NEAR(r["stages"][STAGE_SCENE]["cpu_ms"].get<double>(), 0.93, 1e-3);
    EXPECT_EQ(r["stages"][STAGE_SCENE]["own_work"], false);
    EXPECT_NEAR(r["own_work_cpu_ms"].get<double>(), 0.11, 1e-3);  // camera and wave rebuild
}

TEST(BenchmarkJson, AStoppedPassWithAnEmptyPhaseHasNullsWhereFiguresAreMissing)
{
    std::vector<TimedFrame> frames = pass();
    frames.resize(10);  // the cavern only
    BenchmarkSetup b = setup();
    b.stopSignal = 15;
    b.startupSeconds = -1;
    const json r = parsed(formatBenchmarkJson(b, PHASES, frames));
    EXPECT_EQ(r["pass"]["stopped_by"], "SIGTERM");
    EXPECT_TRUE(r["startup_seconds"].is_null());
    const json& sky = r["phases"][3];
    EXPECT_EQ(sky["frames"], 0);
    EXPECT_TRUE(sky["median_ms"].is_null());
    EXPECT_TRUE(sky["p95_ms"].is_null());

    const json none = parsed(formatBenchmarkJson(BenchmarkSetup(), PHASES, {}));
    EXPECT_EQ(none["score"], 0);
    EXPECT_TRUE(none["all"]["median_ms"].is_null());
}

TEST(BenchmarkJson, AnyTextIsAValidStringThatReadsBackAsItWas)
{
    struct Case {
        std::string text;
        std::string readBack;  // as the JSON library decodes it
    } cases[] = {
        {"plain", "plain"},
        {"a \"quoted\" C:\\path", "a \"quoted\" C:\\path"},
        {"tab\there\nnew line\r", "tab\there\nnew line\r"},
        {std::string("nul\0bell\a", 9), std::string("nul\0bell\a", 9)},
        {"delete\x7f", "delete\x7f"},
        {"caf\xc3\xa9 \xe2\x82\xac \xf0\x9f\x8c\xab", "caf\xc3\xa9 \xe2\x82\xac \xf0\x9f\x8c\xab"},  // é € 🌫
        {"latin-1 caf\xe9", "latin-1 caf\xef\xbf\xbd"},                                              // U+FFFD
        {"cut \xe2\x82", "cut \xef\xbf\xbd\xef\xbf\xbd"},
        {"overlong \xc0\xaf", "overlong \xef\xbf\xbd\xef\xbf\xbd"},
        {"surrogate \xed\xa0\x80", "surrogate \xef\xbf\xbd\xef\xbf\xbd\xef\xbf\xbd"},
    };
    for (const Case& c : cases) {
        std::string literal;
        appendJsonString(literal, c.text);
        const json value = parsed("{\"v\": " + literal + "}");
        ASSERT_TRUE(value.contains("v")) << literal;
        EXPECT_EQ(value["v"].get<std::string>(), c.readBack) << literal;
    }
}

TEST(BenchmarkJson, NestingEmptyContainersAndNonFiniteNumbersStayValid)
{
    JsonText text;
    text.beginObject();
    text.beginArray("empty");
    text.endArray();
    text.beginObject("nothing");
    text.endObject();
    text.number("infinite", 1.0 / 0.0);
    text.beginArray("list");
    text.integer(nullptr, 1);
    text.beginObject();
    text.boolean("b", true);
    text.endObject();
    text.endArray();
    text.endObject();
    const json r = parsed(text.text());
    EXPECT_TRUE(r["empty"].is_array() && r["empty"].empty());
    EXPECT_TRUE(r["nothing"].is_object() && r["nothing"].empty());
    EXPECT_TRUE(r["infinite"].is_null());
    EXPECT_EQ(r["list"][0], 1);
    EXPECT_EQ(r["list"][1]["b"], true);
    EXPECT_EQ(text.text().back(), '\n');
}
