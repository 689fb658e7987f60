// The settings of one main window: what it reads when it is constructed, what it stores
// when it closes, and the stores of its menu commands (resolution, toggles, multisample).
// Each operation is one load or one save of the settings file (SettingsStore).
#pragma once

#include <cstdint>

struct DisplayMode;
class SettingsBaseline;

// A window rectangle in screen coordinates.
struct WindowRect {
    int32_t left;
    int32_t top;
    int32_t right;
    int32_t bottom;
};

// The 800 × 600 rectangle centred on a screen of the given size, cut to the screen.
WindowRect centredWindowRect(int32_t screenWidth, int32_t screenHeight);

// A stored rectangle the screen cannot hold, made into one it can: an empty or inverted one
// becomes the centred default, a larger one is cut to the screen's size and moved onto it,
// one wholly off the screen is centred at its size. A rectangle the screen can show (also
// partly off it) is left as it is. True when the rectangle was changed.
bool fitWindowRect(WindowRect* rect, int32_t screenWidth, int32_t screenHeight);

struct WindowSettings {
    bool fullScreen = false;
    int32_t width = 1024;
    int32_t height = 768;
    int32_t colorBits = 32;
    int32_t refreshRate = 85;
    WindowRect windowRect = {0, 0, 800, 600};
    uint32_t mouseSpeed = 5;
    int32_t fsaaLevel = 0;
    bool colorMipMaps = false;
    bool invertMouse = false;
    bool vsync = false;
    bool anisotropic = false;
    bool showDebugInfo = false;
};

// The window requests of the application: 1 = as the stored FullScreen says (first window
// only), 2 = full-screen, 3 = windowed.
const int WINDOW_REQUEST_STORED = 1;
const int WINDOW_REQUEST_FULLSCREEN = 2;
const int WINDOW_REQUEST_WINDOWED = 3;

// Construction of a main window: the defaults, the centred rectangle, then from the file
// FullScreen (request 1 only), VSync, Anisotropic, FSAALevel, InvertMouse, ColorMipMaps,
// ShowDebugInfo, Width, Height, RefreshRate, the windowed rectangle (windowed only) and
// MouseSpeed. Missing values keep their defaults; no ranges are checked, except that a
// windowed rectangle the screen cannot hold is fitted to it (fitWindowRect), said once on
// standard error. stored (may be null) remembers the values the window writes at close.
WindowSettings readWindowSettings(int request, int32_t screenWidth, int32_t screenHeight,
                                  SettingsBaseline* stored = nullptr);

// Close of a main window, one save: a windowed window stores its rectangle (WindowedLeft,
// WindowedRight, WindowedTop, WindowedBottom) unless rect is null, every window FullScreen
// and MouseSpeed. With stored (remembered at construction), a value someone else changed
// while the window lived (the console's set or rm) is left as it is.
bool writeWindowCloseSettings(bool fullScreen, const WindowRect* rect, uint32_t mouseSpeed,
                              SettingsBaseline* stored = nullptr);

// The mouse speed confirmed in the controls dialog, stored at once.
bool writeMouseSpeed(uint32_t mouseSpeed, SettingsBaseline* stored = nullptr);

// Resolution command: Width and Height of the mode, and as RefreshRate the stored
// RefreshRate_<width>x<height> when that integer exists, else the mode's own rate. The
// refresh rate stored is returned in storedRefresh (may be null).
bool writeResolutionChoice(const DisplayMode& mode, int32_t* storedRefresh);

// Toggle commands (InvertMouse, VSync, Anisotropic, ShowDebugInfo): flips the flag, then
// stores the new value as 0 or 1.
bool toggleFlagSetting(const char* name, bool* flag);

// Multisample commands 305 … 308: the level 0, 2, 4 or 6 (2 × id − 610); −1 for any other id.
int32_t multisampleLevelForCommand(int commandId);
// Sets fsaaLevel from the command and stores FSAALevel. False when the id is not a
// multisample command (fsaaLevel unchanged) or when the store could not be saved.
bool chooseMultisampleLevel(int commandId, int32_t* fsaaLevel);
