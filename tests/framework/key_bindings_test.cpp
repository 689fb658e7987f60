// KeyBindings: defaults, the start-up read of the ten bindings (as codes or key names) and
// SoundVolume, the write of exactly the ten stored bindings as codes, and what someone else
// stored meanwhile surviving that write.
#include "framework/key_bindings.h"
#include "framework/key_table.h"
#include "framework/settings_baseline.h"
#include "framework/settings_store.h"
#include "tests/support/test_support.h"

#include <gtest/gtest.h>

namespace {

class KeyBindingsTest : public ::testing::Test {
protected:
    testsupport::ScratchSettings settings;
    std::string file() const { return settings.file(); }
    // The bindings as the program reads them at start, remembered in stored.
    static KeyBindings startBindings(SettingsBaseline* stored)
    {
        KeyBindings bindings;
        int32_t volume = 100;
        readStartSettings(&bindings, &volume, stored);
        return bindings;
    }
    // The integer stored under name, −1 when there is none.
    int32_t storedCode(const char* name) const
    {
        SettingsStore store;
        store.load();
        int32_t code = -1;
        store.readInt(name, &code);
        return code;
    }
    void writeSettings(const std::string& text) { ASSERT_TRUE(settings.write(text)); }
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
        "ScreenshotKey = \"F10\"\n");
    KeyBindings bindings;
    bindings.toggleFlight = 70;
    int32_t volume = 100;
    readStartSettings(&bindings, &volume);
    EXPECT_EQ(bindings.left, 65);
    EXPECT_EQ(bindings.console, 192);
    EXPECT_EQ(bindings.screenshot, 121);  // by its name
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

TEST(KeyNames, NameTheTableKeysWithoutRegardToCase)
{
    const struct {
        const char* name;
        int32_t code;
    } cases[] = {
        {"W", 87},  {"w", 87},   {"Up", 38}, {"F9", 120}, {"numpad 0", 96}, {"Caps Lock", 20}, {"+", 107},
        {"Tab", 9}, {"F13", -1}, {"", -1},   {"Up ", -1}, {"Escape", -1},   {"Nonsense", -1},
    };
    for (const auto& c : cases)
        EXPECT_EQ(keyCodeForName(c.name), c.code) << c.name;
    EXPECT_EQ(keyCodeForName(nullptr), -1);
}

TEST_F(KeyBindingsTest, NamesInTheFileAreReadAsTheirKeysAndWrittenBackAsCodes)
{
    writeSettings("ForwardsKey = \"W\"\nBackwardsKey = \"s\"\nUpKey = \"Numpad 8\"\nConsoleKey = \"Nonsense\"\n");
    SettingsBaseline stored;
    KeyBindings bindings = startBindings(&stored);
    EXPECT_EQ(bindings.forwards, 87);
    EXPECT_EQ(bindings.backwards, 83);
    EXPECT_EQ(bindings.up, 104);
    EXPECT_EQ(bindings.console, 9);  // no key by that name: the default stays

    ASSERT_TRUE(writeKeyBindings(bindings, &stored));
    const std::string text = testsupport::readText(file());
    EXPECT_NE(text.find("ForwardsKey = 87"), std::string::npos) << text;
    EXPECT_NE(text.find("UpKey = 104"), std::string::npos) << text;
    EXPECT_NE(text.find("ConsoleKey = 9"), std::string::npos) << text;
}

TEST_F(KeyBindingsTest, WhatSomeoneElseStoredSinceTheStartIsKept)
{
    writeSettings("LeftKey = 65\nRightKey = 68\n");
    SettingsBaseline stored;
    KeyBindings bindings = startBindings(&stored);
    {
        // The console, meanwhile: set ConsoleKey 192, rm RightKey.
        SettingsStore console;
        console.load();
        console.writeInt("ConsoleKey", 192);
        console.removeValue("RightKey");
        ASSERT_TRUE(console.save());
    }
    bindings.left = 74;  // changed in the controls dialog
    ASSERT_TRUE(writeKeyBindings(bindings, &stored));
    EXPECT_EQ(storedCode("LeftKey"), 74);
    EXPECT_EQ(storedCode("RightKey"), -1);  // removed stays removed
    EXPECT_EQ(storedCode("ConsoleKey"), 192);
    EXPECT_EQ(storedCode("ForwardsKey"), 38);  // untouched by anyone: written

    // A later write with the same copies (the exit after the dialog) still leaves the other
    // values; a copy changed since (the dialog again) is the newest change and is written.
    bindings.console = 121;
    ASSERT_TRUE(writeKeyBindings(bindings, &stored));
    EXPECT_EQ(storedCode("RightKey"), -1);
    EXPECT_EQ(storedCode("ConsoleKey"), 121);
    bindings.left = 75;
    ASSERT_TRUE(writeKeyBindings(bindings, &stored));
    EXPECT_EQ(storedCode("LeftKey"), 75);
    EXPECT_EQ(storedCode("RightKey"), -1);
}
