// Another program run with an argument vector: what is written reaches its standard input
// whole, arguments with spaces and quotes stay single arguments (no shell), a child that stops
// reading turns writes into failures instead of killing this program, and programs are found
// on PATH.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/child_process.h"
#include "tests/support/test_support.h"

TEST(ChildProcess, WhatIsWrittenReachesTheChildWhole)
{
    testsupport::ScratchDir dir;
    // A name a shell would split and expand: the argument vector keeps it one path.
    const std::string target = dir.file("out put $HOME 'x'.bin");
    std::string bytes;
    for (int i = 0; i < 300000; ++i)  // more than a pipe holds at once
        bytes += static_cast<char>(i * 7);
    platform::ChildProcess dd;
    ASSERT_TRUE(dd.start(platform::findProgramOnPath("dd"), {"dd", "of=" + target, "status=none"}));
    EXPECT_TRUE(dd.write(bytes.data(), bytes.size()));
    EXPECT_EQ(dd.finish(), 0);
    EXPECT_EQ(testsupport::readText(target), bytes);
}

TEST(ChildProcess, AChildThatStopsReadingMakesWritesFailAndReportsItsStatus)
{
    platform::ChildProcess child;
    ASSERT_TRUE(child.start(platform::findProgramOnPath("false"), {"false"}));
    const std::vector<char> block(1 << 20, 'x');
    bool failed = false;
    for (int i = 0; i < 64 && !failed; ++i)
        failed = !child.write(block.data(), block.size());
    EXPECT_TRUE(failed);  // and this program is still here: no SIGPIPE
    EXPECT_EQ(child.finish(), 1);
    EXPECT_EQ(child.finish(), -1);  // nothing is running any more
}

TEST(ChildProcess, ProgramsAreFoundOnPathAndMissingOnesAreNot)
{
    EXPECT_FALSE(platform::findProgramOnPath("sh").empty());
    EXPECT_TRUE(platform::findProgramOnPath("no-such-program-fogdemo").empty());
    testsupport::EnvGuard path("PATH", "/nonexistent");
    EXPECT_TRUE(platform::findProgramOnPath("sh").empty());

    platform::ChildProcess child;
    EXPECT_FALSE(child.start("/nonexistent/program", {"program"}));
    EXPECT_FALSE(child.errorText().empty());
}
