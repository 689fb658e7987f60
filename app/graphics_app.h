// GraphicsApp: the OpenGL layer of the application object. It binds a context to the main
// window (pixel format from the application's request, extensions, initial state, the
// render device), sets the viewport, swaps, adds the console's GL questions, draws
// bitmap text, reports GL errors and takes screenshots of the finished frame.
#pragma once

#include "app/app_framework.h"
#include "app/screenshot_note.h"
#include "opengl/gl_entry_points.h"
#include "platform/gl_context.h"

class OpenGLRenderDevice;

class GraphicsApp : public AppFramework {
public:
    GraphicsApp();
    ~GraphicsApp() override;

    TextString collectErrors() override;
    void setViewport(int width, int height) override;
    // The renderer and the scene's size.
    void describeForOverlay(DebugInfo& info) override;
    // False (and no renderer) when no context can be made for the window.
    bool initGraphics(platform::FrameWindow* window, int multisample, bool fullScreen, int refreshRate) override;
    void swapBuffers() override;
    void exitGraphics(platform::FrameWindow* window) override;
    // Asks for a screenshot of the next finished frame (the back buffer is undefined after a
    // swap, so the frame is read just before its swap, in finishFrame).
    void takeScreenshot() override;
    void drawText(const char* text, float x, float y, float charWidth, float charHeight) override;
    // Serves a pending screenshot: ScreenShot00.png … ScreenShot99.png in the desktop folder
    // (the home folder when there is none), the first free number; where it went (or why
    // not) is a line on standard output (error), in the console and on screen for two
    // seconds.
    void finishFrame() override;
    // Writes the scene area of the finished frame (the viewport, below the menu bar) to path.
    bool captureFrame(const char* path) override;

    bool screenshotRequested() const { return screenshotRequested_; }
    // What the window's context has (bits and samples), and the samples it was asked for.
    const platform::GLContextInfo& contextInfo() const { return contextInfo_; }
    int fsaaAsked() const { return fsaaAsked_; }
    // The GL calls of this layer; the core set until a context exists.
    const GLEntryPoints& entryPoints() const { return gl_; }
    // The renderer by its own type, for drawing through its entry points (null without a
    // context).
    OpenGLRenderDevice* glDevice() const { return device_; }

private:
    // The console's questions to the context: vendor, renderer, version, extensions.
    void addGLCommands();
    void sceneSize(int* width, int* height) const;
    void saveScreenshot();

    GLEntryPoints gl_;
    platform::GLContextInfo contextInfo_;
    platform::FrameWindow* window_ = nullptr;
    OpenGLRenderDevice* device_ = nullptr;  // the renderer, by its own type
    int viewportWidth_ = 0;
    int viewportHeight_ = 0;
    int fsaaAsked_ = 0;
    bool screenshotRequested_ = false;
    ScreenshotNote screenshotNote_;
};
