// The main window: construction from the settings and the display modes, creation of the
// context and the demo's resources, size and position handling, close with its settings,
// keys and mouse, the menu bar with its commands, and the UI drawn over each frame.
#include "app/main_frame.h"

#include <algorithm>
#include <cstdio>
#include <string>
#include <strings.h>

#include "app/app_framework.h"
#include "app/display_mode_list.h"
#include "app/install_layout.h"
#include "app/scene_settings.h"
#include "app/window_settings.h"
#include "framework/key_bindings.h"
#include "opengl/render_device.h"
#include "platform/system.h"
#include "platform/ui_context.h"
#include "platform/virtual_keys.h"

namespace {

// Alternates on every captured mouse move: every other move re-centres the cursor, and the
// move that re-centring causes flips it back without re-centring again.
bool recentreToggle = false;

// The last line ends in a comma because aboutText() completes the sentence with the path of the
// README, or with a fallback phrase when none is found.
const char ABOUT_TEXT[] =
    "fogdemo 1.0.0\n"
    "A real-time OpenGL demo of volumetric fog,\n"
    "with the small application framework around it.\n"
    "\n"
    "Written by the fogdemo developers.\n"
    "Questions and reports: see the README,\n";

// A rectangle of the given size centred on the screen, cut to the screen.
platform::Rect centredRect(int width, int height)
{
    // On a 1920 x 1080 screen, 800 x 620 gives left 560, right 1360, top 230 and bottom 850. A
    // width of 2000 would give -40 and 1960, which the clamps cut to 0 and 1920, so the result can
    // be smaller than asked.
    int sw = 0, sh = 0;
    platform::screenSize(&sw, &sh);
    platform::Rect r;
    r.left = std::max(0, (sw - width) / 2);
    r.right = std::min(sw, (sw + width) / 2);
    r.top = std::max(0, (sh - height) / 2);
    r.bottom = std::min(sh, (sh + height) / 2);
    return r;
}

// The Preferences menu's target frame rates.
struct TargetFpsChoice {
    int commandId;
    // 0 stands for no target; buildMenu() also uses it to place the separator after "Disabled".
    int32_t fps;
    const char* text;
};
// One table drives the submenu's entries, their check marks and the lookup in onCommand(). A new
// row also needs its id among onCommand()'s case labels, or choosing it does nothing.
const TargetFpsChoice TARGET_FPS_CHOICES[] = {
    {CMD_TARGET_FPS_OFF, 0, "Disabled"},
    {CMD_TARGET_FPS_30, 30, "30 fps"},
    {CMD_TARGET_FPS_60, 60, "60 fps"},
};

platform::UiMenuEntry command(int id, const char* text, bool checked = false)
{
    platform::UiMenuEntry e;
    e.kind = platform::UiEntryKind::COMMAND;
    e.id = id;
    e.text = text;
    e.checked = checked;
    return e;
}

// For entries that carry no command: separators, and the SUBMENU and SUBMENU_END marks that
// bracket a submenu inside the flat entry list.
platform::UiMenuEntry entryOfKind(platform::UiEntryKind kind, const char* text = "")
{
    platform::UiMenuEntry e;
    e.kind = kind;
    e.text = text;
    return e;
}

// A plain function, so that drawConsoleInput() can call back into the console; the untyped pointer
// must be the ConsoleWindow that onFrameUi() passes along with it.
const char* recallConsoleLine(void* console, int step, const char* current)
{
    return static_cast<ConsoleWindow*>(console)->recallLine(step, current);
}

platform::UiRect toUiRect(const ConsoleRect& r)
{
    platform::UiRect ui;
    ui.x = r.x;
    ui.y = r.y;
    ui.width = r.width;
    ui.height = r.height;
    return ui;
}

}  // namespace

// --- construction, creation, geometry, close ---

MainFrame::MainFrame(AppFramework* application, int request)
    : app(application), console_(application, &application->consoleHistory)
{
    int screenWidth = 0, screenHeight = 0;
    platform::screenSize(&screenWidth, &screenHeight);
    // Everything below starts from these settings; the command line's overrides come after the
    // copying, so they win for this run.
    const WindowSettings s = readWindowSettings(request, screenWidth, screenHeight, &storedAtConstruction_);
    fullScreen = s.fullScreen;
    width = s.width;
    height = s.height;
    colorBits = s.colorBits;
    refreshRate = s.refreshRate;
    windowRect = {s.windowRect.left, s.windowRect.top, s.windowRect.right, s.windowRect.bottom};
    mouseSpeed = s.mouseSpeed;
    fsaaLevel = s.fsaaLevel;
    colorMipMaps = s.colorMipMaps;
    invertMouse = s.invertMouse;
    vsync = s.vsync;
    anisotropic = s.anisotropic;
    showDebugInfo = s.showDebugInfo;

    // Per-run overrides from the command line; the stored settings stay as they are.
    const RunOptions& o = app->options;
    // A negative option means that it was not given, so 0 is a real value here: it switches
    // multisampling off whatever is stored.
    if (o.fsaa >= 0)
        fsaaLevel = o.fsaa;
    if (o.anisotropic >= 0)
        anisotropic = o.anisotropic != 0;
    if (o.vsync >= 0)
        vsync = o.vsync != 0;
    targetFps = runTargetFps(o);

    // --size WxH gives this run's scene size: the window is that plus the menu bar.
    if (o.sceneWidth > 0 && o.sceneHeight > 0) {
        // Remembered for onClose(), which then passes no rectangle to be stored.
        sizeFromCommandLine_ = true;
        width = o.sceneWidth;
        height = o.sceneHeight;
        // In full screen the size serves only as the mode to ask for, and windowRect is set once
        // that mode is in use.
        if (!fullScreen)
            windowRect = centredRect(o.sceneWidth, o.sceneHeight + platform::uiMenuBarHeight());
    }

    // Built for a windowed run too, since buildMenu() lists its modes in the Fullscreen menu.
    displayModes = new DisplayModeList();
    // At least 640 x 480 with 32 colour bits; 2147483647 is the largest int32_t, so those ranges
    // have no upper limit, and a refresh rate of 0 passes as well.
    displayModes->filter(640, 480, 32, 2147483647, 2147483647, 2147483647, 0, 2147483647);
    // Of 60, 75 and 100 Hz at one resolution, 75 stays, being 10 away from 85 where the others are
    // 25 and 15 away.
    displayModes->keepNearestRefresh(85);

    // The display mode is switched before the window is created, because the outcome decides both
    // the window's rectangle and whether it is full screen.
    if (fullScreen) {
        mouseCaptured = true;
        app->adjustDisplayMode(width, height, colorBits, refreshRate);
        if (displayModes->setMode(width, height, colorBits, refreshRate)) {
            windowRect = {0, 0, width, height};
        } else {
            platform::showMessageBox("Could not set display mode", "Error", platform::MessageIcon::Error);
            fullScreen = false;  // windowed at the default rectangle, the mouse still captured
        }
    } else {
        mouseCaptured = false;
    }
    // Taken only now, since a successful mode change has replaced windowRect. These are the
    // coordinates that mouse moves are measured from.
    centreX = windowRect.width() / 2;
    centreY = windowRect.height() / 2;
    create("Render", windowRect, fullScreen);
}

// onClose() deletes the list and sets the pointer to null, so after a normal close this deletes
// nothing; it matters for a frame that never went through onClose().
MainFrame::~MainFrame() { delete displayModes; }

// Brings the window up in dependent steps: menu and console layout, context, UI, renderer
// settings, then the demo's resources. A failed context or load posts a close, while a failed UI
// only costs the menus and the console.
int MainFrame::onCreate()
{
    if (!fullScreen) {
        buildMenu();
        // Set before the layout below, which reads it back through menuBarHeight(), as onSize()
        // does for the viewport.
        setMenuBarHeight(platform::uiMenuBarHeight());
        hasConsole_ = true;
        console_.layout(windowRect.width(), windowRect.height(), menuBarHeight());
    }
    // The request that led to this window is used up; unless a new one is made, a later close
    // leaves WINDOW_NONE behind.
    app->windowRequest = WINDOW_NONE;
    show();
    started = app->initGraphics(this, fsaaLevel, fullScreen, refreshRate);
    if (started) {
        raiseAndFocus();
        if (!fullScreen && !platform::startUi(*this))
            std::fprintf(stderr, "fogdemo: the menus and the console are not available (no UI)\n");
        // Before load(), so the renderer already holds these flags while the resources are being
        // made.
        applyRendererSettings();
        app->showDebugInfo = showDebugInfo;
        // From here on started means that the context and the resources both came up; onClose()
        // calls unload() only then.
        started = app->load();
        if (started && mouseCaptured) {
            setCursorPos(centreX, centreY);
            showCursor(false);
        }
    }
    if (!started)
        postClose();
    return 0;
}

void MainFrame::applyRendererSettings()
{
    // There is no renderer without a context, and then there is nothing to apply the settings to.
    RenderDevice* r = app->renderer;
    if (!r)
        return;
    r->setSwapInterval(vsync ? 1 : 0);
    r->anisotropic = anisotropic;
    r->colorMipMaps = colorMipMaps;
    r->textureCompression = app->options.textureCompression;
    app->setTargetFps(targetFps);
}

void MainFrame::onSize(int clientWidth, int clientHeight)
{
    // The scene gets the client area below the menu bar: 800 x 620 with a bar of 20 gives 800 x
    // 600. The clamp keeps the height from going negative when the window is lower than its bar.
    app->setViewport(clientWidth, std::max(0, clientHeight - menuBarHeight()));
    if (hasConsole_)
        console_.layout(clientWidth, clientHeight, menuBarHeight());
}

void MainFrame::onWindowPosChanged(int, int, int cx, int cy, bool sizeChanged)
{
    centreX = cx / 2;
    centreY = cy / 2;
    if (!sizeChanged)
        return;
    // The size is asked for again because onSize() expects the client area, which need not equal
    // the window size given in cx and cy.
    int w = 0, h = 0;
    clientSize(&w, &h);
    onSize(w, h);
}

void MainFrame::onClose()
{
    // A second close request for a window that is already gone ends here, before displayModes, by
    // then null, could be used.
    if (!exists())
        return;
    platform::stopUi(*this);  // the UI's GL objects go before the context
    // Resources go while the context and the renderer still exist; exitGraphics() then removes
    // both. It is called even after a failed start, which GraphicsApp::exitGraphics() handles by
    // testing its device.
    if (started)
        app->unload();
    app->exitGraphics(this);
    if (fullScreen) {
        displayModes->restore();
    } else {
        // The user may have moved or resized the window, so its rectangle is read back while it
        // still exists. The qualification is needed because the member windowRect hides the base
        // class's function of that name.
        windowRect = FrameWindow::windowRect();
    }
    // A run with --size leaves the stored window rectangle as it was; what the console
    // stored while the window lived stays too. An off-screen window is nobody's window: it
    // stores nothing of itself.
    if (!app->options.offscreen) {
        const WindowRect r = {windowRect.left, windowRect.top, windowRect.right, windowRect.bottom};
        writeWindowCloseSettings(fullScreen, sizeFromCommandLine_ ? nullptr : &r, mouseSpeed, &storedAtConstruction_);
    }
    delete displayModes;
    displayModes = nullptr;
    if (mouseCaptured)
        showCursor(true);
    destroyWindow();
}

// --- keys and mouse ---

void MainFrame::onKeyDown(int virtualKey, bool repeat)
{
    // The application sees every key press first, including those that the frame also acts on
    // below.
    app->onKey(virtualKey, true);
    if (virtualKey == platform::VK_ESCAPE) {
        // In a window, Escape takes two presses while the mouse steers the camera: the first gives
        // the pointer back, the second closes. In full screen the first press closes.
        if (fullScreen || !mouseCaptured) {
            postClose();
        } else {
            showCursor(true);
            mouseCaptured = false;
        }
    } else if (virtualKey == app->keyBindings.console && !fullScreen) {
        toggleConsole();
    }
    // The timeline's own keys, whatever the bindings: pause and resume once per press, a
    // seek of 5 seconds per press and per repeat.
    if ((virtualKey == platform::VK_PAUSE || virtualKey == 'P') && !repeat)
        app->setPaused(!app->paused);
    else if (virtualKey == platform::VK_OEM_OPEN_BRACKET)
        app->seekTimeline(app->time - AppFramework::SEEK_STEP);
    else if (virtualKey == platform::VK_OEM_CLOSE_BRACKET)
        app->seekTimeline(app->time + AppFramework::SEEK_STEP);
}

// Keys that arrive here are not passed to app->onKey(), so typing in the UI does not steer the
// camera. The test for a shown console means that this path can close it but never open it.
void MainFrame::onUiKeyDown(int virtualKey)
{
    // The console key closes the console also while its input line has the keyboard.
    if (virtualKey == app->keyBindings.console && hasConsole_ && console_.shown())
        toggleConsole();
}

void MainFrame::onKeyUp(int virtualKey) { app->onKey(virtualKey, false); }

void MainFrame::onSysKeyDown(int virtualKey, unsigned flags)
{
    // Alt-Enter, once per press; every other system key is consumed.
    if (virtualKey != platform::VK_RETURN || !(flags & platform::KEYFLAG_ALT_DOWN) ||
        (flags & platform::KEYFLAG_PREVIOUS_DOWN))
        return;
    if (fullScreen) {
        // fullScreen stays true, so onClose() restores once more; a mode source reports success
        // when the display is already in the desktop mode.
        displayModes->restore();
        requestRecreation(WINDOW_REQUEST_WINDOWED);
    } else {
        requestRecreation(WINDOW_REQUEST_FULLSCREEN);
    }
}

void MainFrame::onLButtonDown(int, int)
{
    if (mouseCaptured)
        return;
    // The cursor is centred before capturing starts. Otherwise a click at x = 700 with centreX at
    // 400 would make the next move count as 300 pixels and jerk the view.
    setCursorPos(centreX, centreY);
    mouseCaptured = true;
    showCursor(false);
}

void MainFrame::onMouseMove(int x, int y)
{
    if (!mouseCaptured)
        return;
    // With a mouseSpeed of 10, k is 0.005, so a cursor 20 pixels right of the centre turns the
    // camera by -0.1 radians about the second axis.
    const float k = static_cast<float>(mouseSpeed) * 0.0005f;  // radians per pixel
    const float s = invertMouse ? 1.0f : -1.0f;
    app->rotateCamera(k * s * static_cast<float>(centreY - y), k * static_cast<float>(centreX - x), 0.0f);
    // Offsets are measured from the centre, not from the previous position, so a cursor left where
    // it is would have its whole distance counted again. The move caused by re-centring arrives
    // with an offset of 0 and turns nothing.
    recentreToggle = !recentreToggle;
    if (recentreToggle)
        setCursorPos(centreX, centreY);
}

void MainFrame::onKillFocus()
{
    // The key-ups of keys held now go to whichever window has the focus: release them here,
    // or they would stay pressed (and the camera keep moving) until pressed again.
    app->releaseAllKeys();
}

void MainFrame::toggleConsole()
{
    // Only a windowed frame gets a console, in onCreate().
    if (!hasConsole_)
        return;
    console_.toggleConsole();
    platform::uiSwallowTextInput();  // the key that opened or closed it must not type itself
}

// --- menu and commands ---

void MainFrame::buildMenu()
{
    using platform::UiEntryKind;
    // The menu is built from the current members, so a rebuild also brings every check mark up to
    // date.
    menu_.clear();

    platform::UiMenu file;
    file.title = "&File";
    file.entries = {command(CMD_RESTART_GRAPHICS, "&Restart graphics"), entryOfKind(UiEntryKind::SEPARATOR),
                    command(CMD_TOGGLE_CONSOLE, "Toggle &console"), entryOfKind(UiEntryKind::SEPARATOR),
                    command(CMD_EXIT, "E&xit")};
    menu_.push_back(file);

    platform::UiMenu screen;
    screen.title = "Fullscreen";
    screen.entries = {command(CMD_FULLSCREEN, "Fullscreen mode\tAlt-Enter"), entryOfKind(UiEntryKind::SEPARATOR)};
    // 0 means that no resolution is checked yet.
    checkedResolution = 0;
    const int entries = displayModes ? displayModes->menuEntryCount() : 0;
    for (int k = 0; k < entries; ++k) {
        // CMD_FIRST_RESOLUTION must equal DisplayModeList::FIRST_MENU_COMMAND: menuMode() is asked
        // with this id, and its result is used below without a null test.
        const int id = CMD_FIRST_RESOLUTION + k;
        const DisplayMode* m = displayModes->menuMode(id);
        char text[64];
        std::snprintf(text, sizeof text, "%d x %d", m->width, m->height);
        // One resolution can appear more than once, as keepNearestRefresh() keeps every entry with
        // the chosen rate; only the first match is checked, so that checkedResolution names the
        // single marked entry.
        const bool current = checkedResolution == 0 && m->width == width && m->height == height;
        if (current)
            checkedResolution = id;
        screen.entries.push_back(command(id, text, current));
    }
    menu_.push_back(screen);

    platform::UiMenu prefs;
    prefs.title = "&Preferences";
    prefs.entries = {command(CMD_CONFIGURE_CONTROLS, "Configure controls ..."),
                     command(CMD_INVERT_MOUSE, "Invert mouse", invertMouse),
                     entryOfKind(UiEntryKind::SEPARATOR),
                     command(CMD_VSYNC, "VSync", vsync),
                     command(CMD_ANISOTROPIC, "Anisotropic", anisotropic),
                     entryOfKind(UiEntryKind::SUBMENU, "Multisample FSAA"),
                     command(CMD_MULTISAMPLE_OFF, "Disabled", fsaaLevel == 0),
                     entryOfKind(UiEntryKind::SEPARATOR),
                     command(CMD_MULTISAMPLE_2X, "2x", fsaaLevel == 2),
                     command(CMD_MULTISAMPLE_4X, "4x", fsaaLevel == 4),
                     command(CMD_MULTISAMPLE_6X, "6x", fsaaLevel == 6),
                     entryOfKind(UiEntryKind::SUBMENU_END),
                     entryOfKind(UiEntryKind::SUBMENU, "Target frame rate")};
    for (const TargetFpsChoice& choice : TARGET_FPS_CHOICES) {
        // A target from the command line counts here too; one that is not in the table, such as
        // 45, leaves all three entries unchecked.
        prefs.entries.push_back(command(choice.commandId, choice.text, targetFps == choice.fps));
        if (choice.fps == 0)
            prefs.entries.push_back(entryOfKind(UiEntryKind::SEPARATOR));
    }
    // SUBMENU_END closes the "Target frame rate" submenu opened at the end of the list above;
    // without it the debug entry would land inside that submenu.
    prefs.entries.insert(prefs.entries.end(),
                         {entryOfKind(UiEntryKind::SUBMENU_END), entryOfKind(UiEntryKind::SEPARATOR),
                          command(CMD_SHOW_DEBUG_INFO, "Show debug info", showDebugInfo)});
    menu_.push_back(prefs);

    platform::UiMenu help;
    help.title = "&Help";
    help.entries = {command(CMD_ABOUT, "&About")};
    menu_.push_back(help);
}

// An id that no command has changes nothing, so callers need not check that the entry exists, for
// instance in full screen, where no menu is built.
void MainFrame::setCheck(int id, bool checked)
{
    for (platform::UiMenu& m : menu_)
        for (platform::UiMenuEntry& e : m.entries)
            if (e.kind == platform::UiEntryKind::COMMAND && e.id == id)
                e.checked = checked;
}

bool MainFrame::isChecked(int id) const
{
    for (const platform::UiMenu& m : menu_)
        for (const platform::UiMenuEntry& e : m.entries)
            if (e.kind == platform::UiEntryKind::COMMAND && e.id == id)
                return e.checked;
    return false;
}

// Applies the rate without storing it: onCommand() writes the setting itself beforehand, and
// storedValueChanged() has just read it from there.
void MainFrame::applyTargetFps(int32_t fps)
{
    targetFps = fps;
    for (const TargetFpsChoice& choice : TARGET_FPS_CHOICES)
        setCheck(choice.commandId, fps == choice.fps);
    app->setTargetFps(fps);
}

void MainFrame::storedValueChanged(const char* name)
{
    // The command line's value holds for its run.
    if (name && strcasecmp(name, "TargetFps") == 0 && app->options.targetFps < 0)
        applyTargetFps(readTargetFps());
}

void MainFrame::requestRecreation(int request)
{
    // Set before the close is posted, so that the reason is already known when the window goes;
    // the frame itself lives on until onClose() runs.
    app->windowRequest = request;
    postClose();
}

void MainFrame::chooseResolution(int id)
{
    const DisplayMode* mode = displayModes ? displayModes->menuMode(id) : nullptr;
    if (!mode)
        return;
    // The choice is only stored. This frame's width and height stay as they are, and no mode is
    // switched here.
    writeResolutionChoice(*mode, nullptr);
    // Unchecking comes first so that choosing the entry already checked leaves it checked; in the
    // reverse order it would lose its mark.
    setCheck(checkedResolution, false);
    setCheck(id, true);
    checkedResolution = id;
}

void MainFrame::onCommand(int id)
{
    RenderDevice* r = app->renderer;
    switch (id) {
    case CMD_EXIT: postClose(); return;
    case CMD_RESTART_GRAPHICS:
        requestRecreation(fullScreen ? WINDOW_REQUEST_FULLSCREEN : WINDOW_REQUEST_WINDOWED);
        return;
    case CMD_TOGGLE_CONSOLE: toggleConsole(); return;
    case CMD_FULLSCREEN: requestRecreation(WINDOW_REQUEST_FULLSCREEN); return;
    case CMD_CONFIGURE_CONTROLS:
        // One dialog at a time: the command brings the open one back rather than a second.
        if (!controlsDialog().isOpen())
            controlsDialog().open(app->keyBindings, mouseSpeed);
        return;
    case CMD_INVERT_MOUSE:
        // The flag is changed through the pointer, so the check mark must be set after the call,
        // from the new value.
        toggleFlagSetting("InvertMouse", &invertMouse);
        setCheck(id, invertMouse);
        return;
    case CMD_VSYNC:
        toggleFlagSetting("VSync", &vsync);
        setCheck(id, vsync);
        if (r)
            r->setSwapInterval(vsync ? 1 : 0);
        return;
    case CMD_ANISOTROPIC:
        toggleFlagSetting("Anisotropic", &anisotropic);
        setCheck(id, anisotropic);
        if (r) {
            // The renderer's flag alone does not reach textures that already exist, so each of
            // them is set as well; nextTexture() starts from -1 and returns -1 after the last.
            r->anisotropic = anisotropic;
            for (int t = r->nextTexture(-1); t != -1; t = r->nextTexture(t))
                r->setAnisotropic(t, anisotropic);
        }
        return;
    case CMD_SHOW_DEBUG_INFO:
        toggleFlagSetting("ShowDebugInfo", &showDebugInfo);
        setCheck(id, showDebugInfo);
        app->showDebugInfo = showDebugInfo;
        return;
    case CMD_MULTISAMPLE_OFF:
    case CMD_MULTISAMPLE_2X:
    case CMD_MULTISAMPLE_4X:
    case CMD_MULTISAMPLE_6X:
        chooseMultisampleLevel(id, &fsaaLevel);
        // The sample count is part of the context request in initGraphics(), so a new level needs
        // a new window and context.
        requestRecreation(fullScreen ? WINDOW_REQUEST_FULLSCREEN : WINDOW_REQUEST_WINDOWED);
        return;
    case CMD_TARGET_FPS_OFF:
    case CMD_TARGET_FPS_30:
    case CMD_TARGET_FPS_60:
        for (const TargetFpsChoice& choice : TARGET_FPS_CHOICES)
            if (choice.commandId == id) {
                // A choice from the menu takes effect even when the command line gave a target,
                // unlike a changed stored value in storedValueChanged().
                writeTargetFps(choice.fps);
                applyTargetFps(choice.fps);
            }
        return;
    // Only raises the flag; onFrameUi() draws the box from its next pass on, until the user closes
    // it.
    case CMD_ABOUT: aboutBoxOpen() = true; return;
    default:
        if (id >= CMD_FIRST_RESOLUTION && id <= CMD_LAST_RESOLUTION)
            chooseResolution(id);
        return;
    }
}

ControlsDialog& MainFrame::controlsDialog()
{
    // A static object, shared by all frames, so an open dialog outlives the recreation of the
    // window.
    static ControlsDialog dialog;
    return dialog;
}

bool& MainFrame::aboutBoxOpen()
{
    // Returned by reference so that callers can set it; being static, it too survives a recreated
    // window.
    static bool open = false;
    return open;
}

const char* MainFrame::aboutText()
{
    static std::string text;
    // The text is put together once, at the first call, and never altered afterwards, so the
    // returned pointer stays valid for later frames.
    if (text.empty()) {
        const std::string readme = readmePathFor(platform::programFolder());
        text = std::string(ABOUT_TEXT) + (readme.empty() ? "README.md in the fogdemo sources." : readme);
    }
    return text.c_str();
}

void MainFrame::storeConfirmedControls()
{
    // Confirmed bindings and speed are stored at once, not only at exit and close.
    writeKeyBindings(app->keyBindings, &app->storedBindings);
    writeMouseSpeed(mouseSpeed, &storedAtConstruction_);
}

// --- the UI of one frame ---

void MainFrame::onFrameUi()
{
    if (!uiEnabled())
        return;
    RenderDevice* r = app->renderer;
    // Tells the renderer that the UI makes GL calls of its own until endExternalDrawing(); the two
    // calls must stay paired around the whole UI frame.
    if (r)
        r->beginExternalDrawing();
    platform::beginUiFrame();
    // The choice is only noted here and carried out at the very end, when the UI frame is closed
    // and the renderer has its state back: a command may change menu_, the renderer's settings or
    // the window.
    const int chosen = platform::drawMainMenuBar(menu_);
    if (mouseCaptured && platform::uiMenuOpen()) {
        // A menu opened by a click while the mouse steered the camera: the pointer is the
        // menu's now, as on the desktop.
        showCursor(true);
        mouseCaptured = false;
    }
    if (hasConsole_ && console_.shown()) {
        const TextString& text = console_.outputText();
        const int key = platform::drawConsoleOutput(toUiRect(console_.outputRect()), text.data, text.length,
                                                    console_.takeScrollRequest(), console_.takePageRequest());
        if (key)
            console_.onConsoleKey(ConsoleWindow::OUTPUT_ID, key);
    }
    // Asked again because a key handled for the output area just above may have changed whether
    // the console is shown.
    if (hasConsole_ && console_.shown()) {
        const int key = platform::drawConsoleInput(toUiRect(console_.inputRect()), console_.inputLine(),
                                                   ConsoleWindow::INPUT_CAPACITY, console_.takeFocusRequest(),
                                                   recallConsoleLine, &console_);
        if (key)
            console_.onConsoleKey(ConsoleWindow::INPUT_ID, key);
    }
    // The dialog works directly on the live bindings and mouse speed, so a confirmed change steers
    // the camera from the next move; a true result only adds the storing.
    if (controlsDialog().draw(app->keyBindings, &mouseSpeed))
        storeConfirmedControls();
    // The window's return value becomes the flag, so closing the box ends its drawing with the
    // next frame.
    if (aboutBoxOpen())
        aboutBoxOpen() = platform::drawMessageWindow("About", aboutText());
    platform::endUiFrame();
    if (r)
        r->endExternalDrawing();
    // 0 means that nothing was chosen from the menu in this frame.
    if (chosen)
        onCommand(chosen);
}
