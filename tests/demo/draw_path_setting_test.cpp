// The draw path of a run: --draw wins for the run and stores nothing; otherwise the stored
// DrawPath, as a name or as 0 / 1; anything else keeps the default, batched.
#include <gtest/gtest.h>

#include "demo/draw_path_setting.h"
#include "framework/settings_store.h"
#include "tests/support/test_support.h"

using testsupport::EnvGuard;
using testsupport::ScratchDir;

TEST(DrawPathSetting, TheOptionOverridesTheStoredValueWhichOtherwiseDecides)
{
    ScratchDir config;
    // chooseDrawPath is handed no store, so the test reaches it through the config folder; this
    // must be set before any store loads or saves.
    EnvGuard xdg{"XDG_CONFIG_HOME", config.path().c_str()};
    struct Case {
        const char* what;
        const char* storedText;  // null: an integer, or nothing when storedNumber is −1
        int storedNumber;
        DrawPath expected;
    } cases[] = {
        {"nothing stored", nullptr, -1, DrawPath::Batched},
        {"\"immediate\"", "immediate", 0, DrawPath::Immediate},
        {"\"Batched\"", "Batched", 0, DrawPath::Batched},
        {"1", nullptr, 1, DrawPath::Immediate},
        {"0", nullptr, 0, DrawPath::Batched},
        {"an unknown name", "vertex arrays", 0, DrawPath::Batched},
        {"an unknown number", nullptr, 7, DrawPath::Batched},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        SettingsStore store;
        store.load();
        // All rows share one folder, so a value saved by an earlier row would otherwise leak into
        // a row that writes nothing.
        store.removeValue("DrawPath");
        if (c.storedText)
            store.writeString("DrawPath", c.storedText);
        else if (c.storedNumber >= 0)
            store.writeInt("DrawPath", c.storedNumber);
        // The value has to be on disk before the choice below, which cannot see this local store.
        ASSERT_TRUE(store.save());

        RunOptions options;
        EXPECT_EQ(chooseDrawPath(options), c.expected);
        // Trying both paths means one of them always differs from the stored outcome, so the
        // option cannot win by coincidence.
        for (DrawPath given : {DrawPath::Immediate, DrawPath::Batched}) {
            options.hasDrawPath = true;
            options.drawPath = given;
            EXPECT_EQ(chooseDrawPath(options), given);
        }
    }
    // The option stored nothing.
    SettingsStore store;
    store.load();
    int32_t stored = -1;
    EXPECT_TRUE(store.readInt("DrawPath", &stored));
    // The last row saved 7; an override written back would have replaced it with another value.
    EXPECT_EQ(stored, 7);
}

TEST(DrawPathSetting, NamesReadBackAsTheirPaths)
{
    for (DrawPath path : {DrawPath::Immediate, DrawPath::Batched}) {
        // Starts as the opposite path, so a call that returns true without writing the result
        // still fails.
        DrawPath read = path == DrawPath::Batched ? DrawPath::Immediate : DrawPath::Batched;
        EXPECT_TRUE(drawPathFromName(drawPathName(path), &read));
        EXPECT_EQ(read, path);
    }
    // Starts as the non-default path, so a failed lookup that wrote Batched would show.
    DrawPath unchanged = DrawPath::Immediate;
    EXPECT_FALSE(drawPathFromName("", &unchanged));
    EXPECT_FALSE(drawPathFromName(nullptr, &unchanged));
    EXPECT_EQ(unchanged, DrawPath::Immediate);
}
