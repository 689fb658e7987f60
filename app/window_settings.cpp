// The main window's settings on the settings file (see window_settings.h).
#include "app/window_settings.h"

#include "app/display_mode_list.h"
#include "framework/settings_store.h"

#include <cstdio>

WindowRect centredWindowRect(int32_t screenWidth, int32_t screenHeight)
{
    WindowRect r;
    r.left = (screenWidth - 800) / 2 > 0 ? (screenWidth - 800) / 2 : 0;
    r.right = (screenWidth + 800) / 2 < screenWidth ? (screenWidth + 800) / 2 : screenWidth;
    r.top = (screenHeight - 600) / 2 > 0 ? (screenHeight - 600) / 2 : 0;
    r.bottom = (screenHeight + 600) / 2 < screenHeight ? (screenHeight + 600) / 2 : screenHeight;
    return r;
}

WindowSettings readWindowSettings(int request, int32_t screenWidth, int32_t screenHeight)
{
    WindowSettings s;
    s.fullScreen = request == WINDOW_REQUEST_FULLSCREEN;
    s.windowRect = centredWindowRect(screenWidth, screenHeight);

    SettingsStore store;
    store.load();
    if (request == WINDOW_REQUEST_STORED) {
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
        store.readInt("WindowedLeft", &s.windowRect.left);
        store.readInt("WindowedRight", &s.windowRect.right);
        store.readInt("WindowedTop", &s.windowRect.top);
        store.readInt("WindowedBottom", &s.windowRect.bottom);
    }
    store.readInt("MouseSpeed", &s.mouseSpeed);
    return s;
}

bool writeWindowCloseSettings(bool fullScreen, const WindowRect& rect, uint32_t mouseSpeed)
{
    SettingsStore store;
    store.load();
    if (!fullScreen) {
        store.writeInt("WindowedLeft", rect.left);
        store.writeInt("WindowedRight", rect.right);
        store.writeInt("WindowedTop", rect.top);
        store.writeInt("WindowedBottom", rect.bottom);
    }
    store.writeInt("FullScreen", fullScreen ? 1 : 0);
    store.writeInt("MouseSpeed", static_cast<int32_t>(mouseSpeed));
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
    int32_t refresh = mode.refreshRate;
    store.readInt(name, &refresh);
    store.writeInt("RefreshRate", refresh);
    if (storedRefresh)
        *storedRefresh = refresh;
    return store.save();
}

bool toggleFlagSetting(const char* name, bool* flag)
{
    *flag = !*flag;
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
    if (level < 0)
        return false;
    *fsaaLevel = level;
    SettingsStore store;
    store.load();
    store.writeInt("FSAALevel", level);
    return store.save();
}
