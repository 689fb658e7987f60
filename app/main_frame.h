// MainFrame: the one top-level window. Each instance carries one display configuration: it
// reads its settings when constructed, switches to full screen if asked, creates the window,
// has the rendering context created and the demo loaded on it, and on close releases them
// and stores its settings. A mode change never touches a living window: the application's
// windowRequest records what the next window must be, and the main loop builds it.
// Windowed, it has the menu bar across the top (the scene is the area below it), the console
// at the bottom, and the "Controls" and "About" windows; full-screen it has none of them.
#pragma once

#include <cstdint>
#include <vector>

#include "app/controls_dialog.h"
#include "console/console_window.h"
#include "framework/settings_baseline.h"
#include "platform/frame_window.h"
#include "platform/ui.h"

class AppFramework;
class DisplayModeList;

// Command ids of the menu bar.
enum MainFrameCommand {
    CMD_EXIT = 100,
    CMD_RESTART_GRAPHICS = 101,
    CMD_TOGGLE_CONSOLE = 102,
    CMD_FULLSCREEN = 200,
    CMD_FIRST_RESOLUTION = 201,  // 201 … 299: the display modes in list order
    CMD_LAST_RESOLUTION = 299,
    CMD_CONFIGURE_CONTROLS = 300,
    CMD_INVERT_MOUSE = 301,
    CMD_VSYNC = 302,
    CMD_ANISOTROPIC = 303,
    CMD_SHOW_DEBUG_INFO = 304,
    CMD_MULTISAMPLE_OFF = 305,
    CMD_MULTISAMPLE_2X = 306,
    CMD_MULTISAMPLE_4X = 307,
    CMD_MULTISAMPLE_6X = 308,
    CMD_TARGET_FPS_OFF = 309,  // the target frame rate of the dynamic resolution
    CMD_TARGET_FPS_30 = 310,
    CMD_TARGET_FPS_60 = 311,
    CMD_ABOUT = 400,
};

class MainFrame : public platform::FrameWindow {
public:
    MainFrame(AppFramework* app, int request);
    ~MainFrame() override;

    // --- message handlers ---
    int onCreate() override;
    void onSize(int clientWidth, int clientHeight) override;
    void onWindowPosChanged(int x, int y, int cx, int cy, bool sizeChanged) override;
    void onClose() override;
    void onKeyDown(int virtualKey, bool repeat) override;
    void onUiKeyDown(int virtualKey) override;
    void onKeyUp(int virtualKey) override;
    void onSysKeyDown(int virtualKey, unsigned flags) override;
    void onLButtonDown(int x, int y) override;
    void onMouseMove(int x, int y) override;
    void onKillFocus() override;
    void onCommand(int id) override;
    void onFrameUi() override;

    // A stored value changed by the console ("set", "rm"): the window follows those it
    // uses while it lives (TargetFps, unless the command line gave it).
    void storedValueChanged(const char* name);

    // The console key and the "Toggle console" command: does nothing full-screen.
    void toggleConsole();
    // The console of a windowed window; null full-screen.
    ConsoleWindow* console() { return hasConsole_ ? &console_ : nullptr; }

    // The menu bar (empty full-screen): texts, ids and check marks.
    const std::vector<platform::UiMenu>& menu() const { return menu_; }
    // The check mark of a menu entry (false when there is no such entry).
    bool isChecked(int id) const;
    // The Controls dialog and the about box, which outlive a window re-creation.
    static ControlsDialog& controlsDialog();
    static bool& aboutBoxOpen();
    // The about box's text; it names where the README really is.
    static const char* aboutText();

    // --- state, as the window's fields ---
    AppFramework* app;
    DisplayModeList* displayModes = nullptr;  // owned; deleted on close
    int checkedResolution = 0;
    platform::Rect windowRect;  // for creation; the rectangle saved on close
    int32_t width = 1024, height = 768, colorBits = 32, refreshRate = 85;
    int centreX = 0, centreY = 0;  // window centre in window coordinates
    bool fullScreen = false;
    bool mouseCaptured = false;
    uint32_t mouseSpeed = 5;
    int32_t fsaaLevel = 0;
    int32_t targetFps = 0;  // of this run: --target-fps, else 0 in a batch run, else the stored value
    bool colorMipMaps = false, invertMouse = false, vsync = false, anisotropic = false, showDebugInfo = false;
    bool started = false;

private:
    void buildMenu();
    void setCheck(int id, bool checked);
    // The target frame rate for the scene, its check marks updated.
    void applyTargetFps(int32_t fps);
    void applyRendererSettings();
    void requestRecreation(int request);
    void chooseResolution(int id);
    void storeConfirmedControls();

    std::vector<platform::UiMenu> menu_;
    ConsoleWindow console_;
    bool hasConsole_ = false;
    bool sizeFromCommandLine_ = false;       // --size: the stored rectangle is not changed
    SettingsBaseline storedAtConstruction_;  // what the close writes, as it was read
};
