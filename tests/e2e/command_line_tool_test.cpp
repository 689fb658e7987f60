// The program as a command-line tool: each way a run can go wrong has its exit status and a
// first line on standard error that says what failed; content files that are missing or
// rejected are named one by one; relative output paths land where the user stands; a stop
// signal ends a batch run with the report of what ran; an export to video plays with both
// streams of the right length. Runs draw off-screen unless a window is what is tested.
#include <gtest/gtest.h>

#include <cmath>
#include <csignal>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <string>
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

// Top folder of the generated content, with bin and Textures in it. Tests reach it through links
// or look into it, so a test that wants a file missing or changed works on a ContentCopy instead.
const std::string STAGE = FOGDEMO_STAGE_DIR;

// The first line of a text.
std::string firstLine(const std::string& text) { return text.substr(0, text.find('\n')); }

// The lines of standard error that start with "fogdemo: " and are not the note about drawing
// off-screen.
std::vector<std::string> failureLines(const std::string& err)
{
    std::vector<std::string> lines;
    // The 9 is the length of "fogdemo: ", colon and blank included. A shorter line just compares
    // unequal, as position 0 is valid even in an empty string.
    for (const std::string& line : testsupport::splitLines(err))
        if (line.compare(0, 9, "fogdemo: ") == 0 && line.find("drawing off-screen") == std::string::npos)
            lines.push_back(line);
    return lines;
}

// The first of them; empty when there is none.
std::string failureLine(const std::string& err)
{
    const std::vector<std::string> lines = failureLines(err);
    // An empty result lets callers compare without a check of their own: it differs from every
    // non-empty message, so a run that says nothing fails the comparison instead of crashing the
    // test.
    return lines.empty() ? std::string() : lines.front();
}

// One run of the program and how it must end. The message is only a prefix of the first failure
// line, so wording after it can change without breaking the case; a longer prefix pins more of the
// line.
struct Case {
    const char* what;
    std::vector<std::string> args;
    std::vector<std::string> environment;
    int status;
    std::string message;  // how the failure line starts
};

// Runs the cases one after another and checks exit status and failure line of each. An empty
// workingDir is handed on as it is. The checks are EXPECTs, so one failing case does not hide the
// results of those after it.
void runCases(const std::vector<Case>& cases, const std::string& workingDir = "")
{
    for (const Case& c : cases) {
        // A new folder for each case, so that settings saved by one run cannot change how the next
        // one starts.
        testsupport::ScratchDir config;
        std::vector<std::string> environment = c.environment;
        environment.push_back("XDG_CONFIG_HOME=" + config.path());
        const auto r = testsupport::runProgram(FOGDEMO_PROGRAM, c.args, environment, workingDir);
        EXPECT_EQ(r.status, c.status) << c.what << "\n" << r.err;
        const std::string line = failureLine(r.err);
        // Compares only as many characters as the message has. With no failure line at all, the
        // empty string is compared with the message and the case fails.
        EXPECT_EQ(line.compare(0, c.message.size(), c.message), 0)
            << c.what << ": the failure line is \"" << line << "\"\n"
            << r.err;
    }
}

// Length in seconds of one stream, chosen in ffprobe's notation: "v:0" is the first video stream,
// "a:0" the first audio stream. The csv=p=0 format leaves out the section name, so the output
// starts with the number itself.
double probedDuration(const std::string& ffprobe, const std::string& file, const char* stream)
{
    const auto r = testsupport::runProgram(ffprobe, {"-v", "error", "-select_streams", stream, "-show_entries",
                                                     "stream=duration", "-of", "csv=p=0", file});
    double seconds = -1;
    // Output that is empty or not a number gives -1, which lies far outside the tolerance around
    // any real length, so the caller's check fails without a separate error path.
    if (std::sscanf(r.out.c_str(), "%lf", &seconds) != 1)
        seconds = -1;
    return seconds;
}

}  // namespace

// Mistakes in the arguments give status 2, apart from the 1 of a job that failed. Unlike the tests
// below, this one does not ask for staged content: the arguments have to be refused whether or not
// there is anything to show.
TEST(CommandLineTool, UsageErrorsExitTwoWithOneLine)
{
    // The overflowing width is 2^32 + 800: cut to 32 bits it would read as a harmless 800x600, so
    // the parser has to notice the overflow itself. In the odd video size only the width, 161, is
    // odd, so one odd side must be enough for the refusal.
    runCases({
        {"an unknown option", {"--frobnicate"}, {}, 2, "fogdemo: unknown option --frobnicate"},
        {"a size that overflows 32 bits",
         {"--size", "4294968096x600", "--frames", "1"},
         {},
         2,
         "fogdemo: --size needs"},
        {"a start past the show", {"--start", "500", "--benchmark"}, {}, 2, "fogdemo: --start needs a time from 0"},
        {"no frames", {"--frames", "0"}, {}, 2, "fogdemo: --frames needs"},
        {"a value where none goes", {"--benchmark=yes"}, {}, 2, "fogdemo: --benchmark takes no value"},
        {"a self-check with a frame count", {"--validate", "--frames", "2"}, {}, 2, "fogdemo: --validate visits"},
        {"two modes at once", {"--benchmark", "--validate"}, {}, 2, "fogdemo: --benchmark, --validate"},
        {"a results file without a benchmark", {"--results-file", "r.csv"}, {}, 2, "fogdemo: --results-file goes"},
        {"off-screen without an end", {"--offscreen"}, {}, 2, "fogdemo: --offscreen goes with"},
        {"an odd video size",
         {"--export-video", "v.mp4", "--size", "161x120"},
         {},
         2,
         "fogdemo: --export-video needs an even"},
        {"a data folder that does not exist",
         {"--data", "/nonexistent/fogdemo", "--frames", "1"},
         {},
         2,
         "fogdemo: the --data folder /nonexistent/fogdemo does not exist"},
    });
}

// Valid arguments whose job cannot be done give status 1. The cases cover display, OpenGL, output
// files, screenshot times and ffmpeg, each with a message of its own.
TEST(CommandLineTool, FailedJobsExitOneAndSayWhatFailed)
{
    REQUIRE_STAGED_CONTENT();
    // Stays without a subfolder "no", which makes out.file("no/...") a path into a missing folder.
    // The same folder serves as the PATH without ffmpeg.
    testsupport::ScratchDir out;
    const std::string noFfmpeg = "PATH=" + out.path();  // a PATH without ffmpeg on it
    // /dev/full can be opened but refuses each write with "No space left on device", so that case
    // tests the write and not the opening. Two cases bracket the screenshot time: 50 s is past
    // what three frames reach, and 10 s equals the start, which does not count as reached because
    // the time has to lie after it.
    runCases({
        {"an interactive start without a display",
         {"--no-sound"},
         {"DISPLAY", "WAYLAND_DISPLAY", "SDL_VIDEODRIVER"},
         1,
         "fogdemo: no display to show the demo on"},
        {"a video driver that does not exist",
         {"--frames", "2", "--no-sound"},
         {"SDL_VIDEODRIVER=nosuchdriver"},
         1,
         "fogdemo: cannot open the display"},
        {"a video driver without OpenGL",
         {"--frames", "2", "--no-sound"},
         {"SDL_VIDEODRIVER=dummy"},
         1,
         "fogdemo: cannot create an OpenGL context"},
        {"results onto a full disk",
         {"--benchmark", "--frames", "2", "--fixed-step", "1", "--size", "64x48", "--no-sound", "--offscreen",
          "--results-file", "/dev/full"},
         {},
         1,
         "fogdemo: cannot write the results file /dev/full: No space left on device"},
        {"results into a missing folder",
         {"--benchmark", "--frames", "2", "--no-sound", "--offscreen", "--results-file", out.file("no/r.csv")},
         {},
         1,
         "fogdemo: cannot write the results file " + out.file("no/r.csv") + ": its folder does not exist"},
        {"a screenshot into a missing folder",
         {"--frames", "2", "--screenshot-at", "1", out.file("no/a.png"), "--no-sound", "--offscreen"},
         {},
         1,
         "fogdemo: cannot write the screenshot"},
        {"a screenshot time the run never reaches",
         {"--frames", "3", "--size", "64x48", "--screenshot-at", "50", out.file("a.png"), "--no-sound", "--offscreen"},
         {},
         1,
         "fogdemo: the run ended at"},
        {"a screenshot time the run starts at",
         {"--start", "10", "--frames", "1", "--size", "64x48", "--screenshot-at", "10", out.file("a.png"), "--no-sound",
          "--offscreen"},
         {},
         1,
         "fogdemo: the run started at 10.00 s, not before 10.00 s: no screenshot saved as " + out.file("a.png")},
        {"a video without ffmpeg",
         {"--export-video", out.file("v.mp4"), "--frames", "2", "--offscreen"},
         {noFfmpeg},
         1,
         "fogdemo: --export-video needs ffmpeg on PATH: install Debian's package ffmpeg"},
        {"a missing required extension",
         {"--frames", "2", "--size", "64x48", "--no-sound", "--offscreen"},
         {"FOGDEMO_HIDE_GL_EXTENSIONS=GL_EXT_blend_subtract"},
         1,
         "fogdemo: the OpenGL driver lacks"},
    });
    // Two of the cases name a.png, one with a time too late and one with a time at the start.
    // Neither may leave a picture behind.
    EXPECT_FALSE(testsupport::fileExists(out.file("a.png")));
}

// Spoils one file per run, by removal or by wrong contents, and expects status 1 with that file
// named in the first failure line. The cases are spread over the batch modes, so that none of them
// passes over a broken scene.
TEST(CommandLineTool, EachContentFileMissingOrRejectedIsNamedAndABatchRunFails)
{
    REQUIRE_STAGED_CONTENT();
    struct ContentCase {
        const char* what;
        const char* file;         // relative to the copy's top folder
        // Taken as a C string, so the bytes end at the first zero byte; a replacement containing
        // one would be cut there.
        const char* replacement;  // null: the file is removed
        const char* mode;         // the batch mode of the run
        const char* line;         // the line that names the file
    } cases[] = {
        {"a truncated level", "bin/ZivoVeve.t3d", "Begin Map\nBegin Actor Class=Brush\n", "--validate",
         "fogdemo: cannot load ZivoVeve.t3d: cut short"},
        {"a sky that is not a level", "bin/Sky.t3d", "\x89PNG\r\n", "--benchmark",
         "fogdemo: cannot load Sky.t3d: not a T3D level"},
        {"no camera path", "bin/Path.pth", nullptr, "--benchmark", "fogdemo: cannot load Path.pth: not found"},
        {"music that is not Ogg Vorbis", "bin/Music.ogg", "RIFF, but not really", "--export-frames",
         "fogdemo: cannot load Music.ogg: not an Ogg Vorbis file"},
        {"a missing texture", "Textures/lava.dds", nullptr, "--frames",
         "fogdemo: cannot load ../Textures/lava.dds: not found"},
        {"a texture that is not an image", "Textures/Particle.png", "not a picture", "--frames",
         "fogdemo: cannot load ../Textures/Particle.png: not a readable image"},
        {"a missing face of the sky", "Textures/CubeMaps/Sky/sky_posy.jpg", nullptr, "--frames",
         "fogdemo: cannot load ../Textures/CubeMaps/Sky/sky_posy.jpg: not found"},
    };
    for (const ContentCase& c : cases) {
        // Built anew for each case: a file spoiled in one run must not count as a second fault in
        // the next.
        ContentCopy content;
        // Removing the face through the folder link would delete it from the staged content that
        // other tests use. So the link goes first, and a real folder with a link per face takes
        // its place. The missing face is linked too at this point; the removal further down then
        // takes away just that link.
        if (std::string(c.file).find("CubeMaps") != std::string::npos) {
            // The cube map folder is one link: make it a folder of links without the face.
            content.remove("Textures/CubeMaps");
            fs::create_directories(content.bin() + "/../Textures/CubeMaps/Sky");
            for (const auto& e : fs::directory_iterator(STAGE + "/Textures/CubeMaps/Sky"))
                fs::create_symlink(e.path(),
                                   content.bin() + "/../Textures/CubeMaps/Sky/" + e.path().filename().string());
        }
        if (c.replacement)
            content.replace(c.file, c.replacement);
        else
            content.remove(c.file);
        testsupport::ScratchDir scratch;
        // The mode comes last because two of the modes take a value, which is pushed right behind
        // it: "--frames" gets 3 and "--export-frames" a folder. The other two stand alone.
        std::vector<std::string> args = {"--data", content.bin(), "--offscreen", "--no-sound", c.mode};
        if (std::string(c.mode) == "--frames")
            args.push_back("3");
        if (std::string(c.mode) == "--export-frames")
            args.push_back(scratch.file("frames"));
        const auto r = testsupport::runProgram(FOGDEMO_PROGRAM, args, {"XDG_CONFIG_HOME=" + scratch.path()});
        EXPECT_EQ(r.status, 1) << c.what << "\n" << r.err;
        const std::string line = failureLine(r.err);
        EXPECT_EQ(line.compare(0, std::strlen(c.line), c.line), 0) << c.what << "\n" << r.err;
        // The singular "file" matters: a count above one is reported as "content files", which
        // this text does not match. The check therefore also holds the run to a single bad file.
        EXPECT_NE(r.err.find("content file missing or rejected"), std::string::npos) << c.what << "\n" << r.err;
        EXPECT_EQ(r.out.find("Self-check passed"), std::string::npos) << c.what;
        EXPECT_EQ(r.out.find("fogdemo Score:"), std::string::npos) << c.what;  // no report of a broken scene
    }
}

// Music is needed only where it is used: runs without sound stay silent about the missing file,
// while an export fails even with --no-sound, because it writes the music beside its frames.
TEST(CommandLineTool, ARunWithoutSoundNeedsNoMusicAndAnExportSaysItNeedsIt)
{
    REQUIRE_STAGED_CONTENT();
    ContentCopy content;
    content.remove("bin/Music.ogg");
    testsupport::ScratchDir scratch;
    const std::vector<std::string> common = {"--data", content.bin(), "--offscreen", "--size", "64x48"};
    struct MusicCase {
        const char* what;
        std::vector<std::string> args;
        int status;
    } cases[] = {
        {"frames without sound", {"--frames", "3", "--no-sound"}, 0},
        {"a screenshot (never with sound)", {"--screenshot-at", "5", scratch.file("shot.png")}, 0},
        {"an export", {"--export-frames", scratch.file("frames"), "--frames", "2", "--no-sound"}, 1},
    };
    // Not const, since the common options are appended to the case's own list. They go behind the
    // mode's options, whose values are complete by then.
    for (MusicCase& c : cases) {
        c.args.insert(c.args.end(), common.begin(), common.end());
        const auto r = testsupport::runProgram(FOGDEMO_PROGRAM, c.args, {"XDG_CONFIG_HOME=" + scratch.path()});
        EXPECT_EQ(r.status, c.status) << c.what << "\n" << r.err;
        if (c.status == 0) {
            EXPECT_EQ(r.err.find("Music.ogg"), std::string::npos) << c.what << "\n" << r.err;
        } else {
            // Compared as a whole line, not as a prefix, because the reason in brackets is what
            // tells the user why an export fails where a silent run does not.
            EXPECT_EQ(failureLine(r.err),
                      "fogdemo: cannot load Music.ogg: not found (an export writes the show's music with its frames)")
                << r.err;
            // The failure has to come before the first frame is written, not after a partial
            // export.
            EXPECT_FALSE(testsupport::fileExists(scratch.file("frames/frame_00000.png")));
        }
    }
    EXPECT_TRUE(testsupport::fileExists(scratch.file("shot.png")));
}

// A run ended by missing content also never reaches its screenshot time. Only the cause may be
// reported, not that consequence, both for a run from the beginning and for one with a later
// start.
TEST(CommandLineTool, ARunStoppedByMissingContentEndsWithTheContentMessageAlone)
{
    REQUIRE_STAGED_CONTENT();
    ContentCopy content;
    content.remove("bin/Path.pth");
    testsupport::ScratchDir scratch;
    for (const std::vector<std::string>& mode :
         {std::vector<std::string>{"--screenshot-at", "10", scratch.file("a.png")},
          std::vector<std::string>{"--start", "10", "--frames", "2", "--screenshot-at", "10.03",
                                   scratch.file("a.png")}}) {
        std::vector<std::string> args = {"--data", content.bin(), "--offscreen", "--no-sound", "--size", "64x48"};
        args.insert(args.end(), mode.begin(), mode.end());
        const auto r = testsupport::runProgram(FOGDEMO_PROGRAM, args, {"XDG_CONFIG_HOME=" + scratch.path()});
        EXPECT_EQ(r.status, 1) << r.err;
        // The file's line, then what to do: nothing about the time never reached.
        const std::vector<std::string> lines = failureLines(r.err);
        // An ASSERT, because the two lines are indexed below. The note about drawing off-screen is
        // already filtered out by failureLines and does not count.
        ASSERT_EQ(lines.size(), 2u) << r.err;
        EXPECT_EQ(lines[0], "fogdemo: cannot load Path.pth: not found");
        // 46 is the length of the text compared; change both together. The text stops at the first
        // letter in the brackets and leaves the rest of the advice free.
        EXPECT_EQ(lines[1].compare(0, 46, "fogdemo: 1 content file missing or rejected (r"), 0) << lines[1];
        EXPECT_FALSE(testsupport::fileExists(scratch.file("a.png")));
    }
}

TEST(CommandLineTool, RelativeOutputPathsLandWhereTheProgramWasStarted)
{
    REQUIRE_STAGED_CONTENT();
    testsupport::ScratchDir here;
    // Has to exist before the run, since results into a missing folder end it with status 1.
    fs::create_directories(here.file("sub"));
    // Four steps of 0.5 s are enough to reach the screenshot time of 1 s. The options mix
    // "--name=value" and "--name value", so both forms are tried with relative paths.
    const auto r = testsupport::runProgram(FOGDEMO_PROGRAM,
                                           {"--benchmark", "--frames", "4", "--fixed-step", "0.5", "--size=64x48",
                                            "--no-sound", "--offscreen", "--results-file=sub/r.csv", "--plot", "p.svg",
                                            "--screenshot-at", "1", "shot.png"},
                                           {"XDG_CONFIG_HOME=" + here.path()}, here.path());
    ASSERT_EQ(r.status, 0) << r.err;
    EXPECT_TRUE(testsupport::fileExists(here.file("sub/r.csv")));
    EXPECT_TRUE(testsupport::fileExists(here.file("p.svg")));
    EXPECT_TRUE(testsupport::fileExists(here.file("shot.png")));
    // Where the picture would end up if the path were taken relative to the program's content
    // folder.
    EXPECT_FALSE(testsupport::fileExists(STAGE + "/bin/shot.png"));
}

TEST(CommandLineTool, AStopSignalEndsABatchRunWithTheReportOfWhatRan)
{
    REQUIRE_STAGED_CONTENT();
    // The statuses follow the shell's convention of 128 plus the signal number: 128 + 2 = 130 for
    // SIGINT and 128 + 15 = 143 for SIGTERM.
    struct SignalCase {
        int signal;
        int status;
        bool benchmark;  // else an export
    } cases[] = {{SIGINT, 130, true}, {SIGTERM, 143, false}};
    for (const SignalCase& c : cases) {
        testsupport::ScratchDir dir;
        // Neither list has --frames, so the signal and not a frame count is meant to end the run.
        const std::vector<std::string> args =
            c.benchmark ? std::vector<std::string>{"--benchmark", "--size",         "160x120",        "--no-sound",
                                                   "--offscreen", "--results-file", dir.file("r.csv")}
                        : std::vector<std::string>{"--export-frames", dir.file("frames"), "--fps", "30", "--size",
                                                   "64x48",           "--offscreen"};
        // Wait for the first frames (the progress line comes with the first one), then stop it.
        const pid_t pid = testsupport::startAndWaitFor("%", FOGDEMO_PROGRAM, args, {"XDG_CONFIG_HOME=" + dir.path()},
                                                       dir.file("out"), dir.file("err"));
        // Must stop the test before the kill below: a pid of 0 or -1 would send the signal to the
        // test's own process group or to every process it may signal.
        ASSERT_GT(pid, 0);
        // Another 0.3 s, so that more than the very first frame can be in the report.
        usleep(300000);
        kill(pid, c.signal);
        int status = 0;
        // Blocks until the program has ended, so the output files read below are complete.
        ASSERT_EQ(waitpid(pid, &status, 0), pid);
        // A shell shows 130 for a program killed by SIGINT as well. Only a normal exit proves that
        // the program caught the signal and finished by itself.
        ASSERT_TRUE(WIFEXITED(status)) << "ended by a signal instead of reporting";
        EXPECT_EQ(WEXITSTATUS(status), c.status);
        const std::string out = testsupport::readText(dir.file("out"));
        const std::string err = testsupport::readText(dir.file("err"));
        EXPECT_NE(err.find(c.signal == SIGINT ? "fogdemo: stopped by SIGINT" : "fogdemo: stopped by SIGTERM"),
                  std::string::npos)
            << err;
        if (c.benchmark) {
            EXPECT_NE(out.find("Stopped:      by SIGINT"), std::string::npos) << out;
            EXPECT_NE(out.rfind("fogdemo Score: "), std::string::npos) << out;
            // The score must be the last line. Searching back from size - 2 skips the newline that
            // ends the output and finds the one before the last line: in "a\nfogdemo Score: 5\n",
            // 19 characters long, the search starts at 17 and finds 1, so the comparison starts at
            // 2. The 15 is the length of "fogdemo Score: ".
            EXPECT_EQ(out.compare(out.rfind('\n', out.size() - 2) + 1, 15, "fogdemo Score: "), 0) << out;
            EXPECT_EQ(firstLine(testsupport::readText(dir.file("r.csv"))), "frame,time,phase,ms,warmup");
        } else {
            long frames = 0;
            const size_t at = out.find("Exported ");
            // Without this stop, npos would be added to the pointer in the next step.
            ASSERT_NE(at, std::string::npos) << out;
            ASSERT_EQ(std::sscanf(out.c_str() + at, "Exported %ld frames", &frames), 1);
            EXPECT_GT(frames, 0);
            EXPECT_NE(out.find("(stopped by SIGTERM)"), std::string::npos) << out;
            char last[64];
            // Frames are numbered from 0, so after 12 frames the last file is frame_00011.png.
            std::snprintf(last, sizeof last, "frames/frame_%05ld.png", frames - 1);
            EXPECT_TRUE(testsupport::fileExists(dir.file(last)));
            // The music of exactly the frames exported: 44.1 kHz, 16-bit stereo.
            const auto wav = testsupport::readFile(dir.file("frames/music.wav"));
            // A 44-byte WAV header, then 4 bytes for each stereo sample. At 30 fps a frame lasts
            // 44100 / 30 = 1470 samples, so one frame gives 44 + 1470 * 4 = 5924 bytes. A signal
            // that cut the music short or let it run on would show here.
            EXPECT_EQ(wav.size(), 44u + static_cast<size_t>(std::llround(frames * 44100.0 / 30)) * 4);
        }
    }
}

// Unlike a batch run, a run in a window treats a missing texture as something to report and carry
// on with, and SIGTERM as an ordinary close with status 0 instead of 143.
TEST(CommandLineTool, AnInteractiveRunGoesOnWithMissingContentAndClosesOnSigterm)
{
    REQUIRE_STAGED_CONTENT();
    REQUIRE_DISPLAY();
    ContentCopy content;
    content.remove("Textures/CasWAL.dds");
    testsupport::ScratchDir dir;
    std::string err;
    int status = 0;
    // Tried again only when the leak checker itself crashed, at most three times in all. Status
    // and err keep the values of the last attempt, which the checks after the loop judge.
    for (int attempt = 0; attempt < 3; ++attempt) {
        // Running with the texture missing: its line is out once the scene is loaded.
        const pid_t pid = testsupport::startAndWaitFor(
            "CasWAL", FOGDEMO_PROGRAM, {"--data", content.bin(), "--windowed", "--size", "160x120", "--no-sound"},
            {"XDG_CONFIG_HOME=" + dir.path()}, dir.file("out"), dir.file("err"));
        ASSERT_GT(pid, 0);
        usleep(1000000);
        // With WNOHANG, 0 means the child is still running. A second after the message about the
        // texture, the program must not have ended on its own.
        EXPECT_EQ(waitpid(pid, &status, WNOHANG), 0) << testsupport::readText(dir.file("err"));
        kill(pid, SIGTERM);
        ASSERT_EQ(waitpid(pid, &status, 0), pid);
        err = testsupport::readText(dir.file("err"));
        if (!testsupport::leakCheckerCrashed(err))
            break;
    }
    ASSERT_TRUE(WIFEXITED(status)) << err;
    EXPECT_EQ(WEXITSTATUS(status), 0) << err;  // closed as the close button closes it
    EXPECT_NE(err.find("fogdemo: cannot load ../Textures/CasWAL.dds: not found\n"), std::string::npos) << err;
    // The settings were saved at the close: the window's and the key bindings.
    const std::string settings = testsupport::readText(dir.file("Quorl/settings.toml"));
    EXPECT_NE(settings.find("FullScreen = 0"), std::string::npos) << settings;
    EXPECT_NE(settings.find("ConsoleKey = 9"), std::string::npos) << settings;
}

TEST(CommandLineTool, ATenSecondVideoHasVideoAndAudioOfTenSeconds)
{
    REQUIRE_STAGED_CONTENT();
    const std::string ffprobe = platform::findProgramOnPath("ffprobe");
    // ffprobe stands for the whole ffmpeg package: a machine without it skips the test instead of
    // failing it.
    if (ffprobe.empty())
        GTEST_SKIP() << "needs ffmpeg (Debian's package ffmpeg)";
    testsupport::ScratchDir dir;
    // 100 frames at 10 fps make the 10 s checked below. The later start shows that the length
    // counts from there and not from the beginning of the show.
    const auto r = testsupport::runProgram(FOGDEMO_PROGRAM,
                                           {"--export-video", dir.file("ten.mp4"), "--fps", "10", "--frames", "100",
                                            "--size", "160x120", "--start", "75", "--offscreen"},
                                           {"XDG_CONFIG_HOME=" + dir.path()});
    ASSERT_EQ(r.status, 0) << r.err;
    EXPECT_NE(r.out.find("Exported 100 frames at 10 fps, 10.00 s with the music"), std::string::npos) << r.out;
    EXPECT_NEAR(probedDuration(ffprobe, dir.file("ten.mp4"), "v:0"), 10.0, 0.1);  // one frame at 10 fps
    EXPECT_NEAR(probedDuration(ffprobe, dir.file("ten.mp4"), "a:0"), 10.0, 0.1);
    // Nothing but the video is left beside it.
    int files = 0;
    // Adds 1 for each entry other than the program's settings folder. With ten.mp4 and Quorl there
    // the sum is 1; a leftover temporary file would make it 2.
    for (const auto& e : fs::directory_iterator(dir.path()))
        files += e.path().filename() != "Quorl";
    EXPECT_EQ(files, 1);
}
