// SceneDemoApp: the application class of the program. Until the demo sequence lands it is a
// stand-in that opens the context and clears every frame, so the frame loop can run.
#pragma once

#include "framework/app_framework.h"

class SceneDemoApp : public AppFramework {
public:
    PixelFormatRequest getPixelFormat() override;
    bool initGraphics(platform::FrameWindow* window, int multisample, bool fullScreen, int refreshRate) override;
    void exitGraphics(platform::FrameWindow* window) override;
    void setViewport(int width, int height) override;
    bool renderFrame() override;
    void swapBuffers() override;

private:
    platform::FrameWindow* window_ = nullptr;
};
