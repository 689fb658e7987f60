// FrameWindow: the top-level window base standing in for the desktop frame-window class.
// One virtual handler per window message; SDL events are translated into these calls by
// the message queue (platform_app.cpp). The native window is realised when its GL context
// is created (so the pixel format fits the request) or when it is first shown.
#pragma once

#include <cstdint>

struct SDL_Window;  // opaque outside platform/

namespace platform {

struct Rect {
    int left = 0, top = 0, right = 0, bottom = 0;
    int width() const { return right - left; }
    int height() const { return bottom - top; }
};

// Flag bits of a system-key message, as the desktop delivers them in the key data's high word.
constexpr unsigned KEYFLAG_ALT_DOWN = 0x2000;
constexpr unsigned KEYFLAG_PREVIOUS_DOWN = 0x4000;

class FrameWindow {
public:
    FrameWindow();
    virtual ~FrameWindow();
    FrameWindow(const FrameWindow&) = delete;
    FrameWindow& operator=(const FrameWindow&) = delete;

    // Creates the window with a title and a rectangle in screen coordinates (for a windowed
    // window the rectangle is its whole client area, menu bar included). Runs onCreate
    // before it returns; false when onCreate answered −1 (the window is then destroyed).
    // A full-screen window takes the display mode chosen with selectFullscreenMode.
    bool create(const char* title, const Rect& rect, bool fullScreen);

    // Queues a close request, handled between frames like any other message.
    void postClose();
    // Destroys the native window. If this is the application's main window, its pointer is
    // cleared and the quit message is posted.
    void destroyWindow();
    bool exists() const { return created_; }

    void show();
    void raiseAndFocus();
    Rect windowRect() const;  // position and size in screen coordinates
    void clientSize(int* width, int* height) const;
    bool isFullScreen() const { return fullScreen_; }
    void setTitle(const char* title);

    // The cursor. Positions are window coordinates.
    void showCursor(bool visible);
    void setCursorPos(int x, int y);

    // Height in pixels of the menu bar drawn over the top of the window (0 without one).
    // The scene's area is the client area below it.
    void setMenuBarHeight(int height) { menuBarHeight_ = height; }
    int menuBarHeight() const { return menuBarHeight_; }

    // Whether the immediate-mode UI (menus, console, dialogs) is drawn in this window and
    // gets its input events before the window does.
    void enableUi(bool enabled) { uiEnabled_ = enabled; }
    bool uiEnabled() const { return uiEnabled_; }
    // Whether the UI wanted the keyboard in the last event it saw.
    bool uiWantsKeyboard() const;
    // Whether a click at (x, y) goes to the UI rather than to the window (ui_context.h).
    bool uiTakesClickAt(int x, int y) const;

    // --- message handlers (defaults do nothing unless noted) ---
    virtual int onCreate() { return 0; }
    virtual void onSize(int /*clientWidth*/, int /*clientHeight*/) {}
    virtual void onWindowPosChanged(int /*x*/, int /*y*/, int /*cx*/, int /*cy*/, bool /*sizeChanged*/) {}
    virtual void onClose() { destroyWindow(); }  // default: destroy
    virtual void onKeyDown(int /*virtualKey*/, bool /*repeat*/) {}
    // A key-down that went to the UI (a focused console line or dialog) instead of onKeyDown;
    // the window may still act on a key of its own, as a console key that closes the console.
    virtual void onUiKeyDown(int /*virtualKey*/) {}
    virtual void onKeyUp(int /*virtualKey*/) {}
    virtual void onSysKeyDown(int /*virtualKey*/, unsigned /*flags*/) {}
    virtual void onLButtonDown(int /*x*/, int /*y*/) {}
    virtual void onLButtonUp(int /*x*/, int /*y*/) {}
    virtual void onRButtonDown(int /*x*/, int /*y*/) {}
    virtual void onRButtonUp(int /*x*/, int /*y*/) {}
    virtual void onMouseMove(int /*x*/, int /*y*/) {}
    virtual void onKillFocus() {}
    virtual void onCommand(int /*id*/) {}
    // Once a frame, after the scene and before the swap: the window draws its UI.
    virtual void onFrameUi() {}

    // --- for the platform layer itself ---
    SDL_Window* nativeWindow() const { return native_; }
    uint32_t nativeId() const { return nativeId_; }
    bool realise(bool openGl);  // creates the native window if it does not exist yet
    void unrealise();           // destroys the native window only (before a new pixel format)
    void* glContext = nullptr;  // owned by gl_context.cpp

private:
    SDL_Window* native_ = nullptr;
    uint32_t nativeId_ = 0;
    char title_[256] = {};
    Rect rect_;
    bool fullScreen_ = false;
    bool created_ = false;
    bool showRequested_ = false;
    bool uiEnabled_ = false;
    int menuBarHeight_ = 0;
};

// The window that receives the events of a native window id (null when none).
FrameWindow* windowForNativeId(uint32_t id);

}  // namespace platform
