// The unattended modes: the benchmark's report and results file, the picture self-check, and
// the export of the timeline as frames with the music.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <sstream>
#include <string>

#include "tests/support/process_run.h"
#include "tests/support/test_support.h"

namespace {

bool haveDisplayAndContent()
{
    return std::getenv("DISPLAY") && testsupport::fileExists(std::string(FOGDEMO_STAGE_DIR) + "/bin/ZivoVeve.t3d");
}

std::string field(const std::string& report, const std::string& name)
{
    std::istringstream lines(report);
    std::string line;
    while (std::getline(lines, line))
        if (line.compare(0, name.size(), name) == 0)
            return line.substr(name.size());
    return std::string();
}

}  // namespace

TEST(BatchModes, BenchmarkReportsOnePassAndWritesOneLinePerFrame)
{
    if (!haveDisplayAndContent())
        GTEST_SKIP() << "needs a display (xvfb-run) and the generated content";
    testsupport::ScratchDir dir;
    const std::string csv = dir.file("frames.csv");
    // A coarse step keeps the pass short; the report is the same as at 1/60 s.
    const auto r = testsupport::runProgram(
        FOGDEMO_PROGRAM,
        {"--benchmark", "--fixed-step", "0.5", "--size", "160x120", "--no-sound", "--results-file", csv},
        {"XDG_CONFIG_HOME=" + dir.path()});
    ASSERT_EQ(r.status, 0) << r.err;
    EXPECT_FALSE(field(r.out, "GL renderer:").empty()) << r.out;
    EXPECT_EQ(field(r.out, "Window:"), "      160x120");
    const int frames = std::atoi(field(r.out, "Frames:").c_str());
    EXPECT_EQ(frames, 225);  // 0.5 … 112.5 s: the pass ends with the frame that restarts the timeline
    double fps = 0, median = 0, p95 = 0, p99 = 0, max = 0;
    EXPECT_EQ(std::sscanf(field(r.out, "FPS:").c_str(), "%lf", &fps), 1) << r.out;
    EXPECT_GT(fps, 0);
    const size_t times = r.out.find("median ");
    ASSERT_NE(times, std::string::npos) << r.out;
    EXPECT_EQ(std::sscanf(r.out.c_str() + times, "median %lf ms, p95 %lf ms, p99 %lf ms, max %lf ms", &median, &p95,
                          &p99, &max),
              4);
    EXPECT_TRUE(0 < median && median <= p95 && p95 <= p99 && p99 <= max) << r.out;
    EXPECT_NE(r.out.find("own work (no GL)"), std::string::npos);
    EXPECT_NE(r.err.find("benchmark: 100 %"), std::string::npos) << r.err;

    std::ifstream in(csv);
    std::string header, line;
    std::getline(in, header);
    EXPECT_EQ(header, "frame,time,ms");
    int lines = 0;
    while (std::getline(in, line))
        ++lines;
    EXPECT_EQ(lines, frames);
}

TEST(BatchModes, SelfCheckOfThePicturePassesOnEveryCheck)
{
    if (!haveDisplayAndContent())
        GTEST_SKIP() << "needs a display (xvfb-run) and the generated content";
    testsupport::ScratchDir dir;
    const auto r = testsupport::runProgram(FOGDEMO_PROGRAM, {"--validate", "--no-sound"},
                                           {"XDG_CONFIG_HOME=" + dir.path()});
    EXPECT_EQ(r.status, 0) << r.out << r.err;
    EXPECT_NE(r.out.find("Self-check passed: 0 of 8 checks failed"), std::string::npos) << r.out;
    EXPECT_EQ(std::count(r.out.begin(), r.out.end(), '\n'), 10);  // a heading, eight checks, the verdict
}

TEST(BatchModes, ExportWritesNumberedFramesAndTheMusic)
{
    if (!haveDisplayAndContent())
        GTEST_SKIP() << "needs a display (xvfb-run) and the generated content";
    testsupport::ScratchDir dir;
    const std::string out = dir.file("video");
    // One frame a second keeps the export short.
    const auto r = testsupport::runProgram(FOGDEMO_PROGRAM, {"--export-frames", out, "--fps", "1", "--size", "64x48"},
                                           {"XDG_CONFIG_HOME=" + dir.path()});
    ASSERT_EQ(r.status, 0) << r.err;
    EXPECT_TRUE(testsupport::fileExists(out + "/frame_00000.png"));
    EXPECT_TRUE(testsupport::fileExists(out + "/frame_00112.png"));
    EXPECT_FALSE(testsupport::fileExists(out + "/frame_00113.png"));
    const auto wav = testsupport::readFile(out + "/music.wav");
    ASSERT_GT(wav.size(), 44u);
    EXPECT_EQ(std::string(wav.begin(), wav.begin() + 4), "RIFF");
    // At least 112 s of 44.1 kHz 16-bit stereo.
    EXPECT_GE(wav.size() - 44, 112u * 44100u * 4u);
}
