// The main window's settings: the centred default rectangle, a stored rectangle the screen
// cannot hold fitted to it, what a window reads for each request, what it stores on close
// (leaving what the console stored meanwhile), and the stores of the resolution, toggle and
// multisample commands.
#include "app/display_mode_list.h"
#include "app/window_settings.h"
#include "framework/settings_baseline.h"
#include "framework/settings_store.h"
#include "tests/support/test_support.h"

#include <gtest/gtest.h>

namespace {

// Gives a test its own scratch settings to work on. A test puts text in place with writeSettings,
// calls the function under test and then checks with stored what reached the saved settings, so
// the checks cover the whole way through SettingsStore and not just the values returned.
class WindowSettingsTest : public ::testing::Test {
protected:
    testsupport::ScratchSettings settings;
    // A failed ASSERT_TRUE leaves only this helper; the test is marked failed but carries on with
    // its next line.
    void writeSettings(const std::string& text) { ASSERT_TRUE(settings.write(text)); }
    int32_t stored(const char* name)
    {
        // A new store is loaded on every call, so the value comes from what was saved and not from
        // a store that a test still holds in memory.
        SettingsStore store;
        store.load();
        // The value returned when the name is not stored as a number. It differs from every value
        // the tests expect to be written, so a removed setting can be told from a stored 0.
        int32_t value = -12345;
        store.readInt(name, &value);
        return value;
    }
};

}  // namespace

TEST(CentredWindowRect, CentresAndCutsToTheScreen)
{
    struct Case {
        int32_t w, h;
        WindowRect expected;
    };
    // The default window is 800 by 600, and half of the space left over goes before it: for 1920 x
    // 1080, left is (1920 - 800) / 2 = 560 and top is (1080 - 600) / 2 = 240. At 801 x 601 the
    // spare pixel halves to 0.
    const Case cases[] = {
        {1920, 1080, {560, 240, 1360, 840}}, {1024, 768, {112, 84, 912, 684}},
        {801, 601, {0, 0, 800, 600}},  // halves truncate
        {640, 480, {0, 0, 640, 480}},  // smaller screen: the whole screen
        {800, 600, {0, 0, 800, 600}},
    };
    for (const Case& c : cases) {
        const WindowRect r = centredWindowRect(c.w, c.h);
        EXPECT_EQ(r.left, c.expected.left) << c.w;
        EXPECT_EQ(r.top, c.expected.top) << c.w;
        EXPECT_EQ(r.right, c.expected.right) << c.w;
        EXPECT_EQ(r.bottom, c.expected.bottom) << c.w;
    }
}

TEST(FitWindowRect, ARectangleTheScreenCannotHoldIsMadeOneItCan)
{
    struct Case {
        const char* what;
        WindowRect stored;
        bool changed;
        WindowRect fitted;
    };
    // The lowest value is written as a subtraction because 2147483648 does not fit an int. The
    // width from small to big is 4294967295, which overflows 32-bit arithmetic.
    const int32_t big = 2147483647, small = -2147483647 - 1;
    // Only the side that is too long is cut: 100000 by 600 becomes 1024 by 600. A rectangle 4800
    // high is cut to 768 and its top moves from 200 to 0, while left and right stay. An empty or
    // inverted one has no usable size and gets the centred default. One wholly off the screen
    // keeps its 320 by 240 and is centred, with left (1024 - 320) / 2 = 352.
    const Case cases[] = {
        {"fits", {100, 60, 420, 300}, false, {100, 60, 420, 300}},
        {"partly off the screen", {-100, 700, 700, 900}, false, {-100, 700, 700, 900}},
        {"100000 wide", {0, 0, 100000, 600}, true, {0, 0, 1024, 600}},
        {"too tall, moved onto the screen", {300, 200, 700, 5000}, true, {300, 0, 700, 768}},
        {"empty", {500, 500, 500, 600}, true, {112, 84, 912, 684}},
        {"inverted", {900, 700, 100, 50}, true, {112, 84, 912, 684}},
        {"wholly off the screen", {5000, 5000, 5320, 5240}, true, {352, 264, 672, 504}},
        {"the 32-bit extremes", {small, small, big, big}, true, {0, 0, 1024, 768}},
    };
    for (const Case& c : cases) {
        // The fit changes the rectangle in place, so it works on a copy; the result tells whether
        // anything was changed.
        WindowRect r = c.stored;
        EXPECT_EQ(fitWindowRect(&r, 1024, 768), c.changed) << c.what;
        EXPECT_EQ(r.left, c.fitted.left) << c.what;
        EXPECT_EQ(r.top, c.fitted.top) << c.what;
        EXPECT_EQ(r.right, c.fitted.right) << c.what;
        EXPECT_EQ(r.bottom, c.fitted.bottom) << c.what;
    }
}

TEST_F(WindowSettingsTest, AStoredWindowTooLargeForTheScreenOpensFittedAndTheCloseHealsTheFile)
{
    writeSettings("WindowedLeft = 0\nWindowedRight = 100000\nWindowedTop = 0\nWindowedBottom = 600\n");
    SettingsBaseline asRead;
    const WindowSettings s = readWindowSettings(WINDOW_REQUEST_WINDOWED, 1024, 768, &asRead);
    EXPECT_EQ(s.windowRect.right - s.windowRect.left, 1024);
    EXPECT_EQ(s.windowRect.bottom - s.windowRect.top, 600);
    // The window was not moved, yet 1024 must replace the stored 100000. The baseline therefore
    // has to stand for the value in the file and not the fitted one, or the close would see no
    // change and leave the file as it was.
    ASSERT_TRUE(writeWindowCloseSettings(false, &s.windowRect, s.mouseSpeed, &asRead));
    EXPECT_EQ(stored("WindowedRight"), 1024);
}

TEST_F(WindowSettingsTest, TheCloseLeavesWhatTheConsoleStoredWhileTheWindowLived)
{
    writeSettings("WindowedLeft = 100\nWindowedRight = 420\nWindowedTop = 60\nWindowedBottom = 300\n");
    SettingsBaseline asRead;
    const WindowSettings s = readWindowSettings(WINDOW_REQUEST_WINDOWED, 1024, 768, &asRead);
    {
        // A second store saves between the window's read and its close, as a console command does
        // while the window is open.
        SettingsStore console;  // set MouseSpeed 9; set WindowedLeft 7; rm WindowedTop
        console.load();
        console.writeInt("MouseSpeed", 9);
        console.writeInt("WindowedLeft", 7);
        console.removeValue("WindowedTop");
        ASSERT_TRUE(console.save());
    }
    // Only the bottom edge differs from what was read, so it is the only edge the close may write.
    // Writing the others back would undo the console's 7 and bring WindowedTop back.
    WindowRect moved = s.windowRect;  // the user made the window taller meanwhile
    moved.bottom = 350;
    ASSERT_TRUE(writeWindowCloseSettings(false, &moved, s.mouseSpeed, &asRead));
    EXPECT_EQ(stored("MouseSpeed"), 9);
    EXPECT_EQ(stored("WindowedLeft"), 7);
    EXPECT_EQ(stored("WindowedTop"), -12345);  // still removed
    EXPECT_EQ(stored("WindowedRight"), 420);
    EXPECT_EQ(stored("WindowedBottom"), 350);  // the window's own change
    // The text written at the start has no FullScreen, so this 0 comes from the close.
    EXPECT_EQ(stored("FullScreen"), 0);
}

TEST_F(WindowSettingsTest, FirstRunOpensWindowedWithDefaultsAndCloseStoresTheWindow)
{
    // Nothing has been written to the settings, so the values below are the defaults, with the
    // rectangle centred on 1920 x 1080.
    const WindowSettings s = readWindowSettings(WINDOW_REQUEST_STORED, 1920, 1080);
    EXPECT_FALSE(s.fullScreen);
    EXPECT_EQ(s.width, 1024);
    EXPECT_EQ(s.height, 768);
    EXPECT_EQ(s.colorBits, 32);
    EXPECT_EQ(s.refreshRate, 85);
    EXPECT_EQ(s.mouseSpeed, 5u);
    EXPECT_EQ(s.fsaaLevel, 0);
    EXPECT_FALSE(s.vsync || s.anisotropic || s.invertMouse || s.colorMipMaps || s.showDebugInfo);
    EXPECT_EQ(s.windowRect.left, 560);
    EXPECT_EQ(s.windowRect.bottom, 840);

    // Without a baseline there is nothing to compare with, and the close stores its values
    // outright.
    ASSERT_TRUE(writeWindowCloseSettings(false, &s.windowRect, s.mouseSpeed));
    SettingsStore store;
    ASSERT_TRUE(store.load());
    // Four edges, FullScreen and MouseSpeed. The other defaults, such as the resolution, are not
    // written by a close.
    EXPECT_EQ(store.entries().size(), 6u);
    EXPECT_EQ(stored("WindowedLeft"), 560);
    EXPECT_EQ(stored("WindowedRight"), 1360);
    EXPECT_EQ(stored("WindowedTop"), 240);
    EXPECT_EQ(stored("WindowedBottom"), 840);
    EXPECT_EQ(stored("FullScreen"), 0);
    EXPECT_EQ(stored("MouseSpeed"), 5);
}

TEST_F(WindowSettingsTest, FullScreenCloseKeepsTheWindowedRectangle)
{
    writeSettings("WindowedLeft = 10\nWindowedRight = 810\nWindowedTop = 20\nWindowedBottom = 620\n");
    // In full screen the window's rectangle is the screen itself. Storing it would lose the place
    // and size to go back to in windowed mode, so the edges must stay at 10 and 620.
    const WindowRect screen = {0, 0, 1024, 768};
    ASSERT_TRUE(writeWindowCloseSettings(true, &screen, 7));
    EXPECT_EQ(stored("WindowedLeft"), 10);
    EXPECT_EQ(stored("WindowedBottom"), 620);
    EXPECT_EQ(stored("FullScreen"), 1);
    EXPECT_EQ(stored("MouseSpeed"), 7);
}

TEST_F(WindowSettingsTest, RequestDecidesFullScreenAndWhetherTheRectangleIsRead)
{
    // VSync = 2 and ShowDebugInfo = -1 check that a flag counts as set for values other than 1.
    writeSettings(
        "FullScreen = 1\nWindowedLeft = 5\nWindowedRight = 605\nWindowedTop = 6\n"
        "WindowedBottom = 406\nVSync = 2\nAnisotropic = 1\nFSAALevel = 4\nInvertMouse = 1\n"
        "ColorMipMaps = 1\nShowDebugInfo = -1\nWidth = 1280\nHeight = 1024\n"
        "RefreshRate = 75\nMouseSpeed = 0\n");
    struct Case {
        int request;
        bool fullScreen;
        int32_t left;  // 5 when the stored rectangle is read, else the centred 560
    };
    // The stored FullScreen = 1 decides only for the stored request; the windowed request
    // overrides it. The stored left edge of 5 is used only when the outcome is windowed.
    const Case cases[] = {
        {WINDOW_REQUEST_STORED, true, 560},
        {WINDOW_REQUEST_FULLSCREEN, true, 560},
        {WINDOW_REQUEST_WINDOWED, false, 5},
    };
    for (const Case& c : cases) {
        const WindowSettings s = readWindowSettings(c.request, 1920, 1080);
        EXPECT_EQ(s.fullScreen, c.fullScreen) << c.request;
        EXPECT_EQ(s.windowRect.left, c.left) << c.request;
        EXPECT_TRUE(s.vsync && s.anisotropic && s.invertMouse && s.colorMipMaps && s.showDebugInfo);
        EXPECT_EQ(s.fsaaLevel, 4);
        EXPECT_EQ(s.width, 1280);
        EXPECT_EQ(s.height, 1024);
        EXPECT_EQ(s.refreshRate, 75);
        EXPECT_EQ(s.mouseSpeed, 0u);  // no range check: mouse look stops
    }

    // With the flag at 0 the stored request opens a window, while the full-screen request still
    // wins.
    writeSettings("FullScreen = 0\n");
    EXPECT_FALSE(readWindowSettings(WINDOW_REQUEST_STORED, 1920, 1080).fullScreen);
    EXPECT_TRUE(readWindowSettings(WINDOW_REQUEST_FULLSCREEN, 1920, 1080).fullScreen);
}

TEST_F(WindowSettingsTest, ResolutionCommandPrefersTheStoredRateForThatResolution)
{
    writeSettings("RefreshRate_1024x768 = 60\nrefreshrate = 85\n");
    struct Case {
        DisplayMode mode;
        int32_t expectedRefresh;
    };
    // The first mode offers 85, but 60 is stored under its size and wins. Nothing is stored for
    // 1280x1024, so the mode's own 75 is used.
    const Case cases[] = {
        {{1024, 768, 32, 85, 3}, 60},
        {{1280, 1024, 32, 75, 7}, 75},
    };
    for (const Case& c : cases) {
        int32_t refresh = 0;
        ASSERT_TRUE(writeResolutionChoice(c.mode, &refresh));
        EXPECT_EQ(refresh, c.expectedRefresh);
        EXPECT_EQ(stored("Width"), c.mode.width);
        EXPECT_EQ(stored("Height"), c.mode.height);
        EXPECT_EQ(stored("RefreshRate"), c.expectedRefresh);
    }
    // A string under the name is not a refresh rate.
    writeSettings("RefreshRate_800x600 = \"60\"\n");
    int32_t refresh = 0;
    ASSERT_TRUE(writeResolutionChoice(DisplayMode{800, 600, 32, 72, 0}, &refresh));
    EXPECT_EQ(refresh, 72);
}

TEST_F(WindowSettingsTest, TogglesFlipThenStoreZeroOrOne)
{
    for (const char* name : {"InvertMouse", "VSync", "Anisotropic", "ShowDebugInfo"}) {
        // The flag is both input and output: the new value comes from the caller's variable, and
        // both that and the stored number change. Switching off stores a 0 and does not remove the
        // name.
        bool flag = false;
        ASSERT_TRUE(toggleFlagSetting(name, &flag));
        EXPECT_TRUE(flag);
        EXPECT_EQ(stored(name), 1) << name;
        ASSERT_TRUE(toggleFlagSetting(name, &flag));
        EXPECT_FALSE(flag);
        EXPECT_EQ(stored(name), 0) << name;
    }
}

TEST_F(WindowSettingsTest, MultisampleCommandsStoreTheirLevel)
{
    const struct {
        int id;
        int32_t level;
    } cases[] = {{305, 0}, {306, 2}, {307, 4}, {308, 6}};
    for (const auto& c : cases) {
        // Starts at -1 so that level 0 from command 305 shows as a real write.
        int32_t level = -1;
        ASSERT_TRUE(chooseMultisampleLevel(c.id, &level));
        EXPECT_EQ(level, c.level);
        EXPECT_EQ(stored("FSAALevel"), c.level);
    }
    // The ids just outside 305 to 308 are refused, and the caller's level stays as it was.
    int32_t level = 4;
    EXPECT_FALSE(chooseMultisampleLevel(304, &level));
    EXPECT_FALSE(chooseMultisampleLevel(309, &level));
    EXPECT_EQ(level, 4);
    // Level 0 is a valid choice, so a command that is no multisample command gives -1.
    EXPECT_EQ(multisampleLevelForCommand(300), -1);
}
