// The soak run: the program plays its whole 112-second timeline ten times over (fire, flash,
// sky scene, credits, restart) at a fixed step on a small window, while the test samples its
// resident memory from /proc. Memory may grow while the first loops warm the driver's caches,
// but the later loops must stay at the peak of the first half; the run must end
// normally, and in the sanitizer build with no leak or undefined behaviour reported.
// FOGDEMO_SOAK_LOOPS changes the number of loops (at least 4). An off-screen run must hold no
// more frames in the driver than a windowed one.
#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <thread>
#include <vector>

#include <signal.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include "tests/support/process_run.h"
#include "tests/support/requirements.h"
#include "tests/support/test_support.h"

namespace {

const double STEP_SECONDS = 1.0;  // every part of the timeline still gets frames
const int FRAMES_PER_LOOP = 112;
// Allocators keep a few pages more now and then; a leak of 10 KB a frame would pass this
// within the loops held against the first half. Smaller leaks of lost memory are the
// sanitizer's to report.
const long TOLERANCE_KB = 4096;

struct Sample {
    double seconds;
    long rssKb;
};

struct SoakRun {
    int status = -1;
    std::vector<Sample> samples;
    std::string err;
};

// Runs the program with the arguments and extra environment entries, sampling its resident
// memory every 25 ms until it ends (or is killed after timeoutSeconds).
SoakRun runSampledOnce(const std::vector<std::string>& args, const std::vector<std::string>& environment,
                       const std::string& errPath, int timeoutSeconds)
{
    SoakRun run;
    const pid_t pid = testsupport::startProgram(FOGDEMO_PROGRAM, args, environment, "", "", errPath);
    if (pid < 0)
        return run;
    const auto start = std::chrono::steady_clock::now();
    int status = 0;
    for (;;) {
        const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
        const long rss = testsupport::residentKb(pid);
        if (rss > 0)
            run.samples.push_back({seconds, rss});
        const pid_t done = waitpid(pid, &status, WNOHANG);
        if (done == pid)
            break;
        if (seconds > timeoutSeconds) {
            kill(pid, SIGKILL);
            waitpid(pid, &status, 0);
            break;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(25));
    }
    run.status = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    run.err = testsupport::readText(errPath);
    return run;
}

// As runSampledOnce, and once more when the leak checker itself crashed at the exit.
SoakRun runSampled(const std::vector<std::string>& args, const std::vector<std::string>& environment,
                   const std::string& errPath, int timeoutSeconds)
{
    const SoakRun run = runSampledOnce(args, environment, errPath, timeoutSeconds);
    return testsupport::leakCheckerCrashed(run.err) ? runSampledOnce(args, environment, errPath, timeoutSeconds) : run;
}

long peakBetween(const std::vector<Sample>& samples, double from, double to)
{
    long peak = 0;
    for (const Sample& s : samples)
        if (s.seconds >= from && s.seconds < to)
            peak = std::max(peak, s.rssKb);
    return peak;
}

}  // namespace

TEST(Soak, TenLoopsOfTheTimelineKeepMemoryFlatAfterTheFirstOnes)
{
    REQUIRE_DISPLAY();
    const char* loopsText = std::getenv("FOGDEMO_SOAK_LOOPS");
    const int loops = std::max(4, loopsText ? std::atoi(loopsText) : 10);
    testsupport::ScratchDir dir;
    const std::vector<std::string> args = {"--windowed",   "--size",
                                           "160x120",      "--no-sound",
                                           "--fixed-step", std::to_string(STEP_SECONDS),
                                           "--frames",     std::to_string(FRAMES_PER_LOOP * loops)};
    // The driver renders on the calling thread: with worker threads, the system allocator's
    // per-thread arenas keep growing for reasons of their own and hide the program's use.
    // Under AddressSanitizer freed blocks are neither held back nor kept from the system, so
    // that they count as free here too.
    const std::vector<std::string> environment = {
        "XDG_CONFIG_HOME=" + dir.path(), "LP_NUM_THREADS=0",
        testsupport::withOption("ASAN_OPTIONS", "quarantine_size_mb=0:allocator_release_to_os_interval_ms=1000")};
    const SoakRun run = runSampled(args, environment, dir.file("stderr.txt"), 900);

    EXPECT_EQ(run.status, 0) << run.err;
    for (const char* report : {"LeakSanitizer", "AddressSanitizer", "runtime error"})
        EXPECT_EQ(run.err.find(report), std::string::npos) << run.err;
    ASSERT_GE(run.samples.size(), 20u);

    // Loops take the same time each: the run's time is split into them for the record.
    const double end = run.samples.back().seconds;
    std::string perLoop;
    for (int k = 0; k < loops; ++k)
        perLoop += std::to_string(peakBetween(run.samples, end * k / loops, end * (k + 1) / loops) / 1024) + " ";
    RecordProperty("peak_resident_mb_per_loop", perLoop);
    std::printf("peak resident memory per loop (MB): %s\n", perLoop.c_str());

    // The last loop also holds the shut-down (and the sanitizers' own check at exit, which
    // takes memory of its own), so the loops after the first half but before the last one are
    // held against the first half.
    const int half = loops / 2;
    const long firstHalf = peakBetween(run.samples, 0, end * half / loops);
    const long later = peakBetween(run.samples, end * half / loops, end * (loops - 1) / loops);
    EXPECT_LE(later, firstHalf + TOLERANCE_KB) << "resident memory grows: " << perLoop;
}

// Nobody shows an off-screen surface, so its swap does not wait for the driver: unless the
// program waits itself, llvmpipe queues frame after frame and holds all their binned
// triangles (1.6 GB after 120 frames of the cavern at 800 x 600). The off-screen run must
// hold about what the same run in a window holds, where the swap waits.
TEST(Soak, AnOffscreenRunHoldsNoMoreFramesThanAWindowedOne)
{
    REQUIRE_DISPLAY();  // for the windowed run
    testsupport::ScratchDir dir;
    const std::vector<std::string> common = {"--size", "800x600",      "--no-sound", "--draw",   "immediate", "--start",
                                             "10",     "--fixed-step", "0.05",       "--frames", "120"};
    const std::vector<std::string> environment = {"XDG_CONFIG_HOME=" + dir.path(), "LP_NUM_THREADS=2"};
    long peak[2] = {0, 0};
    const char* modes[2] = {"--windowed", "--offscreen"};
    for (int i = 0; i < 2; ++i) {
        std::vector<std::string> args = common;
        args.insert(args.begin(), modes[i]);
        const SoakRun run = runSampled(args, environment, dir.file("stderr.txt"), 300);
        ASSERT_EQ(run.status, 0) << modes[i] << ": " << run.err;
        peak[i] = peakBetween(run.samples, 0, 1e9);
    }
    std::printf("peak resident memory (MB): windowed %ld, off-screen %ld\n", peak[0] / 1024, peak[1] / 1024);
    EXPECT_LE(peak[1], peak[0] + peak[0] / 2 + 65536) << "windowed " << peak[0] / 1024 << " MB";
}
