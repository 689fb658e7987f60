// Atomic saves: a child process saves the settings in a loop and is killed at random
// moments; every time, the file left behind must parse and hold one whole save.
#include "framework/settings_store.h"
#include "framework/text_string.h"
#include "tests/support/test_support.h"

#include <algorithm>
#include <chrono>
#include <gtest/gtest.h>
#include <poll.h>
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

bool saveSettings(int32_t counter)
{
    SettingsStore store;
    store.load();
    store.writeInt("Counter", counter);
    store.writeString("Check", checkText(counter).c_str());
    store.writeInt("Kept", 42);
    return store.save();
}

// The writer tells the parent through the pipe each time a save is complete.
[[noreturn]] void saveForever(int32_t start, int doneFd)
{
    for (int32_t counter = start;; ++counter) {
        saveSettings(counter);
        const char done = 1;
        if (write(doneFd, &done, 1) != 1)
            _exit(1);
    }
}

}  // namespace

TEST(SettingsAtomicSave, KilledWriterLeavesAWholeFile)
{
    testsupport::ScratchDir dir;
    testsupport::EnvGuard config("XDG_CONFIG_HOME", dir.path().c_str());
    // One save here gives its duration on this machine, so the kills can be spread over
    // whole saves however fast or slow the machine (or a sanitizer build) is.
    const auto begin = std::chrono::steady_clock::now();
    ASSERT_TRUE(saveSettings(0));
    const long saveMicros = std::max<long>(
        100, std::chrono::duration_cast<std::chrono::microseconds>(std::chrono::steady_clock::now() - begin).count());

    std::mt19937 random(12345);
    std::uniform_int_distribution<long> pause(0, 3 * saveMicros);
    int32_t last = 0;
    for (int round = 0; round < 25; ++round) {
        int done[2];
        ASSERT_EQ(pipe(done), 0);
        const pid_t child = fork();
        ASSERT_GE(child, 0);
        if (child == 0) {
            close(done[0]);
            saveForever(last + 1, done[1]);
        }
        close(done[1]);
        // Wait for one complete save, then kill somewhere within the next few.
        char byte;
        pollfd waitFor{done[0], POLLIN, 0};
        ASSERT_EQ(poll(&waitFor, 1, 10000), 1) << "the writer made no save in 10 s";
        ASSERT_EQ(read(done[0], &byte, 1), 1);
        usleep(static_cast<useconds_t>(pause(random)));
        kill(child, SIGKILL);
        int status = 0;
        ASSERT_EQ(waitpid(child, &status, 0), child);
        close(done[0]);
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
        ASSERT_GT(counter, last) << "round " << round;  // at least the save it reported
        last = counter;
    }
}
