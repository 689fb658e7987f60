// openRegularFile: a regular file opens (blocking again for reading); a missing name, a
// folder, a device and a pipe without a writer are refused at once with their reason.
#include "framework/regular_file.h"
#include "tests/support/test_support.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

TEST(RegularFile, OnlyRegularFilesOpenAndNothingWaits)
{
    testsupport::ScratchDir dir;
    ASSERT_TRUE(testsupport::writeFile(dir.file("level.t3d"), std::string("Begin Map\n")));
    ASSERT_EQ(mkfifo(dir.file("pipe.t3d").c_str(), 0600), 0);
    // A pipe that would block the reader for ever is refused; the alarm ends the test
    // instead should an open wait after all.
    alarm(20);
    const struct {
        std::string path;
        OpenResult expected;
    } cases[] = {
        {dir.file("level.t3d"), OpenResult::OK},
        {dir.file("missing.t3d"), OpenResult::MISSING},
        {dir.file("level.t3d/inside"), OpenResult::MISSING},
        {dir.path(), OpenResult::NOT_REGULAR},
        {"/dev/null", OpenResult::NOT_REGULAR},
        {dir.file("pipe.t3d"), OpenResult::NOT_REGULAR},
    };
    for (const auto& c : cases) {
        OpenResult result = OpenResult::FAILED;
        long long size = -1;
        FILE* stream = openRegularStream(c.path.c_str(), &result, &size);
        EXPECT_EQ(result, c.expected) << c.path;
        EXPECT_EQ(stream != nullptr, c.expected == OpenResult::OK) << c.path;
        if (!stream)
            continue;
        EXPECT_EQ(size, 10);
        EXPECT_EQ(fcntl(fileno(stream), F_GETFL) & O_NONBLOCK, 0);
        char text[16] = {};
        EXPECT_EQ(std::fread(text, 1, sizeof text, stream), 10u);
        std::fclose(stream);
    }
    alarm(0);
}
