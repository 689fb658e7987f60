// Where the program finds its folders: environment variables that name folders count only
// when absolute (a relative one is ignored, said once), and a working directory that was
// deleted has no name rather than a wrong one.
#include <gtest/gtest.h>

#include <string>
#include <sys/stat.h>
#include <unistd.h>

#include "platform/system.h"
#include "tests/support/test_support.h"

TEST(SystemFolders, OnlyAbsoluteFolderVariablesCountAndARelativeOneIsSaidOnce)
{
    const struct {
        const char* value;
        const char* expected;
        bool said;
    } cases[] = {
        {"/home/user", "/home/user", false},
        {nullptr, "", false},
        {"", "", false},
        {"relhome", "", true},
        {"./home", "", true},
        {"~/x", "", true},
    };
    for (const auto& c : cases) {
        // A variable of its own per case: the message comes once per variable and process.
        const std::string name = std::string("FOGDEMO_TEST_FOLDER_") + std::to_string(&c - cases);
        testsupport::EnvGuard guard(name.c_str(), c.value);
        testing::internal::CaptureStderr();
        EXPECT_EQ(platform::absoluteFolderVariable(name.c_str()), c.expected) << (c.value ? c.value : "(unset)");
        EXPECT_EQ(platform::absoluteFolderVariable(name.c_str()), c.expected);
        const std::string err = testing::internal::GetCapturedStderr();
        EXPECT_EQ(testsupport::occurrences(err, "\n"), c.said ? 1 : 0) << err;
        if (c.said) {
            EXPECT_NE(err.find(name + "=" + c.value + " is not an absolute path; it is ignored"), std::string::npos)
                << err;
        }
    }
}

TEST(SystemFolders, ADeletedWorkingDirectoryHasNoName)
{
    testsupport::ScratchDir dir;
    const std::string gone = dir.file("gone");
    ASSERT_EQ(mkdir(gone.c_str(), 0700), 0);
    const int status = testsupport::runInChildProcess([&] {
        if (chdir(gone.c_str()) != 0 || platform::workingDirectory() != gone)
            return 1;
        if (rmdir(gone.c_str()) != 0)
            return 2;
        return platform::workingDirectory().empty() ? 0 : 3;
    });
    EXPECT_EQ(status, 0);
    EXPECT_FALSE(platform::programFolder().empty());
}
