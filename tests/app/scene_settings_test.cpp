// This run's target frame rate from the command line, the stored TargetFps and the kind of
// run: the command line holds, a batch run draws at the whole size unless told, an
// interactive run takes the stored value or the default, and a stored value that is no rate
// turns the control off.
#include "app/scene_settings.h"

#include <gtest/gtest.h>

#include <string>

#include "app/command_line.h"
#include "framework/settings_store.h"
#include "tests/support/test_support.h"

TEST(SceneSettings, TheTargetFrameRateOfARun)
{
    const struct Case {
        const char* stored;  // null: none
        int commandLine;     // -1: not given
        bool batch;
        int expected;
    } cases[] = {
        {nullptr, -1, false, DEFAULT_TARGET_FPS},
        {nullptr, -1, true, 0},
        {"45", -1, false, 45},
        {"45", -1, true, 0},
        {"45", 20, false, 20},
        {nullptr, 60, true, 60},
        {"0", -1, false, 0},
        {"5", -1, false, 0},    // below the lowest rate
        {"-30", -1, false, 0},  // no rate at all
        {"241", -1, false, 0},
    };
    for (const Case& c : cases) {
        testsupport::ScratchSettings settings;
        if (c.stored) {
            SettingsStore store;
            store.load();
            store.writeInt("TargetFps", std::stoi(c.stored));
            ASSERT_TRUE(store.save());
        }
        RunOptions o;
        o.targetFps = c.commandLine;
        o.frames = c.batch ? 10 : -1;
        EXPECT_EQ(runTargetFps(o), c.expected)
            << (c.stored ? c.stored : "none") << ", --target-fps " << c.commandLine << (c.batch ? ", batch" : "");
    }
}

TEST(SceneSettings, TheMenusChoiceIsStored)
{
    testsupport::ScratchSettings settings;
    ASSERT_TRUE(writeTargetFps(60));
    EXPECT_EQ(readTargetFps(), 60);
}
