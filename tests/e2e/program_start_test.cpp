// The program as a user starts it: help and version, refused options, a short batch run
// under the virtual display, and the settings it leaves behind.
#include <gtest/gtest.h>

#include <algorithm>

#include "tests/support/process_run.h"
#include "tests/support/requirements.h"
#include "tests/support/test_support.h"

using testsupport::runProgram;

// Neither this test nor the next one asks for a display, so help, version and a refused option
// must be answered before a window is needed.
TEST(ProgramStart, HelpAndVersionExitZero)
{
    const auto help = runProgram(FOGDEMO_PROGRAM, {"--help"});
    EXPECT_EQ(help.status, 0);
    EXPECT_NE(help.out.find("Usage: fogdemo"), std::string::npos);
    EXPECT_EQ(runProgram(FOGDEMO_PROGRAM, {"--version"}).status, 0);
}

TEST(ProgramStart, UnknownOptionExitsTwoWithOneLine)
{
    const auto r = runProgram(FOGDEMO_PROGRAM, {"--frobnicate"});
    EXPECT_EQ(r.status, 2);
    EXPECT_NE(r.err.find("--frobnicate"), std::string::npos);
    // Counting line ends pins the refusal to one terminated line: a usage text printed after it
    // would raise the count and fail.
    EXPECT_EQ(std::count(r.err.begin(), r.err.end(), '\n'), 1);
    EXPECT_TRUE(r.out.empty());
}

TEST(ProgramStart, FiveFramesUnderTheVirtualDisplayExitZeroAndStoreBindings)
{
    REQUIRE_DISPLAY();
    testsupport::ScratchDir config;
    // The scratch configuration folder starts empty, so the binding checked below can only come
    // from this run, and the user's own settings stay untouched.
    const auto r = runProgram(FOGDEMO_PROGRAM, {"--frames", "5", "--no-sound", "--size", "160x120"},
                              {"XDG_CONFIG_HOME=" + config.path()});
    EXPECT_EQ(r.status, 0) << r.err;
    const auto settings = testsupport::readFile(config.file("Quorl/settings.toml"));
    const std::string text(settings.begin(), settings.end());
    EXPECT_NE(text.find("ConsoleKey = 9"), std::string::npos) << text;
}
