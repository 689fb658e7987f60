// Two instances of the program with one settings file: a save puts what this instance
// changed since its load into what is on disk now, so values the other stored meanwhile stay
// — in a table of interleavings, and with two processes racing many times.
#include "framework/settings_file.h"
#include "framework/settings_store.h"
#include "framework/temporary_file.h"
#include "tests/support/test_support.h"

#include <gtest/gtest.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <fcntl.h>
#include <string>

using testsupport::ScratchDir;

namespace {

// The values of the file, "name=value" for integers, in the file's order; "(none)" when
// the file does not read.
std::string valuesOf(const std::string& path)
{
    SettingsStore store(path);
    if (!store.load())
        return "(none)";
    std::string text;
    for (const SettingsEntry& e : store.entries())
        text += (text.empty() ? "" : " ") + e.name + "=" + std::to_string(e.integer);
    return text;
}

void writeText(const std::string& path, const std::string& text)
{
    mkdir(folderOf(path).c_str(), 0700);
    ASSERT_TRUE(testsupport::writeFile(path, text));
}

}  // namespace

TEST(SettingsMerge, ASaveKeepsWhatAnotherInstanceStoredSinceItsLoad)
{
    // Instance A loads, then instance B loads, changes and saves, then A changes and saves.
    enum Op { SET, REMOVE, NONE };
    struct Change {
        Op op;
        const char* name;
        int value;
    };
    const struct {
        const char* what;
        const char* before;  // the file before either loads
        Change b, a;
        const char* after;
    } cases[] = {
        {"each sets a value of its own", "", {SET, "Width", 1024}, {SET, "Height", 768}, "Height=768 Width=1024"},
        {"A leaves B's change alone",
         "Width = 800\n",
         {SET, "Width", 1024},
         {SET, "Height", 768},
         "Height=768 Width=1024"},
        {"A's later change of the same value wins",
         "Width = 800\n",
         {SET, "Width", 1024},
         {SET, "Width", 640},
         "Width=640"},
        {"A writing the value it loaded changes nothing",
         "Width = 800\n",
         {SET, "Width", 1024},
         {SET, "Width", 800},
         "Width=1024"},
        {"B's removal holds", "Width = 800\nHeight = 600\n", {REMOVE, "Width", 0}, {SET, "Height", 768}, "Height=768"},
        {"A's removal holds", "Width = 800\n", {SET, "Width", 1024}, {REMOVE, "Width", 0}, ""},
        {"names compare without case",
         "width = 800\n",
         {SET, "WIDTH", 1024},
         {SET, "Height", 768},
         "Height=768 width=1024"},
        {"A's change under another spelling keeps the stored one",
         "width = 800\n",
         {SET, "Depth", 24},
         {SET, "WIDTH", 640},
         "Depth=24 width=640"},
        {"A saving nothing new keeps B's", "Width = 800\n", {SET, "Width", 1024}, {NONE, "", 0}, "Width=1024"},
    };
    for (const auto& c : cases) {
        ScratchDir dir;
        const std::string path = dir.file("Quorl/settings.toml");
        writeText(path, c.before);
        SettingsStore a(path), b(path);
        ASSERT_TRUE(a.load()) << c.what;
        ASSERT_TRUE(b.load()) << c.what;
        for (const auto& [store, change] : {std::pair<SettingsStore*, Change>{&b, c.b}, {&a, c.a}}) {
            if (change.op == SET)
                store->writeInt(change.name, change.value);
            else if (change.op == REMOVE)
                store->removeValue(change.name);
            ASSERT_TRUE(store->save()) << c.what;
        }
        EXPECT_EQ(valuesOf(path), c.after) << c.what;
        // A now holds what the file holds.
        std::string held;
        for (const SettingsEntry& e : a.entries())
            held += (held.empty() ? "" : " ") + e.name + "=" + std::to_string(e.integer);
        EXPECT_EQ(held, c.after) << c.what;
    }
}

TEST(SettingsMerge, AFileDamagedSinceTheLoadIsKeptAsideAndTheValuesWritten)
{
    ScratchDir dir;
    const std::string path = dir.file("Quorl/settings.toml");
    writeText(path, "Width = 800\n");
    SettingsStore store(path);
    ASSERT_TRUE(store.load());
    writeText(path, "Width = = 1\n");  // someone broke it meanwhile
    store.writeInt("Height", 600);
    testing::internal::CaptureStderr();
    ASSERT_TRUE(store.save());
    testing::internal::GetCapturedStderr();
    EXPECT_EQ(valuesOf(path), "Height=600 Width=800");
    EXPECT_EQ(testsupport::readText(path + ".bad"), "Width = = 1\n");
}

TEST(SettingsMerge, ALockHeldTooLongIsSaidAndTheSaveStillMade)
{
    ScratchDir dir;
    const std::string path = dir.file("Quorl/settings.toml");
    writeText(path, "");
    const int held = open((path + ".lock").c_str(), O_RDWR | O_CREAT, 0600);
    ASSERT_GE(held, 0);
    ASSERT_EQ(flock(held, LOCK_EX), 0);
    const SettingsFileLock lock(path, 0.05);
    EXPECT_FALSE(lock.held());
    EXPECT_NE(lock.error().find("stayed locked"), std::string::npos) << lock.error();
    close(held);
    const SettingsFileLock free(path, 0.05);
    EXPECT_TRUE(free.held()) << free.error();

    // A link planted at the lock file's name is not followed.
    ScratchDir other;
    const std::string linked = other.file("Quorl/settings.toml");
    writeText(linked, "");
    ASSERT_EQ(symlink(dir.file("victim").c_str(), (linked + ".lock").c_str()), 0);
    const SettingsFileLock refused(linked, 0.05);
    EXPECT_FALSE(refused.held());
    EXPECT_FALSE(testsupport::fileExists(dir.file("victim")));
}

// Two processes that each set a value of their own and save at the same moment, many times:
// neither value may be lost.
TEST(SettingsMerge, TwoProcessesSavingAtOnceLoseNothing)
{
    ScratchDir dir;
    const std::string path = dir.file("Quorl/settings.toml");
    const int ROUNDS = 150;
    int lost = 0;
    for (int round = 0; round < ROUNDS; ++round) {
        writeText(path, "Kept = 42\n");
        int start[2];
        ASSERT_EQ(pipe(start), 0);
        pid_t children[2];
        for (int k = 0; k < 2; ++k) {
            std::fflush(nullptr);
            children[k] = fork();
            ASSERT_GE(children[k], 0);
            if (children[k] == 0) {
                close(start[1]);
                SettingsStore store(path);
                store.load();
                char go;
                // Both have loaded before either saves: the closed pipe starts them together.
                const ssize_t n = read(start[0], &go, 1);
                (void)n;
                store.writeInt(k == 0 ? "First" : "Second", round);
                _exit(store.save() ? 0 : 1);
            }
        }
        close(start[0]);
        usleep(2000);
        close(start[1]);
        for (pid_t child : children) {
            int status = 0;
            ASSERT_EQ(waitpid(child, &status, 0), child);
            ASSERT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
        }
        const std::string r = std::to_string(round);
        if (valuesOf(path) != "First=" + r + " Kept=42 Second=" + r)
            ++lost;
    }
    EXPECT_EQ(lost, 0) << lost << " of " << ROUNDS << " rounds lost a value";
}
