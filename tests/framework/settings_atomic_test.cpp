// Atomic saves: a child process saves the settings in a loop and is killed at random
// moments; every time, the file left behind must parse and hold one whole save.
#include "framework/settings_store.h"
#include "framework/text_string.h"
#include "tests/support/test_support.h"

#include <gtest/gtest.h>
#include <random>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

namespace {

// Large enough that a save takes many write calls, so kills land inside them.
std::string checkText(int32_t counter)
{
    return std::string(256 * 1024, static_cast<char>('a' + counter % 26)) + std::to_string(counter);
}

[[noreturn]] void saveForever(int32_t start)
{
    for (int32_t counter = start;; ++counter) {
        SettingsStore store;
        store.load();
        store.writeInt("Counter", counter);
        store.writeString("Check", checkText(counter).c_str());
        store.save();
    }
}

} // namespace

TEST(SettingsAtomicSave, KilledWriterLeavesAWholeFile)
{
    testsupport::ScratchDir dir;
    testsupport::EnvGuard config("XDG_CONFIG_HOME", dir.path().c_str());
    {
        SettingsStore first;
        first.load();
        first.writeInt("Counter", 0);
        first.writeString("Check", checkText(0).c_str());
        first.writeInt("Kept", 42);
        ASSERT_TRUE(first.save());
    }

    std::mt19937 random(12345);
    std::uniform_int_distribution<int> pause(0, 20000);   // microseconds
    int32_t last = 0;
    int advanced = 0;
    for (int round = 0; round < 25; ++round) {
        const pid_t child = fork();
        ASSERT_GE(child, 0);
        if (child == 0)
            saveForever(last + 1);
        usleep(static_cast<useconds_t>(2000 + pause(random)));
        kill(child, SIGKILL);
        int status = 0;
        ASSERT_EQ(waitpid(child, &status, 0), child);
        ASSERT_TRUE(WIFSIGNALED(status));

        SettingsStore store;
        ASSERT_TRUE(store.load()) << "round " << round;
        int32_t counter = -1;
        int32_t kept = 0;
        TextString check;
        ASSERT_TRUE(store.readInt("Counter", &counter)) << "round " << round;
        ASSERT_TRUE(store.readString("Check", &check)) << "round " << round;
        ASSERT_TRUE(store.readInt("Kept", &kept)) << "round " << round;
        EXPECT_EQ(check.c_str(), checkText(counter)) << "round " << round;
        EXPECT_EQ(kept, 42);
        ASSERT_GE(counter, last);
        if (counter > last)
            ++advanced;
        last = counter;
    }
    // The writer must really have been saving while it was killed.
    EXPECT_GT(advanced, 0);
}
