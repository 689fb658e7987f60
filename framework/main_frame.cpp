// The main window's construction, creation, size handling and close.
#include "framework/main_frame.h"

#include <algorithm>

#include "framework/app_framework.h"
#include "platform/system.h"
#include "platform/virtual_keys.h"

namespace {

// An 800 × 600 rectangle centred on the screen (or the --size of this run).
platform::Rect centredRectangle(int width, int height)
{
    int sw = 0, sh = 0;
    platform::screenSize(&sw, &sh);
    platform::Rect r;
    // On a 1920 × 1080 screen, 800 × 600 gives left 560, right 1360, top 240 and bottom 840. A
    // size larger than the screen is clamped to its edges.
    r.left = std::max(0, (sw - width) / 2);
    r.right = std::min(sw, (sw + width) / 2);
    r.top = std::max(0, (sh - height) / 2);
    r.bottom = std::min(sh, (sh + height) / 2);
    return r;
}

} // namespace

MainFrame::MainFrame(AppFramework* application, int request) : app(application)
{
    fullScreen = request == WINDOW_FULLSCREEN;
    // Width and height fall back separately, so giving one of them keeps the default for the
    // other.
    const int w = app->options.sceneWidth > 0 ? app->options.sceneWidth : 800;
    const int h = app->options.sceneHeight > 0 ? app->options.sceneHeight : 600;
    windowRect = centredRectangle(w, h);
    create("Render", windowRect, fullScreen);
}

MainFrame::~MainFrame() = default;

int MainFrame::onCreate()
{
    app->windowRequest = WINDOW_NONE;
    show();
    started = app->initGraphics(this, fsaaLevel, fullScreen, refreshRate);
    // The demo loads only once graphics are up; started ends true only if both steps succeed.
    if (started)
        started = app->load();
    if (!started)
        postClose();
    return 0;
}

void MainFrame::onSize(int clientWidth, int clientHeight)
{
    // The menu bar takes its height from the client area, so the viewport gets only the remainder.
    app->setViewport(clientWidth, clientHeight - menuBarHeight());
}

void MainFrame::onClose()
{
    // A start that failed skips unload, while the graphics exit runs either way and comes before
    // the window is destroyed.
    if (started)
        app->unload();
    app->exitGraphics(this);
    destroyWindow();
}

void MainFrame::onKeyDown(int virtualKey, bool)
{
    // The application sees Escape too, before the close is posted.
    app->onKey(virtualKey, true);
    if (virtualKey == platform::VK_ESCAPE)
        postClose();
}

void MainFrame::onKeyUp(int virtualKey)
{
    app->onKey(virtualKey, false);
}
