// The programs in a hostile environment, one table per kind of trouble: standard output that
// is full or closed, links planted at every name an output or its temporary file takes, runs
// killed or stopped in the middle and the litter they could leave, file-size limits, an ffmpeg
// that stops reading, two instances saving at once, a start folder that is gone, long names,
// and content with numbers no level or path holds. Runs draw off-screen at a small size.
#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <string>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

#include "platform/child_process.h"
#include "tests/e2e/content_copy.h"
#include "tests/support/process_run.h"
#include "tests/support/requirements.h"
#include "tests/support/test_support.h"

namespace {

namespace fs = std::filesystem;

#define STAGE_TEXTURES FOGDEMO_STAGE_DIR "/Textures"

const std::string IMAGETOOL = FOGDEMO_IMAGETOOL;
const std::vector<std::string> SMALL = {"--offscreen", "--no-sound", "--size", "64x48"};

std::vector<std::string> with(std::vector<std::string> args, const std::vector<std::string>& more)
{
    args.insert(args.end(), more.begin(), more.end());
    return args;
}

// Runs `script` in bash with the program and its arguments as "$@" (exec "$@" keeps the
// shell's process id, which names can be made of first).
testsupport::RunResult runScript(const std::string& script, const std::string& program,
                                 const std::vector<std::string>& args, const std::vector<std::string>& environment,
                                 const std::string& workingDir = "")
{
    std::vector<std::string> all = {"-c", script, "bash", program};
    all.insert(all.end(), args.begin(), args.end());
    return testsupport::runProgram("/bin/bash", all, environment, workingDir);
}

bool haveFfmpeg() { return !platform::findProgramOnPath("ffmpeg").empty(); }

// Names in folder that are temporary files of some output (…​.tmp.<pid>.<n>…).
std::vector<std::string> temporariesIn(const std::string& folder)
{
    std::vector<std::string> found;
    for (const std::string& name : testsupport::folderEntries(folder))
        if (name.find(".tmp.") != std::string::npos)
            found.push_back(name);
    return found;
}

bool isRegularFile(const std::string& path)
{
    struct stat info;
    return lstat(path.c_str(), &info) == 0 && S_ISREG(info.st_mode);
}

}  // namespace

// --- standard output ---

TEST(HostileEnvironment, StandardOutputThatIsFullOrClosedFailsTheRunAndSaysSo)
{
    REQUIRE_STAGED_CONTENT();
    testsupport::ScratchDir dir;
    ASSERT_TRUE(
        testsupport::runProgram(IMAGETOOL, {"convert", STAGE_TEXTURES "/Particle.png", dir.file("p.png")}).status == 0);
    const std::string FULL = "exec \"$@\" >/dev/full", CLOSED = "exec \"$@\" >&-";
    const struct {
        const char* what;
        std::string program;
        std::vector<std::string> args;
        std::string script;
    } cases[] = {
        {"--help to a full disk", FOGDEMO_PROGRAM, {"--help"}, FULL},
        {"--help to a closed descriptor", FOGDEMO_PROGRAM, {"--help"}, CLOSED},
        {"--version to a full disk", FOGDEMO_PROGRAM, {"--version"}, FULL},
        {"the benchmark report to a full disk", FOGDEMO_PROGRAM,
         with(SMALL, {"--benchmark", "--frames", "4", "--fixed-step", "0.5"}), FULL},
        {"the benchmark report to a closed descriptor", FOGDEMO_PROGRAM,
         with(SMALL, {"--benchmark", "--frames", "4", "--fixed-step", "0.5"}), CLOSED},
        {"--exec answers to a full disk", FOGDEMO_PROGRAM, with(SMALL, {"--frames", "1", "--exec", "help"}), FULL},
        {"--validate to a full disk", FOGDEMO_PROGRAM, {"--offscreen", "--validate"}, FULL},
        {"the export's summary to a full disk", FOGDEMO_PROGRAM,
         with(SMALL, {"--export-frames", dir.file("frames"), "--frames", "2"}), FULL},
        {"imagetool info to a full disk", IMAGETOOL, {"info", dir.file("p.png")}, FULL},
        {"imagetool info to a closed descriptor", IMAGETOOL, {"info", dir.file("p.png")}, CLOSED},
        {"imagetool --help to a full disk", IMAGETOOL, {"--help"}, FULL},
    };
    for (const auto& c : cases) {
        const auto r = runScript(c.script, c.program, c.args, {"XDG_CONFIG_HOME=" + dir.path()});
        EXPECT_EQ(r.status, 1) << c.what << "\n" << r.err;
        EXPECT_EQ(testsupport::occurrences(r.err, "cannot write standard output: "), 1) << c.what << "\n" << r.err;
    }
    // Where standard output takes everything, the same runs succeed.
    const auto fine = runScript("exec \"$@\" >" + dir.file("report"), FOGDEMO_PROGRAM,
                                with(SMALL, {"--benchmark", "--frames", "4", "--fixed-step", "0.5"}),
                                {"XDG_CONFIG_HOME=" + dir.path()});
    EXPECT_EQ(fine.status, 0) << fine.err;
    EXPECT_NE(testsupport::readText(dir.file("report")).find("fogdemo Score: "), std::string::npos);
}

TEST(HostileEnvironment, AClosedStandardOutputIsNotTakenOverByAFileTheProgramWrites)
{
    REQUIRE_STAGED_CONTENT();
    testsupport::ScratchDir dir;
    const auto r = runScript("exec \"$@\" >&-", FOGDEMO_PROGRAM,
                             with(SMALL, {"--export-frames", dir.file("frames"), "--frames", "3"}),
                             {"XDG_CONFIG_HOME=" + dir.path()});
    EXPECT_EQ(r.status, 1) << r.err;
    for (const std::string& name : testsupport::folderEntries(dir.file("frames")))
        EXPECT_EQ(testsupport::readText(dir.file("frames/" + name)).find("Exported"), std::string::npos) << name;
    EXPECT_TRUE(testsupport::fileExists(dir.file("frames/frame_00002.png")));
}

// --- planted links ---

// A link to someone else's file planted at the name of an output, or at a name its temporary
// file would take (made of the process id, which the shell's `exec` keeps): the file stays as
// it was, and the output is a file of its own at its name.
TEST(HostileEnvironment, LinksPlantedAtOutputNamesAreNeverWrittenThrough)
{
    REQUIRE_STAGED_CONTENT();
    const struct {
        const char* what;
        std::vector<std::string> planted;  // relative to the scratch folder; PID: the program's id
        std::string program;
        std::vector<std::string> args;  // DIR: the scratch folder
        const char* output;             // what must be a regular file afterwards
        bool needsFfmpeg;
    } cases[] = {
        {"the video's music",
         {"v.mp4.tmp.PID.0.wav", "v.mp4.tmp.PID.1.wav", ".v.mp4.PID.wav"},
         FOGDEMO_PROGRAM,
         with(SMALL, {"--export-video", "DIR/v.mp4", "--frames", "3"}),
         "v.mp4",
         true},
        {"the partial video",
         {"v.mp4.tmp.PID.0.mp4", "v.mp4.tmp.PID.1.mp4", ".v.mp4.partial-PID.mp4"},
         FOGDEMO_PROGRAM,
         with(SMALL, {"--export-video", "DIR/v.mp4", "--frames", "3"}),
         "v.mp4",
         true},
        {"the video's own name",
         {"v.mp4"},
         FOGDEMO_PROGRAM,
         with(SMALL, {"--export-video", "DIR/v.mp4", "--frames", "3"}),
         "v.mp4",
         true},
        {"a frame's and the music's temporary names",
         {"f/frame_00000.png.tmp.PID.0", "f/frame_00001.png.tmp.PID.0", "f/music.wav.tmp.PID.0"},
         FOGDEMO_PROGRAM,
         with(SMALL, {"--export-frames", "DIR/f", "--frames", "2"}),
         "f/frame_00001.png",
         false},
        {"a frame's and the music's own names",
         {"f/frame_00000.png", "f/music.wav"},
         FOGDEMO_PROGRAM,
         with(SMALL, {"--export-frames", "DIR/f", "--frames", "2"}),
         "f/music.wav",
         false},
        {"the results file and the plot",
         {"r.csv", "p.svg", "r.csv.tmp.PID.0"},
         FOGDEMO_PROGRAM,
         with(SMALL, {"--benchmark", "--frames", "4", "--fixed-step", "0.5", "--results-file", "DIR/r.csv", "--plot",
                      "DIR/p.svg"}),
         "p.svg",
         false},
        {"the screenshot",
         {"s.png", "s.png.tmp.PID.0"},
         FOGDEMO_PROGRAM,
         with(SMALL, {"--frames", "3", "--fixed-step", "0.1", "--screenshot-at", "0.1", "DIR/s.png"}),
         "s.png",
         false},
        {"the settings file's temporary name",
         {"Quorl/settings.toml.tmp.PID.0", "Quorl/settings.toml.tmp.PID.1"},
         FOGDEMO_PROGRAM,
         with(SMALL, {"--frames", "1", "--exec", "set Planted 1"}),
         "Quorl/settings.toml",
         false},
        {"imagetool's output and its temporary name",
         {"out.tga", "out.tga.tmp.PID.0"},
         IMAGETOOL,
         {"convert", STAGE_TEXTURES "/Particle.png", "DIR/out.tga"},
         "out.tga",
         false},
    };
    for (const auto& c : cases) {
        if (c.needsFfmpeg && !haveFfmpeg())
            continue;
        testsupport::ScratchDir dir, elsewhere;
        fs::create_directories(dir.file("f"));
        fs::create_directories(dir.file("Quorl"));
        const std::string victim = elsewhere.file("victim");
        ASSERT_TRUE(testsupport::writeFile(victim, "precious"));
        std::string script;
        for (std::string name : c.planted) {
            const size_t pid = name.find("PID");
            if (pid != std::string::npos)
                name.replace(pid, 3, "'$$'");  // the shell's id, which exec keeps for the program
            script += "ln -s '" + victim + "' '" + dir.file(name) + "' || exit 99; ";
        }
        script += "exec \"$@\"";
        std::vector<std::string> args;
        for (std::string a : c.args) {
            if (a.compare(0, 3, "DIR") == 0)
                a = dir.path() + a.substr(3);
            args.push_back(a);
        }
        const auto r = runScript(script, c.program, args, {"XDG_CONFIG_HOME=" + dir.path()});
        EXPECT_EQ(r.status, 0) << c.what << "\n" << r.err;
        EXPECT_EQ(testsupport::readText(victim), "precious") << c.what;
        EXPECT_TRUE(isRegularFile(dir.file(c.output))) << c.what;
        EXPECT_EQ(testsupport::folderEntries(elsewhere.path()), std::vector<std::string>{"victim"}) << c.what;
    }
}

// --- litter ---

// What a run killed hard leaves beside its outputs goes at the next run into the same place;
// a run stopped by a signal leaves nothing of its own.
TEST(HostileEnvironment, TemporariesOfARunKilledHardGoAtTheNextRunAndAStoppedRunLeavesNone)
{
    REQUIRE_STAGED_CONTENT();
    if (!haveFfmpeg())
        GTEST_SKIP() << "needs ffmpeg (Debian's package ffmpeg)";
    testsupport::ScratchDir dir;
    const std::string video = dir.file("video/v.mp4");
    fs::create_directories(dir.file("video"));
    const std::vector<std::string> environment = {"XDG_CONFIG_HOME=" + dir.path()};
    const std::vector<std::string> longExport = with(SMALL, {"--export-video", video, "--frames", "3000"});

    const pid_t killed = testsupport::startAndWaitFor("%", FOGDEMO_PROGRAM, longExport, environment, dir.file("out"),
                                                      dir.file("err"));
    ASSERT_GT(killed, 0);
    usleep(300000);
    kill(killed, SIGKILL);
    int status = 0;
    ASSERT_EQ(waitpid(killed, &status, 0), killed);
    EXPECT_FALSE(temporariesIn(dir.file("video")).empty());  // the music and the partial video
    // Files of a killed export of frames, as it would leave them.
    fs::create_directories(dir.file("frames"));
    for (const char* name : {"frame_00007.png.tmp.999999.0", "music.wav.tmp.999999.3"})
        ASSERT_TRUE(testsupport::writeFile(dir.file("frames/") + name, "partial"));

    auto r = testsupport::runProgram(FOGDEMO_PROGRAM, with(SMALL, {"--export-video", video, "--frames", "3"}),
                                     environment);
    EXPECT_EQ(r.status, 0) << r.err;
    EXPECT_EQ(testsupport::folderEntries(dir.file("video")), std::vector<std::string>{"v.mp4"});
    r = testsupport::runProgram(FOGDEMO_PROGRAM, with(SMALL, {"--export-frames", dir.file("frames"), "--frames", "2"}),
                                environment);
    EXPECT_EQ(r.status, 0) << r.err;
    EXPECT_TRUE(temporariesIn(dir.file("frames")).empty());

    for (const int signal : {SIGTERM, SIGINT}) {
        fs::remove_all(dir.file("video"));
        fs::create_directories(dir.file("video"));
        const pid_t stopped = testsupport::startAndWaitFor("%", FOGDEMO_PROGRAM, longExport, environment,
                                                           dir.file("out"), dir.file("err"));
        ASSERT_GT(stopped, 0);
        usleep(300000);
        kill(stopped, signal);
        ASSERT_EQ(waitpid(stopped, &status, 0), stopped);
        EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 128 + signal) << signal;
        EXPECT_TRUE(temporariesIn(dir.file("video")).empty()) << signal;
    }
}

// Beside every file a run writes, what a killed run left goes at the next run.
TEST(HostileEnvironment, TemporariesBesideEveryOutputFileOfAKilledRunGoAtTheNextRun)
{
    REQUIRE_STAGED_CONTENT();
    testsupport::ScratchDir dir;
    const std::vector<std::string> outputs = {"r.csv", "p.svg", "r.json"};
    for (const std::string& name : outputs)
        ASSERT_TRUE(testsupport::writeFile(dir.file(name + ".tmp.999999.0"), "partial"));
    const auto r = testsupport::runProgram(
        FOGDEMO_PROGRAM,
        with(SMALL, {"--benchmark", "--frames", "4", "--fixed-step", "0.5", "--results-file", dir.file("r.csv"),
                     "--plot", dir.file("p.svg"), "--report-json", dir.file("r.json")}),
        {"XDG_CONFIG_HOME=" + dir.path()});
    EXPECT_EQ(r.status, 0) << r.err;
    EXPECT_EQ(temporariesIn(dir.path()), std::vector<std::string>{});
    for (const std::string& name : outputs)
        EXPECT_TRUE(isRegularFile(dir.file(name))) << name;
}

TEST(HostileEnvironment, TheFramesOfAnEarlierLongerExportAreRemovedAndSaid)
{
    REQUIRE_STAGED_CONTENT();
    testsupport::ScratchDir dir;
    const std::string frames = dir.file("frames");
    const std::vector<std::string> environment = {"XDG_CONFIG_HOME=" + dir.path()};
    auto r = testsupport::runProgram(FOGDEMO_PROGRAM, with(SMALL, {"--export-frames", frames, "--frames", "7"}),
                                     environment);
    ASSERT_EQ(r.status, 0) << r.err;
    for (const char* name : {"notes.txt", "frame_0009.png", "frame_00010.png.keep"})
        ASSERT_TRUE(testsupport::writeFile(frames + "/" + name, "mine"));
    r = testsupport::runProgram(FOGDEMO_PROGRAM, with(SMALL, {"--export-frames", frames, "--frames", "3"}),
                                environment);
    ASSERT_EQ(r.status, 0) << r.err;
    EXPECT_EQ(testsupport::folderEntries(frames),
              (std::vector<std::string>{"frame_00000.png", "frame_00001.png", "frame_00002.png", "frame_00010.png.keep",
                                        "frame_0009.png", "music.wav", "notes.txt"}));
    EXPECT_NE(r.err.find("export: removed 4 frames of an earlier, longer export from " + frames +
                         " (frame_00003.png to frame_00006.png)"),
              std::string::npos)
        << r.err;
}

// --- file-size limits ---

// A write past the file-size limit fails as on a full disk: the run ends with status 1, says
// which file and why, and leaves no temporary file (the program is not killed by SIGXFSZ).
TEST(HostileEnvironment, AWritePastTheFileSizeLimitIsReportedLikeAFullDisk)
{
    REQUIRE_STAGED_CONTENT();
    const struct {
        const char* what;
        int blocks;  // of 1024 bytes
        std::vector<std::string> args;
        const char* named;  // in the failure line, after the scratch folder
        bool needsFfmpeg;
    } cases[] = {
        {"an exported frame", 8, with(SMALL, {"--size", "320x240", "--export-frames", "DIR/f", "--frames", "2"}),
         "/f/frame_00000.png: File too large", false},
        {"the results file", 1,
         with(SMALL, {"--benchmark", "--frames", "200", "--fixed-step", "0.1", "--results-file", "DIR/r.csv"}),
         "/r.csv: File too large", false},
        {"a screenshot", 4,
         with(SMALL,
              {"--size", "640x480", "--frames", "3", "--fixed-step", "0.1", "--screenshot-at", "0.1", "DIR/s.png"}),
         "/s.png: File too large", false},
        {"the video's music", 100, with(SMALL, {"--export-video", "DIR/v.mp4", "--frames", "30"}),
         "/v.mp4: File too large", true},
        {"the video", 600,
         with(SMALL, {"--size", "1280x720", "--start", "20", "--export-video", "DIR/v.mp4", "--frames", "90"}),
         "/v.mp4: the video passed the file-size limit (File too large)", true},
    };
    for (const auto& c : cases) {
        if (c.needsFfmpeg && !haveFfmpeg())
            continue;
        testsupport::ScratchDir dir;
        std::vector<std::string> args;
        for (const std::string& a : c.args)
            args.push_back(a.compare(0, 3, "DIR") == 0 ? dir.path() + a.substr(3) : a);
        const auto r = runScript("ulimit -f " + std::to_string(c.blocks) + "; exec \"$@\"", FOGDEMO_PROGRAM, args,
                                 {"XDG_CONFIG_HOME=" + dir.path(), "LP_NUM_THREADS=2"});
        EXPECT_EQ(r.status, 1) << c.what << "\n" << r.err;
        EXPECT_NE(r.err.find(dir.path() + c.named), std::string::npos) << c.what << "\n" << r.err;
        EXPECT_TRUE(temporariesIn(dir.path()).empty()) << c.what;
        if (fs::exists(dir.file("f"))) {
            EXPECT_TRUE(temporariesIn(dir.file("f")).empty()) << c.what;
        }
    }
}

// --- a stuck ffmpeg ---

// An ffmpeg that stops reading its pipe (as a hung encoder does), with or without taking
// SIGTERM and SIGINT itself: a stop request ends the export within a second or two, with the
// status of the signal, and neither ffmpeg nor a temporary file outlives it.
TEST(HostileEnvironment, AStopRequestEndsAnExportWhoseFfmpegStoppedReading)
{
    REQUIRE_STAGED_CONTENT();
    const struct {
        const char* what;
        const char* trap;  // what the fake ffmpeg does with stop signals
        std::vector<int> signals;
    } cases[] = {
        {"SIGTERM", "", {SIGTERM}},
        {"SIGINT", "", {SIGINT}},
        {"SIGTERM to an ffmpeg that ignores it", "trap '' TERM INT", {SIGTERM}},
        {"SIGTERM twice", "trap '' TERM INT", {SIGTERM, SIGTERM}},
    };
    for (const auto& c : cases) {
        testsupport::ScratchDir dir;
        fs::create_directories(dir.file("bin"));
        ASSERT_TRUE(testsupport::writeFile(dir.file("bin/ffmpeg"), "#!/bin/sh\necho $$ > " + dir.file("ffmpeg.pid") +
                                                                       "\n" + c.trap + "\nexec sleep 600\n"));
        ASSERT_EQ(chmod(dir.file("bin/ffmpeg").c_str(), 0755), 0);
        const char* path = std::getenv("PATH");
        const pid_t pid = testsupport::startAndWaitFor(
            "%", FOGDEMO_PROGRAM, with(SMALL, {"--export-video", dir.file("v.mp4"), "--frames", "3000"}),
            {"XDG_CONFIG_HOME=" + dir.path(), "PATH=" + dir.file("bin") + ":" + (path ? path : "/usr/bin:/bin")},
            dir.file("out"), dir.file("err"));
        ASSERT_GT(pid, 0);
        usleep(500000);  // the pipe fills, the export waits on it
        const auto start = std::chrono::steady_clock::now();
        for (int signal : c.signals) {
            kill(pid, signal);
            usleep(200000);
        }
        int status = 0;
        pid_t done = 0;
        for (int i = 0; i < 100 && done == 0; ++i) {
            done = waitpid(pid, &status, WNOHANG);
            if (done == 0)
                usleep(50000);
        }
        const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
        if (done == 0) {
            kill(pid, SIGKILL);
            waitpid(pid, &status, 0);
        }
        EXPECT_EQ(done, pid) << c.what << ": still running after 5 s";
        EXPECT_LT(seconds, 3.0) << c.what;
        EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 128 + c.signals[0])
            << c.what << "\n"
            << testsupport::readText(dir.file("err"));
        const pid_t ffmpeg = std::atoi(testsupport::readText(dir.file("ffmpeg.pid")).c_str());
        ASSERT_GT(ffmpeg, 0) << c.what;
        const bool gone = testsupport::endedWithin(ffmpeg, 1.0);
        EXPECT_TRUE(gone) << c.what << ": ffmpeg outlived the program";
        if (!gone)
            kill(ffmpeg, SIGKILL);
        // A second signal ends the program at once: what it left goes at the next run.
        if (c.signals.size() == 1) {
            EXPECT_TRUE(temporariesIn(dir.path()).empty()) << c.what;
        }
    }
}

// --- two instances ---

TEST(HostileEnvironment, TwoInstancesSettingValuesAtOnceLoseNeither)
{
    REQUIRE_STAGED_CONTENT();
    testsupport::ScratchDir dir;
    const std::vector<std::string> environment = {"XDG_CONFIG_HOME=" + dir.path()};
    int lost = 0;
    const int ROUNDS = 8;
    for (int round = 0; round < ROUNDS; ++round) {
        const std::string n = std::to_string(round);
        const pid_t a = testsupport::startProgram(
            FOGDEMO_PROGRAM, with(SMALL, {"--frames", "1", "--exec", "set RaceA " + n}), environment);
        const pid_t b = testsupport::startProgram(
            FOGDEMO_PROGRAM, with(SMALL, {"--frames", "1", "--exec", "set RaceB " + n}), environment);
        int status = 0;
        ASSERT_EQ(waitpid(a, &status, 0), a);
        EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
        ASSERT_EQ(waitpid(b, &status, 0), b);
        EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
        const std::string settings = testsupport::readText(dir.file("Quorl/settings.toml"));
        if (settings.find("RaceA = " + n + "\n") == std::string::npos ||
            settings.find("RaceB = " + n + "\n") == std::string::npos)
            ++lost;
    }
    EXPECT_EQ(lost, 0) << lost << " of " << ROUNDS << " rounds lost a value";
}

// --- the start folder ---

// Relative output names are taken from the folder the program was started in. Where that
// folder has no name (deleted, or too deep to be named), they are refused with status 1 and
// a message, instead of landing in the program's own folder; absolute names still work.
TEST(HostileEnvironment, RelativeOutputNamesFromAFolderThatIsGoneAreRefused)
{
    REQUIRE_STAGED_CONTENT();
    const std::string deleted = "mkdir gone && cd gone && rmdir \"$PWD\" && exec \"$@\"";
    std::string deep = "for i in $(seq 48); do mkdir " + std::string(90, 'd') + " && cd " + std::string(90, 'd') +
                       " || exit 99; done; exec \"$@\"";
    const struct {
        const char* what;
        std::string script;
        std::vector<std::string> args;
        int status;
        const char* said;
    } cases[] = {
        {"a screenshot", deleted,
         with(SMALL, {"--frames", "3", "--fixed-step", "0.1", "--screenshot-at", "0.1", "rel-shot.png"}), 1,
         "fogdemo: cannot write the screenshot rel-shot.png: the folder the program was started in has no name"},
        {"a results file", deleted, with(SMALL, {"--benchmark", "--frames", "4", "--results-file", "rel.csv"}), 1,
         "fogdemo: cannot write the results file rel.csv: "},
        {"an export folder", deleted, with(SMALL, {"--export-frames", "rel-frames", "--frames", "2"}), 1,
         "fogdemo: cannot write the export folder rel-frames: "},
        {"a video", deleted, with(SMALL, {"--export-video", "rel.mp4", "--frames", "2"}), 1,
         "fogdemo: cannot write the video rel.mp4: "},
        {"a results file from too deep a folder", deep,
         with(SMALL, {"--benchmark", "--frames", "4", "--results-file", "rel-deep.csv"}), 1,
         "fogdemo: cannot write the results file rel-deep.csv: "},
        {"an absolute name", deleted, with(SMALL, {"--benchmark", "--frames", "4", "--results-file", "ABS/r.csv"}), 0,
         nullptr},
    };
    for (const auto& c : cases) {
        testsupport::ScratchDir dir;
        std::vector<std::string> args;
        for (const std::string& a : c.args)
            args.push_back(a.compare(0, 3, "ABS") == 0 ? dir.path() + a.substr(3) : a);
        const auto r = runScript(c.script, FOGDEMO_PROGRAM, args, {"XDG_CONFIG_HOME=" + dir.path()}, dir.path());
        EXPECT_EQ(r.status, c.status) << c.what << "\n" << r.err;
        if (c.said) {
            EXPECT_NE(r.err.find(c.said), std::string::npos) << c.what << "\n" << r.err;
            EXPECT_NE(r.err.find("; give it an absolute name\n"), std::string::npos) << c.what << "\n" << r.err;
        }
        for (const std::string& name : testsupport::folderEntries(testsupport::stagedBin()))
            EXPECT_NE(name.compare(0, 3, "rel"), 0) << c.what << ": " << name << " in the program's folder";
    }
}

// A relative HOME would put the settings under the program's folder: it is ignored like a
// relative XDG_CONFIG_HOME, with one line.
TEST(HostileEnvironment, ARelativeHomeIsIgnoredWithOneLine)
{
    REQUIRE_STAGED_CONTENT();
    testsupport::ScratchDir dir;
    const auto r = testsupport::runProgram(FOGDEMO_PROGRAM, with(SMALL, {"--frames", "1", "--exec", "set H 1"}),
                                           {"HOME=relhome", "XDG_CONFIG_HOME", "XDG_STATE_HOME"}, dir.path());
    EXPECT_EQ(r.status, 0) << r.err;
    EXPECT_EQ(testsupport::occurrences(r.err, "HOME=relhome is not an absolute path; it is ignored"), 1) << r.err;
    EXPECT_EQ(testsupport::occurrences(r.err, "relhome"), 1) << r.err;
    EXPECT_FALSE(fs::exists(testsupport::stagedBin() + "/relhome"));
    EXPECT_FALSE(fs::exists(dir.file("relhome")));
}

// --- long names ---

TEST(HostileEnvironment, LongNamesAreWrittenWhole)
{
    REQUIRE_STAGED_CONTENT();
    testsupport::ScratchDir dir;
    // Folders whose frames' names are just under and just over the 4095 bytes a path may have.
    const auto folderOfLength = [&dir](const std::string& first, size_t length) {
        std::string path = dir.file(first);
        while (path.size() + 201 < length)
            path += "/" + std::string(200, 'q');
        path += "/" + std::string(length - path.size() - 1, 'r');
        fs::create_directories(path);
        return path;
    };
    const std::string name250(246, 'x');
    const struct {
        const char* what;
        std::vector<std::string> args;
        std::string folder, name;  // the output
    } cases[] = {
        {"frames whose names are 4086 bytes long", with(SMALL, {"--export-frames", "U", "--frames", "1"}),
         folderOfLength("u", 4070), "frame_00000.png"},
        {"frames whose names are 4101 bytes long", with(SMALL, {"--export-frames", "O", "--frames", "1"}),
         folderOfLength("o", 4085), "frame_00000.png"},
        {"a screenshot of 250 bytes",
         with(SMALL, {"--frames", "3", "--fixed-step", "0.1", "--screenshot-at", "0.1", "S"}), dir.path(),
         name250 + ".png"},
        {"a results file of 250 bytes", with(SMALL, {"--benchmark", "--frames", "4", "--results-file", "S"}),
         dir.path(), name250 + ".csv"},
    };
    for (const auto& c : cases) {
        std::vector<std::string> args;
        for (const std::string& a : c.args)
            args.push_back(a == "U" || a == "O" ? c.folder : a == "S" ? c.folder + "/" + c.name : a);
        const auto r = testsupport::runProgram(FOGDEMO_PROGRAM, args, {"XDG_CONFIG_HOME=" + dir.path()});
        EXPECT_EQ(r.status, 0) << c.what << "\n" << r.err;
        // Looked for from its folder: the whole path may be longer than a call takes.
        const auto found = testsupport::runProgram("/bin/sh",
                                                   {"-c", "cd \"$1\" && test -f \"$2\"", "sh", c.folder, c.name});
        EXPECT_EQ(found.status, 0) << c.what;
    }
}

// --- content no level or path holds ---

TEST(HostileEnvironment, ContentWithNumbersNoLevelOrPathHoldsIsRejectedWithWhereAndWhy)
{
    REQUIRE_STAGED_CONTENT();
    const std::string level = testsupport::readText(testsupport::stagedBin() + "/ZivoVeve.t3d");
    // The first vertex of the second actor (the first is the builder brush, which is skipped).
    const size_t vertex = level.find("Vertex", level.find("Begin Actor", level.find("Begin Actor") + 1));
    ASSERT_NE(vertex, std::string::npos);
    const size_t number = level.find_first_of("+-", vertex) + 1;
    const size_t comma = level.find(',', number);
    const std::string line = std::to_string(1 + std::count(level.begin(), level.begin() + vertex, '\n'));
    std::vector<uint8_t> path = testsupport::readFile(testsupport::stagedBin() + "/Path.pth");
    ASSERT_GT(path.size(), 4u + 24 * 3);
    const struct {
        const char* what;
        std::string file;
        std::string bytes;
        std::string said;
    } cases[] = {
        {"a level's vertex of NaN", "ZivoVeve.t3d", level.substr(0, number) + "nan" + level.substr(comma),
         "fogdemo: cannot load ZivoVeve.t3d: line " + line + ": the number nan is not a finite number\n"},
        {"a level's vertex beyond 1e7", "ZivoVeve.t3d",
         level.substr(0, number) + "123456789.000000" + level.substr(comma),
         "fogdemo: cannot load ZivoVeve.t3d: line " + line + ": the number 123456789.000000 lies beyond"},
        {"a path's angle beyond 1e4", "Path.pth",
         [&path] {
             std::vector<uint8_t> bytes = path;
             const float wild = 2e4f;
             std::memcpy(&bytes[4 + 24 * 2 + 16], &wild, 4);
             return std::string(bytes.begin(), bytes.end());
         }(),
         "fogdemo: cannot load Path.pth: node 2 (at byte 52) holds an angle beyond ±10000 radians"},
    };
    for (const auto& c : cases) {
        ContentCopy content;
        ASSERT_TRUE(content.replace("bin/" + c.file, c.bytes));
        testsupport::ScratchDir dir;
        const auto r = testsupport::runProgram(FOGDEMO_PROGRAM, with(SMALL, {"--data", content.bin(), "--frames", "1"}),
                                               {"XDG_CONFIG_HOME=" + dir.path()});
        EXPECT_EQ(r.status, 1) << c.what << "\n" << r.err;
        EXPECT_NE(r.err.find(c.said), std::string::npos) << c.what << "\n" << r.err;
    }
}
