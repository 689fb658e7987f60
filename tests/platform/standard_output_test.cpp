// Standard output checked at the end of a run: a full disk, a closed descriptor and a reader
// that went away each turn a success into status 1 with one line on standard error, a
// failure status stays as it was, and a closed descriptor is never taken over by a file the
// program opens. Each case runs in a child process of the test, whose descriptors it changes.
#include <gtest/gtest.h>

#include <csignal>
#include <cstdio>
#include <cstring>
#include <fcntl.h>
#include <string>
#include <unistd.h>

#include "platform/standard_output.h"
#include "tests/support/test_support.h"

namespace {

enum class Output { FILE, FULL_DISK, CLOSED, READER_GONE };

// Points standard output where the case says, writes a report of `bytes` and returns what
// finishStandardOutput makes of `status`; standard error goes to errPath.
int runCase(Output output, size_t bytes, int status, const std::string& errPath, const std::string& outPath)
{
    return testsupport::runInChildProcess([&] {
        const int err = open(errPath.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
        dup2(err, STDERR_FILENO);
        close(err);
        int pipeEnds[2];
        switch (output) {
        case Output::FILE: {
            const int fd = open(outPath.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
            dup2(fd, STDOUT_FILENO);
            close(fd);
            break;
        }
        case Output::FULL_DISK: {
            const int fd = open("/dev/full", O_WRONLY);
            dup2(fd, STDOUT_FILENO);
            close(fd);
            break;
        }
        case Output::CLOSED: close(STDOUT_FILENO); break;
        case Output::READER_GONE:
            if (pipe(pipeEnds) != 0)
                return 99;
            dup2(pipeEnds[1], STDOUT_FILENO);
            close(pipeEnds[0]);
            close(pipeEnds[1]);
            std::signal(SIGPIPE, SIG_IGN);
            break;
        }
        platform::protectStandardStreams();
        // A file opened now must not take the closed descriptor's number.
        const int other = open(errPath.c_str(), O_RDONLY);
        if (other == STDOUT_FILENO)
            return 98;
        std::fputs(std::string(bytes, 'r').c_str(), stdout);
        return platform::finishStandardOutput("prog", status);
    });
}

}  // namespace

TEST(StandardOutput, AWriteThatDidNotArriveIsAFailedRunThatSaysSo)
{
    const struct {
        const char* what;
        Output output;
        size_t bytes;
        int status, expected;
        const char* said;  // on standard error; null: nothing
    } cases[] = {
        {"a file", Output::FILE, 100000, 0, 0, nullptr},
        {"nothing written to a full disk", Output::FULL_DISK, 0, 0, 0, nullptr},
        {"a short report to a full disk", Output::FULL_DISK, 10, 0, 1,
         "prog: cannot write standard output: No space left on device\n"},
        {"a long report to a full disk", Output::FULL_DISK, 100000, 0, 1, "prog: cannot write standard output: "},
        {"a closed descriptor", Output::CLOSED, 10, 0, 1, "prog: cannot write standard output: Bad file descriptor\n"},
        {"a reader that went away", Output::READER_GONE, 10, 0, 1, "prog: cannot write standard output: Broken pipe\n"},
        {"a usage error stays one", Output::FULL_DISK, 10, 2, 2, "prog: cannot write standard output: "},
        {"a stop stays one", Output::CLOSED, 10, 143, 143, "prog: cannot write standard output: "},
    };
    for (const auto& c : cases) {
        testsupport::ScratchDir dir;
        EXPECT_EQ(runCase(c.output, c.bytes, c.status, dir.file("err"), dir.file("out")), c.expected) << c.what;
        const std::string err = testsupport::readText(dir.file("err"));
        if (c.said) {
            EXPECT_EQ(err.compare(0, std::strlen(c.said), c.said), 0) << c.what << ": " << err;
            EXPECT_EQ(testsupport::occurrences(err, "\n"), 1) << c.what << ": " << err;
        } else {
            EXPECT_EQ(err, "") << c.what;
        }
        if (c.output == Output::FILE) {
            EXPECT_EQ(testsupport::readText(dir.file("out")).size(), c.bytes);
        }
    }
}
