// The program's console through --exec: the answers of the console's commands on standard
// output (one line each, CR LF turned into line ends), windowed and full-screen, "quit"
// ending the run with its settings written, and demo playback logging every frame; and a
// full-screen request that the display cannot take.
#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>
#include <string>
#include <vector>

#include "platform/child_process.h"
#include "tests/support/process_run.h"
#include "tests/support/requirements.h"
#include "tests/support/test_support.h"

using testsupport::runProgram;
using testsupport::ScratchDir;

namespace {

// A program folder of its own for a run: links to the staged demo content (when it was
// built) beside the test's files, so that demo.log and the demo files stay in the scratch
// folder and parallel runs never share them.
class ProgramFolder {
public:
    ProgramFolder()
    {
        namespace fs = std::filesystem;
        std::error_code ec;
        fs::create_directories(bin(), ec);
        const fs::path stage(FOGDEMO_STAGE_DIR);
        for (const auto& entry : fs::directory_iterator(stage / "bin", ec))
            if (entry.path().filename() != "fogdemo")
                fs::create_symlink(entry.path(), fs::path(bin()) / entry.path().filename(), ec);
        if (fs::exists(stage / "Textures"))
            fs::create_directory_symlink(stage / "Textures", fs::path(root_.path()) / "Textures", ec);
    }
    std::string bin() const { return root_.file("bin"); }
    std::string file(const std::string& name) const { return bin() + "/" + name; }
    std::string path() const { return bin(); }

private:
    ScratchDir root_;
};

class ExecTest : public ::testing::Test {
protected:
    ScratchDir config;
    ProgramFolder data;  // the program's folder for this run: the demo files and demo.log

    void SetUp() override { REQUIRE_DISPLAY(); }
    testsupport::RunResult run(const std::string& commands, std::vector<std::string> extra = {})
    {
        std::vector<std::string> args = {"--no-sound", "--size", "160x120", "--data", data.path(), "--exec", commands};
        if (extra.empty())
            extra = {"--frames", "2"};
        args.insert(args.end(), extra.begin(), extra.end());
        return runProgram(FOGDEMO_PROGRAM, args, {"XDG_CONFIG_HOME=" + config.path()}, "", 60);
    }
    std::string settings() { return testsupport::readText(config.file("Quorl/settings.toml")); }
};

std::vector<std::string> lines(const std::string& text)
{
    std::vector<std::string> out;
    size_t start = 0;
    while (start < text.size()) {
        const size_t end = text.find('\n', start);
        out.push_back(text.substr(start, end - start));
        if (end == std::string::npos)
            break;
        start = end + 1;
    }
    return out;
}

}  // namespace

TEST_F(ExecTest, AnswersOfTheConsoleCommandsOneLineEach)
{
    const auto r = run("help; foo; set speed 12; list; setpos 1,-2,3; pos; angles; setangles 0.5; angles; clear");
    ASSERT_EQ(r.status, 0) << r.err;
    EXPECT_EQ(r.out.find('\r'), std::string::npos);
    const auto out = lines(r.out);
    const size_t help = 19 + 6;  // the console's own lines, then the program's added commands
    ASSERT_EQ(out.size(), help + 9) << r.out;
    EXPECT_EQ(out[0], "clear           - clear the output screen");
    EXPECT_EQ(out[16], "");
    EXPECT_EQ(out[17], "OpenGL only:");
    EXPECT_EQ(out[18], "extensions      - list supported OpenGL extensions");
    const std::vector<std::string> added = {"",
                                            "Timeline and statistics:",
                                            "stats           - show where the last second's frame time went",
                                            "pause           - pause or resume the show",
                                            "seek T          - go to T seconds on the timeline",
                                            "time            - show the time on the timeline"};
    EXPECT_EQ(std::vector<std::string>(out.begin() + 19, out.begin() + help), added);
    EXPECT_EQ(out[help], "Invalid command. Type help for a list of valid commands.");
    EXPECT_EQ(out[help + 1], "Command OK");
    EXPECT_EQ(out[help + 2], "speed 12");
    EXPECT_EQ(out[help + 3], "Command OK");
    EXPECT_EQ(out[help + 4], "(1.000000, -2.000000, 3.000000)");
    // The camera path has set the angles in the first frame; the missing ones stay as they were.
    const std::string& before = out[help + 5];
    ASSERT_EQ(before.rfind('(', 0), 0u) << before;
    EXPECT_EQ(out[help + 6], "Command OK");
    EXPECT_EQ(out[help + 7], "(0.500000" + before.substr(before.find(',')));
    EXPECT_EQ(out[help + 8], "Command OK");
    EXPECT_NE(settings().find("speed = 12"), std::string::npos);
}

TEST_F(ExecTest, WorksFullScreenWhereThereIsNoConsole)
{
    const auto r = run("exit; pos", {"--fullscreen", "--frames", "2"});
    ASSERT_EQ(r.status, 0) << r.err;
    // The commands run after the first frame: the camera stands where the path put it.
    EXPECT_EQ(r.out.rfind("Command OK\n(", 0), 0u) << r.out;
    EXPECT_EQ(testsupport::occurrences(r.out, "\n"), 2) << r.out;
    EXPECT_NE(settings().find("FullScreen = 1"), std::string::npos);
}

TEST_F(ExecTest, QuitEndsTheRunAndTheWindowsSettingsAreWritten)
{
    const auto r = run("quit", {"--frames", "100000"});
    ASSERT_EQ(r.status, 0) << r.err;
    EXPECT_EQ(r.out, "Command OK\n");
    const std::string s = settings();
    EXPECT_NE(s.find("FullScreen = 0"), std::string::npos) << s;
    EXPECT_NE(s.find("MouseSpeed = 5"), std::string::npos) << s;
    EXPECT_NE(s.find("ConsoleKey = 9"), std::string::npos) << s;
    // --size is this run's size only: the stored window rectangle is left alone.
    EXPECT_EQ(s.find("WindowedLeft"), std::string::npos) << s;
}

TEST_F(ExecTest, APlaybackLogsEveryFrameAndBeginsAgainAfterTheLastRecord)
{
    std::vector<uint8_t> three(60, 0);  // three records of zeros
    ASSERT_TRUE(testsupport::writeFile(data.file("three.dem"), three));
    // The playback starts after the first frame and logs the seven frames after it.
    const auto r = run("demoplay three.dem", {"--frames", "8", "--fixed-step", "0.25"});
    ASSERT_EQ(r.status, 0) << r.err;
    EXPECT_EQ(r.out, "Demo play initialized\n");
    const std::string log = testsupport::readText(data.file("demo.log"));
    EXPECT_EQ(testsupport::occurrences(log, "[Beginning of demo]\r\n"), 3) << log;
    EXPECT_EQ(testsupport::occurrences(log, "0.250000\r\n"), 7) << log;
}

TEST_F(ExecTest, DemoCommandsAnswerClearly)
{
    ASSERT_TRUE(testsupport::writeFile(data.file("short.dem"), std::string(19, 'x')));
    const auto r = run("demostop; demoplay short.dem; demorec; demorec take one.dem; demoplay x; demorec y; demostop");
    ASSERT_EQ(r.status, 0) << r.err;
    EXPECT_EQ(r.out,
              "No demo active\n"
              "Error playing demo\n"
              "No filename specified\n"
              "Demo recording initialized\n"
              "Stop demo recording first\n"
              "Demo already being recorded\n"
              "Demo recording stopped\n");
    EXPECT_TRUE(testsupport::fileExists(data.file("take one.dem")));
}

TEST_F(ExecTest, AFullScreenModeTheDisplayCannotTakeGivesOneMessageAndAWindowedRun)
{
    // A 16-bit screen has no 32-bit mode: the mode list is empty and setting a mode fails.
    const std::string xvfbRun = platform::findProgramOnPath("xvfb-run");
    if (xvfbRun.empty())
        GTEST_SKIP() << "needs xvfb-run";
    const auto r = runProgram(xvfbRun,
                              {"-a", "-s", "-screen 0 640x480x16", FOGDEMO_PROGRAM, "--fullscreen", "--no-sound",
                               "--data", data.path(), "--frames", "2", "--exec", "pos"},
                              {"XDG_CONFIG_HOME=" + config.path()}, "", 60);
    ASSERT_EQ(r.status, 0) << r.err;
    EXPECT_EQ(r.out.rfind('(', 0), 0u) << r.out;  // the window opened, loaded and drew a frame
    EXPECT_EQ(testsupport::occurrences(r.err, "Could not set display mode"), 1) << r.err;
    EXPECT_NE(settings().find("FullScreen = 0"), std::string::npos) << settings();
}
