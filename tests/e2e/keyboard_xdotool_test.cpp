// Keys as a desktop sends them: xdotool presses and releases each key at once, on a display
// of the test's own (xvfb-run), so no other test's window can take the keys. The console key
// opens the console, a typed line entered with Return runs (and is kept in the history), the
// console key closes the console and opens it again, and "quit" typed there ends the program.
// Skipped where xvfb-run or xdotool is not installed.
#include <gtest/gtest.h>

#include <string>

#include "platform/child_process.h"
#include "tests/support/process_run.h"
#include "tests/support/requirements.h"
#include "tests/support/test_support.h"

using testsupport::ScratchDir;

TEST(RealKeys, TheConsoleKeyTogglesAndReturnRunsTheLineAsXdotoolSendsThem)
{
    const std::string xvfbRun = platform::findProgramOnPath("xvfb-run");
    if (xvfbRun.empty() || platform::findProgramOnPath("xdotool").empty())
        GTEST_SKIP() << "needs xvfb-run and xdotool";
    REQUIRE_STAGED_CONTENT();
    ScratchDir dir;
    // Each step waits a little, as a person does: a line typed before the console has opened
    // would go nowhere. Keys within a step come faster than frames.
    const std::string script = "export XDG_CONFIG_HOME='" + dir.path() + "' XDG_STATE_HOME='" + dir.path() +
                               "'\n"
                               "'" FOGDEMO_PROGRAM
                               "' --windowed --size 320x240 --no-sound >/dev/null 2>&1 &\n"
                               "pid=$!\n"
                               "win=$(xdotool search --sync --onlyvisible --name '^Render$' | head -n 1)\n"
                               "sleep 1\n"
                               "xdotool mousemove --window \"$win\" 160 120\n"
                               "step() { xdotool \"$@\"; sleep 0.5; }\n"
                               "step key Tab\n"
                               "step type --delay 20 'seek 20'\n"
                               "step key Return\n"
                               "step key Tab\n"  // closes
                               "step key Tab\n"  // opens again
                               "step type --delay 20 quit\n"
                               "step key Return\n"
                               "for i in $(seq 100); do kill -0 $pid 2>/dev/null || break; sleep 0.1; done\n"
                               "kill $pid 2>/dev/null && echo 'still running'\n"
                               "wait $pid; echo \"status $?\"\n";
    ASSERT_TRUE(testsupport::writeFile(dir.file("keys.sh"), script));
    const auto r = testsupport::runProgram(xvfbRun,
                                           {"-a", "-s", "-screen 0 1024x768x24", "/bin/sh", dir.file("keys.sh")},
                                           {"LP_NUM_THREADS=2"}, dir.path(), 120);
    ASSERT_EQ(r.status, 0) << r.out << r.err;
    EXPECT_EQ(r.out, "status 0\n") << r.err;  // "quit" ended the run
    EXPECT_EQ(testsupport::readText(dir.file("Quorl/console_history")), "seek 20\nquit\n");
}
