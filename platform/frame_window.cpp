// FrameWindow on SDL2: deferred realisation of the native window (so that a GL context can
// choose its pixel format first), geometry, cursor, and the registry that maps SDL window
// ids to frame windows for event dispatch.
#include "platform/frame_window.h"

#include <SDL.h>
#include <algorithm>
#include <cstdio>
#include <cstring>
#include <vector>

#include "platform/display_modes.h"
#include "platform/gl_context.h"
#include "platform/platform_app.h"
#include "platform/sdl_video.h"
#include "platform/ui_context.h"

namespace platform {

namespace {

// Keeps a window object apart from its native SDL window, which may come later or be replaced.
// create lists the object here and runs onCreate; realise makes the native window, unrealise drops
// it so that another can be made, and destroyWindow ends both and takes the object off the list.
// Until there is a native window, size, position and title are held in members that realise then
// uses. Event dispatch finds its target in this shared list by native id.
std::vector<FrameWindow*>& liveWindows()
{
    static std::vector<FrameWindow*> windows;
    return windows;
}

}  // namespace

FrameWindow* windowForNativeId(uint32_t id)
{
    // An unrealised window has id 0, so without the second test an id of 0 would match the first
    // such window.
    for (FrameWindow* w : liveWindows())
        if (w->nativeId() == id && id != 0)
            return w;
    return nullptr;
}

FrameWindow::FrameWindow() = default;

FrameWindow::~FrameWindow()
{
    if (created_)
        destroyWindow();
}

bool FrameWindow::create(const char* title, const Rect& rect, bool fullScreen)
{
    std::snprintf(title_, sizeof title_, "%s", title ? title : "");
    rect_ = rect;
    fullScreen_ = fullScreen;
    // Set before onCreate runs, because destroyWindow returns at once for a window that is not
    // marked as created and could not undo a refused creation.
    created_ = true;
    liveWindows().push_back(this);
    if (onCreate() == -1) {
        destroyWindow();
        return false;
    }
    // A window that nobody realised during creation (no GL context) still appears when shown.
    if (showRequested_ && !native_)
        realise(false);
    return true;
}

bool FrameWindow::realise(bool openGl)
{
    if (native_)
        return true;
    if (!ensureVideo())
        return false;
    Uint32 flags = showRequested_ ? SDL_WINDOW_SHOWN : SDL_WINDOW_HIDDEN;
    if (openGl)
        flags |= SDL_WINDOW_OPENGL;
    // An empty or inverted rectangle still gives a window of at least 1 × 1: left 10 and right 10
    // make width 0, which is raised to 1.
    int x = rect_.left, y = rect_.top, w = std::max(1, rect_.width()), h = std::max(1, rect_.height());
    DisplayModeInfo mode;
    int modeIndex = -1;
    const bool haveMode = fullScreen_ && selectedFullscreenMode(&mode, &modeIndex);
    // Full screen starts at the origin and takes the recorded mode's size; with no mode recorded
    // it keeps the rectangle's size.
    if (fullScreen_) {
        flags |= SDL_WINDOW_FULLSCREEN;
        x = y = 0;
        if (haveMode) {
            w = mode.width;
            h = mode.height;
        }
    } else {
        flags |= SDL_WINDOW_RESIZABLE;
    }
    native_ = SDL_CreateWindow(title_, x, y, w, h, flags);
    if (!native_)
        return false;
    if (fullScreen_ && haveMode)
        applySelectedFullscreenMode(native_);  // SDL attaches display modes to full-screen windows
    nativeId_ = SDL_GetWindowID(native_);
    // The size and position messages arrive after creation, as a desktop window sends them.
    postWindowGeometryMessages(this);
    return true;
}

void FrameWindow::unrealise()
{
    // The context is destroyed first, while the window it was made for still exists.
    if (glContext)
        destroyGLContext(*this);
    if (native_)
        SDL_DestroyWindow(native_);
    native_ = nullptr;
    nativeId_ = 0;
}

void FrameWindow::destroyWindow()
{
    if (!created_)
        return;
    // Cleared before the teardown, so a further call made during or after it returns at the test
    // above.
    created_ = false;
    stopUi(*this);
    if (glContext)
        destroyGLContext(*this);
    if (native_)
        SDL_DestroyWindow(native_);  // SDL returns the display to the desktop mode
    native_ = nullptr;
    nativeId_ = 0;
    auto& windows = liveWindows();
    windows.erase(std::remove(windows.begin(), windows.end(), this), windows.end());
    forgetWindowMessages(this);
    PlatformApp* app = PlatformApp::instance();
    if (app && app->m_pMainWnd == this) {
        app->m_pMainWnd = nullptr;
        postQuitMessage();
    }
}

void FrameWindow::postClose() { postCloseMessage(this); }

void FrameWindow::show()
{
    showRequested_ = true;
    if (native_)
        SDL_ShowWindow(native_);
}

void FrameWindow::raiseAndFocus()
{
    if (native_)
        SDL_RaiseWindow(native_);
}

Rect FrameWindow::windowRect() const
{
    if (!native_)
        return rect_;
    // SDL gives a position and a size, so the far edges are computed: a 640 × 480 window at (100,
    // 50) has right 740 and bottom 530.
    Rect r;
    int w = 0, h = 0;
    SDL_GetWindowPosition(native_, &r.left, &r.top);
    SDL_GetWindowSize(native_, &w, &h);
    r.right = r.left + w;
    r.bottom = r.top + h;
    return r;
}

void FrameWindow::clientSize(int* width, int* height) const
{
    if (!native_) {
        *width = rect_.width();
        *height = rect_.height();
        return;
    }
    SDL_GetWindowSize(native_, width, height);
}

void FrameWindow::setTitle(const char* title)
{
    // A title longer than 255 bytes is cut to fit. The copy is kept even without a native window,
    // since realise passes it on later.
    std::snprintf(title_, sizeof title_, "%s", title ? title : "");
    if (native_)
        SDL_SetWindowTitle(native_, title_);
}

void FrameWindow::showCursor(bool visible) { SDL_ShowCursor(visible ? SDL_ENABLE : SDL_DISABLE); }

void FrameWindow::setCursorPos(int x, int y)
{
    // SDL reports a warp as a mouse motion event, so a move made here comes back through the event
    // queue.
    if (native_)
        SDL_WarpMouseInWindow(native_, x, y);
}

// The platform:: prefix is needed: inside the class the bare name finds this member, not the
// function of the UI layer.
bool FrameWindow::uiWantsKeyboard() const { return uiEnabled_ && platform::uiWantsKeyboard(); }

bool FrameWindow::uiTakesClickAt(int x, int y) const { return uiEnabled_ && platform::uiTakesClickAt(x, y); }

}  // namespace platform
