// The scene's surface frame by frame (see scene_surface.h).
#include "app/scene_surface.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "opengl/opengl_render_device.h"
#include "opengl/render_target.h"
#include "opengl/scene_target.h"

namespace {

// Picks the surface each frame's scene is drawn into, the window's own framebuffer or an offscreen
// target, and brings a target's picture back to the window. start checks the plan against the
// driver; after it, each frame goes through beginFrame, sceneFinished and present in that order.
// beginFrame settles inTarget_, and the later steps follow that flag, so sceneFinished and present
// do nothing when the scene went straight into the window.
std::string sizeText(int width, int height) { return std::to_string(width) + "x" + std::to_string(height); }

}  // namespace

SceneSurface::SceneSurface() = default;

SceneSurface::~SceneSurface() = default;

bool SceneSurface::start(OpenGLRenderDevice& device, const Plan& plan, std::string* problem, bool* usage)
{
    // A repeated start drops the former target before the new device takes its place.
    stop();
    device_ = &device;
    plan_ = plan;
    target_.reset(new SceneTarget(device));
    *usage = false;
    if (!plan.exactSize)
        return true;
    const GLEntryPoints& gl = device.entryPoints();
    const std::string size = sizeText(plan.width, plan.height);
    if (!hasSceneTargets(gl)) {
        *problem = "cannot draw the scene at exactly " + size +
                   ": the driver has no framebuffer objects with blits (OpenGL 3.0 or GL_ARB_framebuffer_object)";
        return false;
    }
    const SceneTargetLimits limits = readSceneTargetLimits(gl);
    const std::string limit = sceneTargetSizeProblem(limits, plan.width, plan.height);
    if (!limit.empty()) {
        *problem = "the scene size " + size + " is more than this driver draws: " + limit;
        *usage = true;
        return false;
    }
    // The plan keeps the sample count granted under the driver's limits, so beginFrame and
    // targetSamples work with the same number.
    plan_.samples = sceneTargetSamples(limits, plan.samples);
    // The target itself is made by the first frame's beginning, at the scale that frame asks for.
    return true;
}

void SceneSurface::stop()
{
    target_.reset();
    device_ = nullptr;
    inTarget_ = false;
}

void SceneSurface::setTargetFps(int fps)
{
    // Naming the same rate again leaves the controller's state untouched.
    if (fps != controller_.targetFps())
        controller_.setTargetFps(fps);
}

bool SceneSurface::inMultisampledTarget() const { return inTarget_ && target_->samples() > 0; }

int SceneSurface::targetSamples() const
{
    if (!plan_.exactSize || !target_)
        return -1;
    return target_->exists() ? target_->samples() : plan_.samples;
}

bool SceneSurface::beginFrame(int windowWidth, int windowHeight, double lastFrameMs)
{
    if (!device_)
        return false;
    const GLEntryPoints& gl = device_->entryPoints();
    // The controller hears of every frame's time, also of those drawn into the window, because its
    // scale decides below whether a target is needed.
    scale_ = controller_.frameDrawn(lastFrameMs);
    fullWidth_ = plan_.exactSize ? plan_.width : windowWidth;
    fullHeight_ = plan_.exactSize ? plan_.height : windowHeight;
    const bool wanted = plan_.exactSize || plan_.floatColour || scale_ < 1.0f;
    // A scene area without width or height gets no target, and ok stays true: that is not reported
    // as a failure.
    inTarget_ = wanted && fullWidth_ > 0 && fullHeight_ > 0;
    bool ok = true;
    if (inTarget_) {
        // At a scale of 0.81, 800 x 600 becomes 648 x 486; the lower bound of 1 keeps a tiny area
        // from rounding to nothing.
        const int width = std::max(1, static_cast<int>(std::lround(fullWidth_ * scale_)));
        const int height = std::max(1, static_cast<int>(std::lround(fullHeight_ * scale_)));
        const int format = plan_.floatColour ? RENDER_TARGET_RGBA16F : RENDER_TARGET_RGBA8;
        // A failed prepare clears the flag, so this frame falls through to the window and present
        // leaves it alone.
        inTarget_ = target_->prepare(width, height, plan_.samples, format);
        ok = inTarget_;
    }
    if (inTarget_) {
        target_->beginScene();
        drawnWidth_ = target_->width();
        drawnHeight_ = target_->height();
        return true;
    }
    // The pointer is null on a driver without framebuffer objects, where the window's is the only
    // one.
    if (gl.glBindFramebuffer)
        gl.glBindFramebuffer(GL_FRAMEBUFFER, 0);
    gl.glViewport(0, 0, windowWidth, windowHeight);
    drawnWidth_ = windowWidth;
    drawnHeight_ = windowHeight;
    return ok;
}

void SceneSurface::sceneFinished()
{
    if (inTarget_)
        target_->finishScene();
}

void SceneSurface::present(int windowWidth, int windowHeight)
{
    if (!inTarget_)
        return;
    const GLEntryPoints& gl = device_->entryPoints();
    if (!plan_.showInWindow || windowWidth <= 0 || windowHeight <= 0) {
        gl.glBindFramebuffer(GL_FRAMEBUFFER, 0);
        gl.glViewport(0, 0, windowWidth, windowHeight);
        return;
    }
    int x = 0, y = 0, width = windowWidth, height = windowHeight;
    if (plan_.exactSize) {
        // The asked size fitted into the window with its aspect; the bars beside it are
        // cleared.
        const double fit = std::min(static_cast<double>(windowWidth) / fullWidth_,
                                    static_cast<double>(windowHeight) / fullHeight_);
        // For example, 1920 x 1080 in an 800 x 600 window: fit is 0.4167, the picture 800 x 450,
        // and y 75.
        width = std::max(1, static_cast<int>(std::lround(fullWidth_ * fit)));
        height = std::max(1, static_cast<int>(std::lround(fullHeight_ * fit)));
        x = (windowWidth - width) / 2;
        y = (windowHeight - height) / 2;
        if (width != windowWidth || height != windowHeight) {
            gl.glBindFramebuffer(GL_FRAMEBUFFER, 0);
            // glClear obeys the scissor and the colour mask; left as the scene set them, they
            // could keep old pixels in the bars.
            device_->setScissor(false, 0, 0, 0, 0);
            device_->setColorMask(true, true, true, true);
            gl.glClear(GL_COLOR_BUFFER_BIT);
        }
    }
    target_->present(x, y, width, height);
    gl.glViewport(0, 0, windowWidth, windowHeight);
}

void SceneSurface::bindTargetForReading(int* width, int* height)
{
    if (inTarget_)
        target_->bindForReading();
    *width = drawnWidth_;
    *height = drawnHeight_;
}
