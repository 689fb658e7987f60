// The command line: every option parses into its field; malformed and unknown options are
// refused with status 2 before anything starts.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "app/command_line.h"

namespace {

ParseResult parse(std::vector<std::string> args, RunOptions& o)
{
    args.insert(args.begin(), "fogdemo");
    std::vector<char*> argv;
    for (std::string& a : args)
        argv.push_back(&a[0]);
    return parseCommandLine(static_cast<int>(argv.size()), argv.data(), o);
}

}  // namespace

TEST(CommandLine, NoArgumentsRunsWithDefaults)
{
    RunOptions o;
    EXPECT_EQ(parse({}, o), ParseResult::Run);
    EXPECT_EQ(o.frames, -1);
    EXPECT_FALSE(o.batch());
    EXPECT_FALSE(o.windowed || o.fullScreen);
}

TEST(CommandLine, OptionsFillTheirFields)
{
    RunOptions o;
    ASSERT_EQ(
        parse({"--windowed", "--size", "320x240", "--frames", "7", "--fixed-step", "0.05", "--start", "79.5", "--exec",
               "pos; setpos 1,2,3 ;; angles", "--screenshot-at", "80", "shot.png", "--no-sound", "--data", "/tmp/d"},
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
    EXPECT_EQ(o.dataDir, "/tmp/d");
    EXPECT_TRUE(o.batch());

    RunOptions b;
    ASSERT_EQ(parse({"--benchmark", "--results-file", "r.csv", "--fullscreen"}, b), ParseResult::Run);
    EXPECT_TRUE(b.benchmark && b.fullScreen);
    EXPECT_EQ(b.resultsFile, "r.csv");
}

TEST(CommandLine, BadOptionsAreUsageErrors)
{
    const std::vector<std::vector<std::string>> bad = {
        {"--bogus"},
        {"--size"},
        {"--size", "800"},
        {"--size", "800x600x"},
        {"--size", "0x600"},
        {"--frames", "-1"},
        {"--frames", "12abc"},
        {"--fixed-step", "0"},
        {"--fixed-step", "nan"},
        {"--start", "-3"},
        {"--screenshot-at", "80"},
        {"--screenshot-at", "soon", "a.png"},
        {"--fps", "0"},
        {"--results-file", "r.csv"},  // only with --benchmark
        {"--exec"},
        {"--data"},
    };
    for (const auto& args : bad) {
        RunOptions o;
        EXPECT_EQ(parse(args, o), ParseResult::ExitUsage) << args[0] << (args.size() > 1 ? " " + args[1] : "");
    }
}

TEST(CommandLine, HelpAndVersionExitSuccessfully)
{
    RunOptions o;
    testing::internal::CaptureStdout();
    EXPECT_EQ(parse({"--help"}, o), ParseResult::ExitOk);
    EXPECT_NE(testing::internal::GetCapturedStdout().find("--screenshot-at"), std::string::npos);
    testing::internal::CaptureStdout();
    EXPECT_EQ(parse({"--version"}, o), ParseResult::ExitOk);
    EXPECT_NE(testing::internal::GetCapturedStdout().find("fogdemo"), std::string::npos);
}
