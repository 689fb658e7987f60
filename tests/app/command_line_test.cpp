// The command line: every option parses into its field, in both spellings; malformed,
// out-of-range, unknown and contradictory options are refused with status 2 before anything
// starts; relative output paths are taken from the folder the program started in.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "app/command_line.h"
#include "demo/show_timeline.h"

namespace {

// Each test goes through this helper: it turns a list of strings into the argc and argv that main
// would get, runs parseCommandLine on them and hands back its result, while the parsed fields land
// in o. Tests then compare the result, the fields and, for refusals and texts, what was printed. o
// is filled in place, so tests start from a fresh RunOptions unless they mean to parse on top of
// earlier values. timelineSeconds bounds the times an option may name; 0 stands for a timeline
// without an end.
ParseResult parse(std::vector<std::string> args, RunOptions& o, double timelineSeconds = timeline::END)
{
    // args is a copy of the caller's list, so it can be changed here. The program name has to go
    // in before the pointers are collected, because an insertion moves the strings.
    args.insert(args.begin(), "fogdemo");
    std::vector<char*> argv;
    for (std::string& a : args)
        argv.push_back(&a[0]);
    // The pointers in argv lead into args and are good only until this function returns.
    return parseCommandLine(static_cast<int>(argv.size()), argv.data(), timelineSeconds, o);
}

}  // namespace

TEST(CommandLine, NoArgumentsRunsWithDefaults)
{
    RunOptions o;
    EXPECT_EQ(parse({}, o), ParseResult::Run);
    // -1 means that no frame count was given. It cannot be mistaken for a given one, since the
    // parser refuses --frames with 0 or a negative number.
    EXPECT_EQ(o.frames, -1);
    EXPECT_FALSE(o.batch());
    EXPECT_FALSE(o.windowed || o.fullScreen);
    EXPECT_FALSE(o.hasFogDistance);  // the stored FogDistance decides
    EXPECT_EQ(o.textureCompression, TextureCompression::Auto);
}

TEST(CommandLine, OptionsFillTheirFields)
{
    RunOptions o;
    // The --exec text is cut at the semicolons, the blanks around each piece are dropped and the
    // empty piece between the two semicolons gives no command, so three remain. The commas belong
    // to setpos and stay.
    ASSERT_EQ(
        parse({"--windowed", "--size", "320x240", "--frames", "7", "--fixed-step", "0.05", "--start", "79.5", "--exec",
               "pos; setpos 1,2,3 ;; angles", "--screenshot-at", "80", "shot.png", "--no-sound", "--data", "/tmp"},
              o),
        ParseResult::Run);
    EXPECT_TRUE(o.windowed);
    EXPECT_EQ(o.sceneWidth, 320);
    EXPECT_EQ(o.sceneHeight, 240);
    EXPECT_EQ(o.frames, 7);
    EXPECT_DOUBLE_EQ(o.fixedStep, 0.05);
    EXPECT_DOUBLE_EQ(o.startTime, 79.5);
    EXPECT_EQ(o.execCommands, (std::vector<std::string>{"pos", "setpos 1,2,3", "angles"}));
    EXPECT_DOUBLE_EQ(o.screenshotTime, 80);
    EXPECT_EQ(o.screenshotFile, "shot.png");
    EXPECT_TRUE(o.noSound);
    // The folder is looked up while parsing, and one that does not exist is a usage error, so this
    // has to name a real folder.
    EXPECT_EQ(o.dataDir, "/tmp");
    // It is the frame count that makes this a batch run: --start and --screenshot-at without it
    // leave the run interactive.
    EXPECT_TRUE(o.batch());

    RunOptions b;
    ASSERT_EQ(parse({"--benchmark", "--results-file", "r.csv", "--fullscreen", "--target-fps", "60"}, b),
              ParseResult::Run);
    EXPECT_TRUE(b.benchmark && b.fullScreen);
    EXPECT_EQ(b.resultsFile, "r.csv");
    EXPECT_EQ(b.targetFps, 60);
    EXPECT_EQ(o.targetFps, -1);  // not given: the stored value, or off in a batch run
    EXPECT_EQ(o.fogPrecision, 0);
    RunOptions f;
    ASSERT_EQ(parse({"--fog-precision=16", "--benchmark"}, f), ParseResult::Run);
    EXPECT_EQ(f.fogPrecision, 16);
}

TEST(CommandLine, AScreenshotAloneIsARunOfItsOwnAndWithAStartOrFramesPartOfTheRun)
{
    // The first three rows show that neither --offscreen nor --fixed-step changes a lone
    // screenshot into something else. In the last four, --frames, --benchmark or --export-frames
    // gives the run its own end, and the capture is just one moment of it.
    struct Case {
        std::vector<std::string> args;
        bool screenshotRun;
    } cases[] = {
        {{"--screenshot-at", "10", "a.png"}, true},
        {{"--screenshot-at", "0", "a.png", "--offscreen"}, true},  // the show's first picture
        {{"--screenshot-at", "10", "a.png", "--fixed-step", "0.1"}, true},
        {{"--screenshot-at", "10", "a.png", "--start", "9", "--frames", "20"}, false},
        {{"--screenshot-at", "10", "a.png", "--frames", "20"}, false},
        {{"--screenshot-at", "10", "a.png", "--benchmark"}, false},
        {{"--screenshot-at", "10", "a.png", "--export-frames", "d"}, false},
    };
    for (const Case& c : cases) {
        RunOptions o;
        ASSERT_EQ(parse(c.args, o), ParseResult::Run) << c.args[0] << " " << c.args.back();
        EXPECT_EQ(o.screenshotRun(), c.screenshotRun) << c.args.back();
        EXPECT_TRUE(o.batch()) << c.args.back();  // each ends by itself
    }
    // With a start alone the capture falls in an interactive run, which goes on after it.
    RunOptions interactive;
    ASSERT_EQ(parse({"--screenshot-at", "10", "a.png", "--start", "9"}, interactive), ParseResult::Run);
    EXPECT_FALSE(interactive.batch());
}

TEST(CommandLine, EveryOptionWithAValueTakesItAfterAnEqualsSign)
{
    RunOptions o;
    // Only the first value of --screenshot-at can follow the equals sign; the file name stays an
    // argument of its own. --offscreen is accepted here because --benchmark ends the run.
    ASSERT_EQ(
        parse({"--size=320x240", "--frames=7", "--start=79.5", "--screenshot-at=80", "shot.png", "--benchmark",
               "--results-file=r.csv", "--plot=p.svg", "--report-json=r.json", "--fsaa=4", "--anisotropic=on",
               "--vsync=off", "--draw=immediate", "--fog-distance=texture", "--texture-compression=off", "--offscreen"},
              o),
        ParseResult::Run);
    EXPECT_EQ(o.sceneWidth, 320);
    EXPECT_EQ(o.sceneHeight, 240);
    EXPECT_EQ(o.frames, 7);
    EXPECT_DOUBLE_EQ(o.startTime, 79.5);
    EXPECT_DOUBLE_EQ(o.screenshotTime, 80);
    EXPECT_EQ(o.screenshotFile, "shot.png");
    EXPECT_EQ(o.resultsFile, "r.csv");
    EXPECT_EQ(o.plotFile, "p.svg");
    EXPECT_EQ(o.reportJsonFile, "r.json");
    EXPECT_EQ(o.fsaa, 4);
    // For these switches on is stored as 1 and off as 0.
    EXPECT_EQ(o.anisotropic, 1);
    EXPECT_EQ(o.vsync, 0);
    EXPECT_EQ(o.drawPath, DrawPath::Immediate);
    EXPECT_TRUE(o.hasFogDistance);
    EXPECT_EQ(o.fogDistance, FogDistance::Texture);
    EXPECT_EQ(o.textureCompression, TextureCompression::Off);
    EXPECT_TRUE(o.offscreen);

    RunOptions c;
    ASSERT_EQ(parse({"--fog-distance", "program", "--texture-compression", "on"}, c), ParseResult::Run);
    EXPECT_TRUE(c.hasFogDistance);
    EXPECT_EQ(c.fogDistance, FogDistance::Program);
    EXPECT_EQ(c.textureCompression, TextureCompression::On);
    // Auto is also the default, so it is given after an on: the field reads Auto only if the later
    // option overwrites the earlier one.
    ASSERT_EQ(parse({"--texture-compression", "on", "--texture-compression", "auto"}, c), ParseResult::Run);
    EXPECT_EQ(c.textureCompression, TextureCompression::Auto);

    RunOptions e;
    // Both exports may be asked for in one run, and either would allow --fps, which is refused
    // without an export.
    ASSERT_EQ(parse({"--export-video=demo.mp4", "--export-frames=frames", "--fps=25"}, e), ParseResult::Run);
    EXPECT_EQ(e.videoFile, "demo.mp4");
    EXPECT_EQ(e.exportDir, "frames");
    EXPECT_EQ(e.exportFps, 25);
    EXPECT_TRUE(e.batch());
    EXPECT_EQ(e.fsaa, -1);  // no override: the stored settings hold
}

TEST(CommandLine, BadOptionsAreUsageErrors)
{
    // Where a row needs several options, the others are there to leave a single reason for the
    // refusal. In --offscreen --fullscreen --benchmark, for example, the benchmark would end the
    // run, so only the clash of the first two remains. Keep this when adding rows, or a row may
    // pass for the wrong reason. The upper limit on times comes from parse's default timeline
    // length.
    const std::vector<std::vector<std::string>> bad = {
        {"--bogus"},
        {"--size"},
        {"--size", "800"},
        {"--size", "800x600x"},
        {"--size", "0x600"},
        {"--size", "4294968096x600"},  // 2^32 + 800: would wrap to 800 in 32 bits
        {"--size", "800x99999999999999999999"},
        {"--size", "-800x600"},
        {"--frames", "-1"},
        {"--frames", "0"},
        {"--frames", "12abc"},
        {"--frames", "99999999999999999999"},
        {"--fixed-step", "0"},
        {"--fixed-step", "nan"},
        {"--fixed-step", "1e400"},
        {"--start", "-3"},
        {"--start", "112.5"},
        {"--start", "500", "--benchmark"},
        {"--screenshot-at", "80"},
        {"--screenshot-at", "soon", "a.png"},
        {"--screenshot-at", "0", "a.png", "--frames", "5"},  // a running show never reaches 0 from below
        {"--screenshot-at", "200", "a.png"},
        {"--fps", "0"},
        {"--fps", "10"},              // only with an export
        {"--results-file", "r.csv"},  // only with --benchmark
        {"--plot", "p.svg"},          // only with --benchmark
        {"--report-json", "r.json"},  // only with --benchmark
        {"--benchmark", "--report-json"},
        {"--exec"},
        {"--data"},
        {"--data", "/nonexistent/folder"},
        {"--fsaa", "3"},
        {"--fsaa", "8"},
        {"--vsync", "yes"},
        {"--anisotropic"},
        {"--fog-distance"},
        {"--fog-distance", "Texture"},
        {"--fog-distance", "program", "--fog-distance", "shader"},
        {"--texture-compression"},
        {"--texture-compression", "dxt"},
        {"--benchmark=yes"},  // an option without a value takes none after '=' either
        {"--windowed", "--fullscreen"},
        {"--validate", "--frames", "2"},
        {"--validate", "--start", "10"},
        {"--validate", "--screenshot-at", "10", "a.png"},
        {"--validate", "--benchmark"},
        {"--benchmark", "--export-frames", "d"},
        {"--export-frames", "d", "--fixed-step", "0.1"},
        {"--offscreen"},  // nothing would end the run
        {"--offscreen", "--fullscreen", "--benchmark"},
        {"--export-video", "demo"},  // no extension for the format
        {"--export-video", "demo.mp4", "--size", "161x120"},
        {"--fog-precision", "12"},
        {"--fog-precision", "32"},
        {"--fog-precision"},
        {"--target-fps", "5"},
        {"--target-fps", "241"},
        {"--target-fps", "-1"},
        {"--export-frames", "d", "--target-fps", "60"},  // exports are drawn at the whole size
        {"--screenshot-at", "10", "a.png", "--target-fps", "30"},
    };
    for (const auto& args : bad) {
        RunOptions o;
        std::string line;
        for (const std::string& a : args)
            line += a + " ";
        // The capture has to start before the parse and be fetched before the next row, as
        // GoogleTest allows one capture of a stream at a time.
        testing::internal::CaptureStderr();
        EXPECT_EQ(parse(args, o), ParseResult::ExitUsage) << line;
        const std::string err = testing::internal::GetCapturedStderr();
        EXPECT_EQ(err.compare(0, 9, "fogdemo: "), 0) << line << err;
        // The first line break must be the last character. With no output at all both sides would
        // be npos and agree, so it is the prefix check above that catches a silent refusal.
        EXPECT_EQ(err.find('\n'), err.size() - 1) << line << err;  // one line
    }
}

TEST(CommandLine, RelativeOutputPathsAreTakenFromTheStartFolder)
{
    RunOptions o;
    ASSERT_EQ(parse({"--benchmark", "--results-file", "r.csv", "--plot", "/abs/p.svg", "--screenshot-at", "10",
                     "shots/a.png"},
                    o),
              ParseResult::Run);
    // Parsing leaves paths as typed; this separate step puts the folder in front of relative ones
    // and leaves /abs/p.svg alone. The start folder is passed in because the application later
    // makes the program's folder the working directory.
    resolveOutputPaths(o, "/home/user/work");
    EXPECT_EQ(o.resultsFile, "/home/user/work/r.csv");
    EXPECT_EQ(o.plotFile, "/abs/p.svg");
    EXPECT_EQ(o.screenshotFile, "/home/user/work/shots/a.png");

    RunOptions e;
    ASSERT_EQ(parse({"--export-frames", "out", "--export-video", "v.mp4"}, e), ParseResult::Run);
    resolveOutputPaths(e, "/w");
    EXPECT_EQ(e.exportDir, "/w/out");
    EXPECT_EQ(e.videoFile, "/w/v.mp4");
}

TEST(CommandLine, ATimelineOfNoLengthTakesAnyTimeFromZeroOn)
{
    RunOptions o;
    // The same --start 5000 would be past the end with the default length. With length 0 the upper
    // limit goes, while the lower one stays, as the -1 below shows.
    ASSERT_EQ(parse({"--start", "5000", "--screenshot-at", "1e6", "shot.png"}, o, 0), ParseResult::Run);
    EXPECT_EQ(o.startTime, 5000);
    EXPECT_EQ(o.screenshotTime, 1e6);
    RunOptions n;
    EXPECT_EQ(parse({"--start", "-1"}, n, 0), ParseResult::ExitUsage);
    // An export of a timeline that never ends is as long as --frames says.
    RunOptions endless, counted;
    testing::internal::CaptureStderr();
    EXPECT_EQ(parse({"--export-frames", "out"}, endless, 0), ParseResult::ExitUsage);
    // The export is refused only because nothing says where it ends; with 30 frames the same line
    // is accepted. The check looks for the wording of the message, so the two change together.
    EXPECT_NE(testing::internal::GetCapturedStderr().find("an export needs --frames N"), std::string::npos);
    EXPECT_EQ(parse({"--export-frames", "out", "--frames", "30"}, counted, 0), ParseResult::Run);
}

TEST(CommandLine, HelpAndVersionExitSuccessfully)
{
    RunOptions o;
    // Help and version go to standard output, unlike the errors, which go to standard error.
    testing::internal::CaptureStdout();
    EXPECT_EQ(parse({"--help"}, o), ParseResult::ExitOk);
    EXPECT_NE(testing::internal::GetCapturedStdout().find("--screenshot-at"), std::string::npos);
    testing::internal::CaptureStdout();
    EXPECT_EQ(parse({"--version"}, o), ParseResult::ExitOk);
    EXPECT_NE(testing::internal::GetCapturedStdout().find("fogdemo"), std::string::npos);
}
