// Another program run with an argument vector: what is written reaches its standard input
// whole, arguments with spaces and quotes stay single arguments (no shell), a child that stops
// reading turns writes into failures instead of killing this program, programs are found on
// PATH, a stop request ends a child that takes no input, and no child outlives the program.
#include <gtest/gtest.h>

#include <chrono>
#include <csignal>
#include <cstdlib>
#include <string>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>
#include <vector>

#include "platform/child_process.h"
#include "platform/stop_signals.h"
#include "tests/support/process_run.h"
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

namespace {

double secondsSince(const std::chrono::steady_clock::time_point& start)
{
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
}

}  // namespace

// A child that takes no input while a stop is requested — it sleeps, it ignores SIGTERM, it
// ignores both and starts a helper of its own — cannot hold the program: the write gives up
// and finish() ends the child (and its group) within the graces it promises. Run in a child
// process of the test, as a stop request is for good.
TEST(ChildProcess, AStopRequestEndsAChildThatTakesNoInput)
{
    const struct {
        const char* what;
        const char* script;
    } cases[] = {
        {"a child that sleeps", "exec sleep 30"},
        {"a child that ignores SIGTERM", "trap '' TERM; exec sleep 30"},
        {"a child that ignores SIGTERM and SIGINT with a helper", "trap '' TERM INT; sleep 30 & exec sleep 30"},
    };
    const double most = platform::ChildProcess::STOP_GRACE_SECONDS + platform::ChildProcess::KILL_GRACE_SECONDS + 1.5;
    for (const auto& c : cases) {
        const auto start = std::chrono::steady_clock::now();
        const int status = testsupport::runInChildProcess([&] {
            platform::catchStopSignals();
            platform::ChildProcess child;
            if (!child.start(platform::findProgramOnPath("sh"), {"sh", "-c", c.script}))
                return 10;
            std::thread stopper([] {
                usleep(300000);
                kill(getpid(), SIGTERM);
            });
            const std::vector<char> block(1 << 20, 'x');
            bool failed = false;
            for (int i = 0; i < 64 && !failed; ++i)
                failed = !child.write(block.data(), block.size());
            stopper.join();
            if (!failed)
                return 11;
            if (child.errorText().find("SIGTERM") == std::string::npos)
                return 12;
            return child.finish() == -1 && !child.running() ? 0 : 13;
        });
        EXPECT_EQ(status, 0) << c.what;
        EXPECT_LT(secondsSince(start), most) << c.what;
    }
}

// However the program ends — killed by a signal it cannot catch included — the child goes
// with it.
TEST(ChildProcess, NoChildOutlivesTheProgram)
{
    for (const char* how : {"exit", "SIGKILL"}) {
        int report[2];
        ASSERT_EQ(pipe(report), 0);
        std::fflush(nullptr);
        const pid_t program = fork();
        ASSERT_GE(program, 0);
        if (program == 0) {
            close(report[0]);
            platform::ChildProcess child;
            child.start(platform::findProgramOnPath("sh"), {"sh", "-c", "trap '' TERM INT HUP; exec sleep 30"});
            // The child's id, as the shell's pid is the sleep's after exec.
            const std::string pid = std::to_string(child.running() ? child.pid() : -1) + "\n";
            ssize_t n = write(report[1], pid.data(), pid.size());
            (void)n;
            if (std::string(how) == "SIGKILL")
                kill(getpid(), SIGKILL);
            _exit(0);  // no destructor, no finish
        }
        close(report[1]);
        char text[32] = {};
        ssize_t got = read(report[0], text, sizeof text - 1);
        close(report[0]);
        ASSERT_GT(got, 0);
        const pid_t child = std::atoi(text);
        ASSERT_GT(child, 0) << how;
        int status = 0;
        ASSERT_EQ(waitpid(program, &status, 0), program);
        const bool gone = testsupport::endedWithin(child, 2.0);
        EXPECT_TRUE(gone) << how << ": the child " << child << " is still running";
        if (!gone)
            kill(child, SIGKILL);
    }
}

// A helper killed by the file-size limit tells so: its status is -1 and the signal is named.
TEST(ChildProcess, TheSignalThatEndedAChildIsKnown)
{
    platform::ChildProcess child;
    ASSERT_TRUE(child.start(platform::findProgramOnPath("sh"), {"sh", "-c", "kill -XFSZ $$"}));
    EXPECT_EQ(child.finish(), -1);
    EXPECT_EQ(child.endSignal(), SIGXFSZ);
    ASSERT_TRUE(child.start(platform::findProgramOnPath("sh"), {"sh", "-c", "exit 3"}));
    EXPECT_EQ(child.finish(), 3);
    EXPECT_EQ(child.endSignal(), 0);
}
