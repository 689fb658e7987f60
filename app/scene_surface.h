// SceneSurface: where each frame's scene is drawn, and at what size. Interactively the scene
// goes straight into the window, unless a target frame rate has it drawn at a smaller scale
// or 16-bit fog needs float colour: then it goes into a framebuffer object (SceneTarget) and
// is shown in the window filtered up to its size, before the counter, overlay and menus are
// drawn at the window's own size. Batch runs draw into a framebuffer object of exactly the
// asked size, whatever the window, the menu bar or the display; the window shows it fitted
// into its scene area (not at all off-screen, where nobody sees it). Captures read the scene
// from wherever it was drawn.
#pragma once

#include <memory>
#include <string>

#include "app/resolution_controller.h"

class OpenGLRenderDevice;
class SceneTarget;

class SceneSurface {
public:
    // What this run asks of the scene's surface.
    struct Plan {
        bool exactSize = false;  // batch runs: width × height whatever the window
        int width = 0, height = 0;
        int samples = 0;           // multisampling of a target
        bool floatColour = false;  // RGBA16F instead of RGBA8
        bool showInWindow = true;  // false off-screen: the window is shown to nobody
    };

    SceneSurface();
    ~SceneSurface();

    // The context is made. False when the plan cannot be had: *problem says why, and
    // *usage tells a size the driver cannot hold (a usage error) from a failure. A
    // framebuffer object is made only with the first frame that needs it.
    bool start(OpenGLRenderDevice& device, const Plan& plan, std::string* problem, bool* usage);
    // Before the context goes.
    void stop();

    // 0: off; the scale is then 1. Ignored with a fixed scale.
    void setTargetFps(int fps);
    int targetFps() const { return controller_.targetFps(); }

    // --- each frame ---
    // Chooses this frame's surface from the last frame's time (milliseconds, start to
    // start; 0 when there is none) and directs drawing into it with its viewport. The
    // window's scene area is windowWidth × windowHeight. False when a target the run needs
    // cannot be made (the scene then goes into the window).
    bool beginFrame(int windowWidth, int windowHeight, double lastFrameMs);
    // The scene is drawn: a target's multisampling is resolved.
    void sceneFinished();
    // Shows a target's picture in the window (nothing when the scene went there directly);
    // the window's framebuffer is bound afterwards, with the viewport over its scene area.
    void present(int windowWidth, int windowHeight);
    // With the scene in a target: makes its picture the framebuffer read from, and gives
    // its size.
    void bindTargetForReading(int* width, int* height);

    bool inTarget() const { return inTarget_; }
    // The scene is in a float (RGBA16F) target: the fog's thickness keeps 16 bits.
    bool floatColour() const { return inTarget_ && plan_.floatColour; }
    // Every frame's scene goes into a float target (16-bit fog).
    bool floatColourPlanned() const { return plan_.floatColour; }
    // A multisampled framebuffer object cannot be copied from (glCopyTexSubImage2D) before
    // it is resolved.
    bool inMultisampledTarget() const;
    bool exactSize() const { return plan_.exactSize; }
    int width() const { return drawnWidth_; }  // this frame's scene
    int height() const { return drawnHeight_; }
    // The whole size the scale applies to: the asked size, or the window's scene area.
    int fullWidth() const { return fullWidth_; }
    int fullHeight() const { return fullHeight_; }
    float scale() const { return scale_; }
    // The samples of the scene: the target's in a batch run (as planned until it is
    // made), else -1 (the window's).
    int targetSamples() const;

private:
    OpenGLRenderDevice* device_ = nullptr;
    std::unique_ptr<SceneTarget> target_;
    ResolutionController controller_;
    Plan plan_;
    bool inTarget_ = false;
    int drawnWidth_ = 0, drawnHeight_ = 0;
    int fullWidth_ = 0, fullHeight_ = 0;
    float scale_ = 1.0f;
};
