// The console's input history: the walk with Up and Down (the line being edited comes back
// below the newest), what is kept (no empty lines, no repeat of the newest, the last 100),
// the file across runs written whole, damaged or huge files read without harm, where the
// file lives, and the console keeping every line it runs.
#include <gtest/gtest.h>

#include <cstdio>
#include <string>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

#include "console/command_host.h"
#include "console/command_table.h"
#include "console/console_history.h"
#include "console/console_window.h"
#include "framework/settings_file.h"
#include "framework/text_string.h"
#include "tests/support/test_support.h"

using testsupport::EnvGuard;
using testsupport::ScratchDir;

namespace {

class HistoryTest : public ::testing::Test {
protected:
    ScratchDir dir;
    std::string path = dir.file("Quorl/console_history");

    std::vector<std::string> loaded()
    {
        ConsoleHistory h(path);
        h.load();
        return h.lines();
    }
    void writeHistoryFile(const std::string& text)
    {
        mkdir(dir.file("Quorl").c_str(), 0700);
        ASSERT_TRUE(testsupport::writeFile(path, text));
    }
};

std::string orNull(const char* s) { return s ? s : "(null)"; }

}  // namespace

TEST(ConsoleHistoryWalk, UpGoesBackDownComesForwardToTheLineBeingEdited)
{
    ConsoleHistory h;
    for (const char* line : {"pos", "time", "seek 75"})
        h.add(line);
    EXPECT_EQ(orNull(h.recall(+1, "half")), "(null)");  // below the newest already
    EXPECT_EQ(orNull(h.recall(-1, "half")), "seek 75");
    EXPECT_EQ(orNull(h.recall(-1, "seek 75")), "time");
    EXPECT_EQ(orNull(h.recall(-1, "time")), "pos");
    EXPECT_EQ(orNull(h.recall(-1, "pos")), "(null)");  // the oldest: Up stays
    EXPECT_EQ(orNull(h.recall(+1, "pos")), "time");
    EXPECT_EQ(orNull(h.recall(+1, "time")), "seek 75");
    EXPECT_EQ(orNull(h.recall(+1, "seek 75")), "half");  // what was typed before the walk
    EXPECT_EQ(orNull(h.recall(+1, "half")), "(null)");

    h.recall(-1, "");
    h.add("stats");  // entering a line starts the walk again below the newest
    EXPECT_EQ(orNull(h.recall(-1, "")), "stats");

    ConsoleHistory empty;
    EXPECT_EQ(empty.recall(-1, "x"), nullptr);
    EXPECT_EQ(empty.recall(+1, "x"), nullptr);
}

TEST(ConsoleHistoryWalk, KeepsTheLastHundredWithoutEmptyLinesOrRepeatsOfTheNewest)
{
    ConsoleHistory h;
    h.add("");
    h.add("pos");
    h.add("pos");
    h.add("time");
    h.add("pos");
    EXPECT_EQ(h.lines(), (std::vector<std::string>{"pos", "time", "pos"}));
    for (int i = 0; i < 150; ++i)
        h.add(("seek " + std::to_string(i)).c_str());
    ASSERT_EQ(h.lines().size(), 100u);
    EXPECT_EQ(h.lines().front(), "seek 50");
    EXPECT_EQ(h.lines().back(), "seek 149");
}

TEST_F(HistoryTest, LinesSurviveTheRunInAFileOfOneLineEach)
{
    {
        ConsoleHistory h(path);
        h.load();  // no file yet: nothing, and no complaint
        EXPECT_TRUE(h.lines().empty());
        h.add("set speed 12");
        h.add("seek 75");
    }
    EXPECT_EQ(testsupport::readText(path), "set speed 12\nseek 75\n");
    EXPECT_EQ(loaded(), (std::vector<std::string>{"set speed 12", "seek 75"}));
    // Written whole through a temporary file: nothing else is left in the folder.
    EXPECT_FALSE(testsupport::fileExists(path + ".tmp." + std::to_string(getpid()) + ".0"));
}

TEST_F(HistoryTest, DamagedOrHugeFilesGiveTheUsableLinesOrNone)
{
    const std::string tooLong(ConsoleHistory::MAX_LINE_BYTES + 1, 'x');
    const std::string longest(ConsoleHistory::MAX_LINE_BYTES, 'y');
    const struct {
        const char* what;
        std::string text;
        std::vector<std::string> lines;
    } cases[] = {
        {"CR LF line ends", "pos\r\ntime\r\n", {"pos", "time"}},
        {"no line end at the end", "pos\ntime", {"pos", "time"}},
        {"empty lines", "\n\npos\n\n", {"pos"}},
        {"binary junk", std::string("\x01\x02\x00\xff\n", 5) + "pos\n\x1b[2J\n", {"pos"}},
        {"a line longer than the input holds", tooLong + "\n" + longest + "\n", {longest}},
        {"tabs are typed text", "set a\t1\n", {"set a\t1"}},
    };
    for (const auto& c : cases) {
        writeHistoryFile(c.text);
        EXPECT_EQ(loaded(), c.lines) << c.what;
    }

    std::string many;
    for (int i = 0; i < 250; ++i)
        many += "seek " + std::to_string(i) + "\n";
    writeHistoryFile(many);
    const std::vector<std::string> kept = loaded();
    ASSERT_EQ(kept.size(), 100u);
    EXPECT_EQ(kept.front(), "seek 150");

    writeHistoryFile(std::string(ConsoleHistory::MAX_FILE_BYTES + 1, 'a'));
    EXPECT_TRUE(loaded().empty());

    // A folder where the file should be: no lines, and adding a line does not break.
    std::remove(path.c_str());
    mkdir(path.c_str(), 0700);
    ConsoleHistory h(path);
    h.load();
    EXPECT_TRUE(h.lines().empty());
    h.add("pos");
    EXPECT_EQ(orNull(h.recall(-1, "")), "pos");
}

TEST(ConsoleHistoryPath, StateHomeFirstThenTheHomeFolder)
{
    {
        EnvGuard state{"XDG_STATE_HOME", "/somewhere/state"};
        EnvGuard home{"HOME", "/home/u"};
        EXPECT_EQ(ConsoleHistory::defaultPath(), "/somewhere/state/Quorl/console_history");
    }
    {
        EnvGuard state{"XDG_STATE_HOME", "relative/state"};  // only an absolute one counts
        EnvGuard home{"HOME", "/home/u"};
        EXPECT_EQ(ConsoleHistory::defaultPath(), "/home/u/.local/state/Quorl/console_history");
    }
    {
        EnvGuard state{"XDG_STATE_HOME", nullptr};
        EnvGuard home{"HOME", nullptr};
        EXPECT_EQ(ConsoleHistory::defaultPath(), "");
    }
    {
        // A program of its own keeps its history beside its own settings.
        EnvGuard state{"XDG_STATE_HOME", "/somewhere/state"};
        ASSERT_TRUE(setSettingsFolderName("My Scene"));
        EXPECT_EQ(ConsoleHistory::defaultPath(), "/somewhere/state/My Scene/console_history");
        setSettingsFolderName("Quorl");
    }
}

namespace {

class SilentHost : public CommandHost {
public:
    const CommandTable& commands() const override { return none; }
    void requestClose() override {}
    CommandTable none;
};

}  // namespace

TEST_F(HistoryTest, TheConsoleKeepsEveryLineItRunsAndRecallsThem)
{
    SilentHost host;
    ConsoleHistory history(path);
    ConsoleWindow console(&host, &history);
    for (const char* line : {"help", "foo"}) {
        std::snprintf(console.inputLine(), ConsoleWindow::INPUT_CAPACITY, "%s", line);
        console.onConsoleKey(ConsoleWindow::INPUT_ID, 13);
    }
    EXPECT_EQ(orNull(console.recallLine(-1, "")), "foo");
    EXPECT_EQ(orNull(console.recallLine(-1, "foo")), "help");
    EXPECT_EQ(loaded(), (std::vector<std::string>{"help", "foo"}));

    ConsoleWindow withoutHistory(&host);
    EXPECT_EQ(withoutHistory.recallLine(-1, ""), nullptr);
}
