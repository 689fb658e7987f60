// The main window's settings on the settings file (see window_settings.h).
#include "app/window_settings.h"

#include "app/display_mode_list.h"
#include "framework/settings_baseline.h"
#include "framework/settings_store.h"

#include <cstdio>

// Each edge is clamped on its own, so a screen smaller than 800x600 gets a rectangle that fills it
// in that direction. On 1024x768 the result is (112, 84)-(912, 684); on 640x480 the left edge
// works out as -80 and becomes 0, the right as 720 and becomes 640, which gives (0, 0)-(640, 480).
WindowRect centredWindowRect(int32_t screenWidth, int32_t screenHeight)
{
    WindowRect r;
    r.left = (screenWidth - 800) / 2 > 0 ? (screenWidth - 800) / 2 : 0;
    r.right = (screenWidth + 800) / 2 < screenWidth ? (screenWidth + 800) / 2 : screenWidth;
    r.top = (screenHeight - 600) / 2 > 0 ? (screenHeight - 600) / 2 : 0;
    r.bottom = (screenHeight + 600) / 2 < screenHeight ? (screenHeight + 600) / 2 : screenHeight;
    return r;
}

bool fitWindowRect(WindowRect* rect, int32_t screenWidth, int32_t screenHeight)
{
    // 64-bit: a hand-edited file may hold any 32-bit values.
    int64_t width = static_cast<int64_t>(rect->right) - rect->left;
    int64_t height = static_cast<int64_t>(rect->bottom) - rect->top;
    // This test comes first, so below it both sizes are at least 1 and the centring sums work on a
    // real rectangle.
    if (width <= 0 || height <= 0) {
        *rect = centredWindowRect(screenWidth, screenHeight);
        return true;
    }
    const bool tooLarge = width > screenWidth || height > screenHeight;
    // Right and bottom are exclusive, so touching the screen edge from outside counts as off it:
    // right = 0 is off screen, right = 1 still shows one column and is left alone.
    const bool offScreen = rect->right <= 0 || rect->bottom <= 0 || rect->left >= screenWidth ||
                           rect->top >= screenHeight;
    if (!tooLarge && !offScreen)
        return false;
    width = width < screenWidth ? width : screenWidth;
    height = height < screenHeight ? height : screenHeight;
    // An off-screen rectangle loses its position but keeps its size: (1100, 100)-(1900, 700) on
    // 1024x768 becomes (112, 84)-(912, 684). One that is merely too large starts from its stored
    // corner.
    int64_t left = offScreen ? (screenWidth - width) / 2 : rect->left;
    int64_t top = offScreen ? (screenHeight - height) / 2 : rect->top;
    // Pulls a spilling side back. (500, 10)-(1300, 900) on 1024x768 is cut to 800x768, then left
    // goes from 500 to 1024 - 800 = 224 and top from 10 to 0.
    left = left < 0 ? 0 : (left + width > screenWidth ? screenWidth - width : left);
    top = top < 0 ? 0 : (top + height > screenHeight ? screenHeight - height : top);
    // After the clamps the edges lie between 0 and the screen size, so narrowing to 32 bits loses
    // nothing.
    rect->left = static_cast<int32_t>(left);
    rect->top = static_cast<int32_t>(top);
    rect->right = static_cast<int32_t>(left + width);
    rect->bottom = static_cast<int32_t>(top + height);
    return true;
}

WindowSettings readWindowSettings(int request, int32_t screenWidth, int32_t screenHeight, SettingsBaseline* stored)
{
    WindowSettings s;
    s.fullScreen = request == WINDOW_REQUEST_FULLSCREEN;
    s.windowRect = centredWindowRect(screenWidth, screenHeight);

    SettingsStore store;
    store.load();
    if (request == WINDOW_REQUEST_STORED) {
        // This local hides the parameter of the same name inside the block. It starts at 0, so a
        // file without FullScreen opens a window.
        int32_t stored = 0;
        store.readInt("FullScreen", &stored);
        s.fullScreen = stored != 0;
    }
    store.readFlag("VSync", &s.vsync);
    store.readFlag("Anisotropic", &s.anisotropic);
    store.readInt("FSAALevel", &s.fsaaLevel);
    store.readFlag("InvertMouse", &s.invertMouse);
    store.readFlag("ColorMipMaps", &s.colorMipMaps);
    store.readFlag("ShowDebugInfo", &s.showDebugInfo);
    store.readInt("Width", &s.width);
    store.readInt("Height", &s.height);
    store.readInt("RefreshRate", &s.refreshRate);
    if (!s.fullScreen) {
        // The four edges are read separately, so a file that holds just some of them mixes with
        // the centred defaults; the fit below also covers such a mix.
        store.readInt("WindowedLeft", &s.windowRect.left);
        store.readInt("WindowedRight", &s.windowRect.right);
        store.readInt("WindowedTop", &s.windowRect.top);
        store.readInt("WindowedBottom", &s.windowRect.bottom);
        const WindowRect read = s.windowRect;
        static bool said = false;
        // The fit stands before the test of said, so later windows are still fitted and just the
        // message is dropped.
        if (fitWindowRect(&s.windowRect, screenWidth, screenHeight) && !said) {
            said = true;
            std::fprintf(stderr,
                         "fogdemo: the stored window (%d, %d)-(%d, %d) does not fit the %dx%d screen; "
                         "using (%d, %d)-(%d, %d)\n",
                         read.left, read.top, read.right, read.bottom, screenWidth, screenHeight, s.windowRect.left,
                         s.windowRect.top, s.windowRect.right, s.windowRect.bottom);
        }
    }
    store.readInt("MouseSpeed", &s.mouseSpeed);
    if (stored) {
        // What the window writes when it closes, and its copies of them.
        stored->remember(store, "WindowedLeft", s.windowRect.left);
        stored->remember(store, "WindowedRight", s.windowRect.right);
        stored->remember(store, "WindowedTop", s.windowRect.top);
        stored->remember(store, "WindowedBottom", s.windowRect.bottom);
        stored->remember(store, "FullScreen", s.fullScreen ? 1 : 0);
        stored->remember(store, "MouseSpeed", static_cast<int32_t>(s.mouseSpeed));
    }
    return s;
}

bool writeWindowCloseSettings(bool fullScreen, const WindowRect* rect, uint32_t mouseSpeed, SettingsBaseline* stored)
{
    SettingsBaseline nothingRemembered;  // without one every value is written
    SettingsBaseline& baseline = stored ? *stored : nothingRemembered;
    SettingsStore store;
    store.load();
    // A full-screen close leaves the four stored edges alone, so the last windowed position
    // survives it.
    if (!fullScreen && rect) {
        baseline.writeInt(store, "WindowedLeft", rect->left);
        baseline.writeInt(store, "WindowedRight", rect->right);
        baseline.writeInt(store, "WindowedTop", rect->top);
        baseline.writeInt(store, "WindowedBottom", rect->bottom);
    }
    baseline.writeInt(store, "FullScreen", fullScreen ? 1 : 0);
    baseline.writeInt(store, "MouseSpeed", static_cast<int32_t>(mouseSpeed));
    return store.save();
}

bool writeMouseSpeed(uint32_t mouseSpeed, SettingsBaseline* stored)
{
    SettingsBaseline nothingRemembered;
    SettingsStore store;
    store.load();
    (stored ? *stored : nothingRemembered).writeInt(store, "MouseSpeed", static_cast<int32_t>(mouseSpeed));
    return store.save();
}

bool writeResolutionChoice(const DisplayMode& mode, int32_t* storedRefresh)
{
    SettingsStore store;
    store.load();
    store.writeInt("Width", mode.width);
    store.writeInt("Height", mode.height);
    char name[64];
    std::snprintf(name, sizeof name, "RefreshRate_%dx%d", mode.width, mode.height);
    // The mode's own rate is the fallback: readInt replaces it when the key, such as
    // RefreshRate_1024x768, exists.
    int32_t refresh = mode.refreshRate;
    store.readInt(name, &refresh);
    store.writeInt("RefreshRate", refresh);
    // Set before the save, so the caller gets the rate even when the save fails.
    if (storedRefresh)
        *storedRefresh = refresh;
    return store.save();
}

bool toggleFlagSetting(const char* name, bool* flag)
{
    *flag = !*flag;
    // The flag is already flipped here and stays flipped if the save fails; the return value
    // reports the file alone.
    SettingsStore store;
    store.load();
    store.writeInt(name, *flag ? 1 : 0);
    return store.save();
}

int32_t multisampleLevelForCommand(int commandId)
{
    if (commandId < 305 || commandId > 308)
        return -1;
    return 2 * commandId - 610;
}

bool chooseMultisampleLevel(int commandId, int32_t* fsaaLevel)
{
    const int32_t level = multisampleLevelForCommand(commandId);
    // Level 0 is a valid choice (command 305), so the test is for negative values and not for
    // zero.
    if (level < 0)
        return false;
    *fsaaLevel = level;
    // The caller's level has changed by now, so false from the save below does not mean that it
    // kept its old value.
    SettingsStore store;
    store.load();
    store.writeInt("FSAALevel", level);
    return store.save();
}
