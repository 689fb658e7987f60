// The whole program killed at random moments while it writes its settings: it saves them at
// start (the key bindings), for every console "set" and at exit (the window), and whatever
// the moment of the kill, the file left behind reads, keeps what it held, and holds whole
// saves only. A preloaded library makes every save spend tens of milliseconds part-written
// (slow_settings_writes.cpp), so that the kills land inside saves.
#include <gtest/gtest.h>

#include <chrono>
#include <cstdio>
#include <random>
#include <string>
#include <thread>
#include <vector>

#include <signal.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include "framework/settings_store.h"
#include "framework/text_string.h"
#include "tests/support/process_run.h"
#include "tests/support/requirements.h"
#include "tests/support/test_support.h"

namespace {

const int SET_COMMANDS = 20;

// A value large enough that every save takes many write calls, so kills land inside them.
std::string bigText() { return std::string(200 * 1024, 'q') + "end"; }

std::string execCommands()
{
    std::string commands;
    for (int i = 0; i < SET_COMMANDS; ++i)
        commands += "set n" + std::to_string(i) + " " + std::to_string(i + 1000) + "; ";
    return commands;
}

const std::vector<std::string> PROGRAM_ARGS = {"--windowed", "--size", "160x120", "--no-sound",
                                               "--frames",   "2",      "--exec",  execCommands()};

// The program's settings in configHome, its writes into them slowed by the preloaded library.
std::vector<std::string> programEnvironment(const std::string& configHome)
{
    return {"XDG_CONFIG_HOME=" + configHome, std::string("LD_PRELOAD=") + SLOW_SETTINGS_WRITES,
            // In the sanitizer build the runtime must otherwise come first among the libraries.
            testsupport::withOption("ASAN_OPTIONS", "verify_asan_link_order=0")};
}

void writeFirstSettings(const std::string& path)
{
    SettingsStore store(path);
    store.writeInt("Kept", 42);
    store.writeString("Big", bigText().c_str());
    ASSERT_TRUE(store.save());
}

// Checks the file left behind: it reads, keeps the values it held before the run, and the
// console's values are those of the first k "set" commands for some k (whole saves, in order).
// Gives k.
int expectWholeFile(const std::string& path, const std::string& when)
{
    SettingsStore store(path);
    EXPECT_TRUE(store.load()) << when;
    int32_t kept = 0;
    TextString big;
    EXPECT_TRUE(store.readInt("Kept", &kept) && kept == 42) << when;
    EXPECT_TRUE(store.readString("Big", &big) && big.c_str() == bigText()) << when;
    int present = 0;
    while (present < SET_COMMANDS) {
        int32_t value = 0;
        if (!store.readInt(("n" + std::to_string(present)).c_str(), &value))
            break;
        EXPECT_EQ(value, present + 1000) << when;
        ++present;
    }
    for (int i = present; i < SET_COMMANDS; ++i) {
        int32_t value = 0;
        EXPECT_FALSE(store.readInt(("n" + std::to_string(i)).c_str(), &value))
            << when << ": n" << i << " without n" << present;
    }
    struct stat aside;
    EXPECT_NE(stat((path + ".bad").c_str(), &aside), 0) << when << ": the file was taken for damaged";
    return present;
}

double secondsSince(std::chrono::steady_clock::time_point start)
{
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
}

}  // namespace

TEST(SettingsKill, AProgramKilledWhileItWritesSettingsLeavesAReadableWholeFile)
{
    REQUIRE_DISPLAY();
    testsupport::ScratchDir config;
    const std::string path = config.file("Quorl/settings.toml");
    ASSERT_EQ(mkdir(config.file("Quorl").c_str(), 0700), 0);

    // One whole run gives the time over which the kills are spread, on this machine and build.
    writeFirstSettings(path);
    const auto begin = std::chrono::steady_clock::now();
    const testsupport::RunResult whole = testsupport::runProgram(FOGDEMO_PROGRAM, PROGRAM_ARGS,
                                                                 programEnvironment(config.path()));
    const double runSeconds = secondsSince(begin);
    ASSERT_EQ(whole.status, 0) << whole.err;
    EXPECT_EQ(expectWholeFile(path, "after a whole run"), SET_COMMANDS);

    std::mt19937 random(2026);
    std::uniform_real_distribution<double> moment(0.0, runSeconds);
    for (int round = 0; round < 12; ++round) {
        writeFirstSettings(path);
        const double killAt = moment(random);
        const auto start = std::chrono::steady_clock::now();
        const pid_t pid = testsupport::startProgram(FOGDEMO_PROGRAM, PROGRAM_ARGS, programEnvironment(config.path()));
        ASSERT_GT(pid, 0);
        std::this_thread::sleep_for(std::chrono::duration<double>(killAt));
        kill(pid, SIGKILL);
        int status = 0;
        ASSERT_EQ(waitpid(pid, &status, 0), pid);
        char when[96];
        std::snprintf(when, sizeof when, "round %d, killed after %.3f s of %.3f", round, secondsSince(start),
                      runSeconds);
        expectWholeFile(path, when);
        if (HasFatalFailure() || HasNonfatalFailure())
            break;
    }
}
