// The benchmark's figures: warm-up frames are left out of every figure, frames are grouped by
// the phase of the show they drew, percentiles and the score come from the counted frames,
// the report ends with the score line, the CSV has its header and phase column, and the plot
// is an SVG picture with one point per counted frame and the phases named.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "batch/benchmark_report.h"
#include "batch/frame_time_plot.h"
#include "demo/show_timeline.h"
#include "tests/support/test_support.h"

namespace {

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
    b.warmUpFrames = 3;
    b.stages = "scene 1.0 ms\n";
    const std::string report = formatBenchmarkReport(b, PHASES, pass());
    for (const char* line : {"fogdemo 1.0.0 benchmark\n", "Renderer:     llvmpipe, Mesa\n", "CPU:          Some CPU\n",
                             "Threads:      2 (LP_NUM_THREADS)\n", "Size:         800x600\n",
                             "FSAA:         4x (asked for 6x)\n", "Anisotropic:  off\n", "Vsync:        off\n",
                             "Draw path:    batched\n", "Warm-up:      the first 3 frames", "scene 1.0 ms\n"})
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
