// GraphicsApp: the OpenGL layer of the application object. It binds a context to the main
// window (pixel format from the application's request, extensions, initial state, the
// render device), directs each frame's scene to its surface (the window, or a framebuffer
// object: see SceneSurface), sets the viewport, swaps, adds the console's GL questions,
// draws bitmap text, reports GL errors and takes screenshots of the finished frame.
#pragma once

#include <cstdint>

#include "app/app_framework.h"
#include "app/scene_surface.h"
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
    // Writes the finished scene of this frame to path: the framebuffer object it was drawn
    // into, or the scene area of the window (below the menu bar).
    bool captureFrame(const char* path) override;

    // --- the scene's surface ---
    // Chooses where this frame's scene is drawn and directs drawing there.
    void beginFrame() override;
    // Resolves the scene's multisampling; the batch captures read the scene after this.
    void sceneFinished() override;
    bool overlayGoesWithScene() override;
    // Exports, timed screenshots and the self-check keep the whole size whatever it says.
    void setTargetFps(int fps) override;
    void presentScene() override;
    // Makes the framebuffer that holds the finished scene the one pixels are read from,
    // and gives the scene's size (the asked size in a batch run).
    void bindSceneForReading(int* width, int* height);
    const SceneSurface& sceneSurface() const { return surface_; }
    // The multisampling the scene got: the framebuffer object's in a batch run, else the
    // window's.
    int sceneSamples() const;

    bool screenshotRequested() const { return screenshotRequested_; }
    // What the window's context has (bits and samples), and the samples it was asked for.
    const platform::GLContextInfo& contextInfo() const { return contextInfo_; }
    int fsaaAsked() const { return fsaaAsked_; }
    // The camera's matrices for this frame: projection as it stands, and modelView made from
    // angles and position (the view rotated, then moved to the camera), both loaded into GL.
    void loadCameraMatrices();
    // The GL calls of this layer; the core set until a context exists.
    const GLEntryPoints& entryPoints() const { return gl_; }
    // The renderer by its own type, for drawing through its entry points (null without a
    // context).
    OpenGLRenderDevice* glDevice() const { return device_; }

private:
    // The console's questions to the context: vendor, renderer, version, extensions.
    void addGLCommands();
    // The window's client area below the menu bar.
    void windowSceneSize(int* width, int* height) const;
    // Starts the scene's surface for this run; false (said on standard error, the exit
    // status raised) when the run's scene cannot be drawn as asked.
    bool startSceneSurface();
    // Makes the window's framebuffer the one read from; its scene area's size.
    void bindWindowForReading(int* width, int* height);
    // Writes the finished scene (sceneOnly) or the window's scene area (the Screenshot key,
    // with the counter and overlay over a scene drawn elsewhere) to path.
    bool capture(const char* path, bool sceneOnly);
    void saveScreenshot();

    GLEntryPoints gl_;
    platform::GLContextInfo contextInfo_;
    platform::FrameWindow* window_ = nullptr;
    OpenGLRenderDevice* device_ = nullptr;  // the renderer, by its own type
    int viewportWidth_ = 0;
    int viewportHeight_ = 0;
    int fsaaAsked_ = 0;
    bool screenshotRequested_ = false;
    SceneSurface surface_;
    bool newContext_ = true;      // no frame drawn with this context yet
    bool surfaceFailed_ = false;  // a batch run's framebuffer object could not be made
    ScreenshotNote screenshotNote_;
};
