// MainFrame: the one top-level window. Each instance carries one display configuration: it
// reads its settings when constructed, switches to full screen if asked, creates the window,
// has the rendering context created and the demo loaded on it, and on close releases them
// and stores its settings. A mode change never touches a living window: the application's
// windowRequest records what the next window must be, and the main loop builds it.
#pragma once

#include "platform/frame_window.h"

class AppFramework;

class MainFrame : public platform::FrameWindow {
public:
    MainFrame(AppFramework* app, int request);
    ~MainFrame() override;

    int onCreate() override;
    void onSize(int clientWidth, int clientHeight) override;
    void onClose() override;
    void onKeyDown(int virtualKey, bool repeat) override;
    void onKeyUp(int virtualKey) override;

    AppFramework* app;
    bool fullScreen = false;
    bool started = false;
    int fsaaLevel = 0;
    int refreshRate = 85;
    platform::Rect windowRect;
};
