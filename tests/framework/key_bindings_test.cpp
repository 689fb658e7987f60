// KeyBindings: defaults, the start-up read of the ten bindings and SoundVolume, and the
// exit write of exactly the ten stored bindings.
#include "framework/key_bindings.h"
#include "framework/settings_store.h"
#include "tests/support/test_support.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

using testsupport::EnvGuard;
using testsupport::ScratchDir;

namespace {

class KeyBindingsTest : public ::testing::Test {
protected:
    ScratchDir dir;
    EnvGuard config{"XDG_CONFIG_HOME", dir.path().c_str()};
    std::string file() const { return dir.path() + "/Quorl/settings.toml"; }
    void writeSettings(const std::string& text)
    {
        mkdir((dir.path() + "/Quorl").c_str(), 0700);
        ASSERT_TRUE(testsupport::writeFile(file(), text));
    }
};

const struct {
    const char* name;
    int32_t code;
} STORED_DEFAULTS[] = {
    {"LeftKey", 37},      {"RightKey", 39}, {"UpKey", 17},          {"DownKey", 16},    {"ForwardsKey", 38},
    {"BackwardsKey", 40}, {"ResetKey", 13}, {"ScreenshotKey", 120}, {"ShowFpsKey", 32}, {"ConsoleKey", 9},
};

}  // namespace

TEST_F(KeyBindingsTest, FirstRunHasDefaultsAndExitStoresExactlyTheTenBindings)
{
    KeyBindings bindings;
    int32_t volume = 100;
    readStartSettings(&bindings, &volume);
    EXPECT_EQ(volume, 100);
    EXPECT_EQ(bindings.toggleFlight, 70);

    ASSERT_TRUE(writeKeyBindings(bindings));
    SettingsStore store;
    ASSERT_TRUE(store.load());
    const std::vector<SettingsEntry> entries = store.entries();
    EXPECT_EQ(entries.size(), 10u);  // no SoundVolume, no ToggleFlight
    for (const auto& expected : STORED_DEFAULTS) {
        int32_t code = -1;
        EXPECT_TRUE(store.readInt(expected.name, &code)) << expected.name;
        EXPECT_EQ(code, expected.code) << expected.name;
    }
}

TEST_F(KeyBindingsTest, StartReadsStoredBindingsAndVolumeAndNeverToggleFlight)
{
    writeSettings(
        "leftkey = 65\nConsoleKey = 192\nSoundVolume = 30\nToggleFlightKey = 71\n"
        "ScreenshotKey = \"F9\"\n");
    KeyBindings bindings;
    bindings.toggleFlight = 70;
    int32_t volume = 100;
    readStartSettings(&bindings, &volume);
    EXPECT_EQ(bindings.left, 65);
    EXPECT_EQ(bindings.console, 192);
    EXPECT_EQ(bindings.screenshot, 120);  // a string is not a key code: default kept
    EXPECT_EQ(bindings.right, 39);
    EXPECT_EQ(bindings.toggleFlight, 70);
    EXPECT_EQ(volume, 30);
}

TEST_F(KeyBindingsTest, ExitKeepsOtherValuesAndTheStoredSpelling)
{
    writeSettings("consolekey = 9\nWidth = 1280\nTitle = \"mine\"\n");
    KeyBindings bindings;
    bindings.console = 192;  // changed in the controls dialog
    ASSERT_TRUE(writeKeyBindings(bindings));

    SettingsStore store;
    ASSERT_TRUE(store.load());
    EXPECT_EQ(store.entries().size(), 12u);
    int32_t width = 0, console = 0;
    EXPECT_TRUE(store.readInt("Width", &width));
    EXPECT_EQ(width, 1280);
    EXPECT_TRUE(store.readInt("ConsoleKey", &console));
    EXPECT_EQ(console, 192);
    const std::vector<uint8_t> bytes = testsupport::readFile(file());
    const std::string text(bytes.begin(), bytes.end());
    EXPECT_NE(text.find("consolekey = 192"), std::string::npos) << text;

    KeyBindings next;
    int32_t volume = 100;
    readStartSettings(&next, &volume);
    EXPECT_EQ(next.console, 192);  // persists to the next run
}

TEST(KeyBindingsDefaults, SetDefaultsRestoresAllEleven)
{
    KeyBindings bindings;
    for (const KeyBindings::Binding& b : KeyBindings::TABLE)
        bindings.*b.code = 0;
    bindings.setDefaults();
    const KeyBindings fresh;
    for (const KeyBindings::Binding& b : KeyBindings::TABLE)
        EXPECT_EQ(bindings.*b.code, fresh.*b.code);
    EXPECT_EQ(bindings.toggleFlight, 70);
    EXPECT_EQ(bindings.screenshot, 120);
}
