// The scene's framebuffer object: the driver's limits, the picture as a render target of the
// device, the multisampled renderbuffers and their resolve, reading and showing the picture.
#include "opengl/scene_target.h"

#include <string>

#include "opengl/extensions.h"
#include "opengl/framebuffer_render_target.h"
#include "opengl/opengl_render_device.h"
#include "opengl/screen_rectangle.h"

// --- limits ---

SceneTargetLimits readSceneTargetLimits(const GLEntryPoints& gl)
{
    SceneTargetLimits limits;
    GLint value = 0;
    gl.glGetIntegerv(GL_MAX_RENDERBUFFER_SIZE, &value);
    limits.maxRenderbufferSize = value;
    GLint viewport[2] = {0, 0};
    gl.glGetIntegerv(GL_MAX_VIEWPORT_DIMS, viewport);
    limits.maxViewportWidth = viewport[0];
    limits.maxViewportHeight = viewport[1];
    // Zeroed again before the query because a failed glGetIntegerv leaves its output untouched: a
    // limit the driver doesn't know then reads as 0, not as the limit read before it.
    value = 0;
    gl.glGetIntegerv(GL_MAX_TEXTURE_SIZE, &value);
    limits.maxTextureSize = value;
    value = 0;
    gl.glGetIntegerv(GL_MAX_SAMPLES, &value);
    limits.maxSamples = value;
    return limits;
}

std::string sceneTargetSizeProblem(const SceneTargetLimits& limits, int width, int height)
{
    // Renderbuffer and texture limits hold per side, so testing the longer side covers both; the
    // viewport limit has separate width and height values.
    const int side = width > height ? width : height;
    if (side > limits.maxRenderbufferSize)
        return "GL_MAX_RENDERBUFFER_SIZE is " + std::to_string(limits.maxRenderbufferSize);
    if (width > limits.maxViewportWidth || height > limits.maxViewportHeight)
        return "GL_MAX_VIEWPORT_DIMS is " + std::to_string(limits.maxViewportWidth) + "x" +
               std::to_string(limits.maxViewportHeight);
    if (side > limits.maxTextureSize)
        return "GL_MAX_TEXTURE_SIZE is " + std::to_string(limits.maxTextureSize);
    return std::string();
}

int sceneTargetSamples(const SceneTargetLimits& limits, int asked)
{
    // Steps of 2 keep an odd request odd: asked 8 with a limit of 4 goes 6, 4; asked 5 with a
    // limit of 2 goes 5, 3, 1; asked 1 with a limit of 0 reaches -1, which the return turns into
    // 0.
    int samples = asked > 6 ? 6 : asked;
    while (samples > 0 && samples > limits.maxSamples)
        samples -= 2;
    return samples > 0 ? samples : 0;
}

bool hasSceneTargets(const GLEntryPoints& gl)
{
    return gl.glBindFramebuffer && gl.glBlitFramebuffer && gl.glRenderbufferStorageMultisample &&
           gl.glFramebufferRenderbuffer && gl.glCheckFramebufferStatus;
}

bool hasFloatColourTargets(const GLEntryPoints& gl)
{
    return hasSceneTargets(gl) &&
           (ext::glMajorVersion >= 3 || (ext::has_GL_ARB_texture_float && ext::has_GL_ARB_color_buffer_float));
}

// --- the target ---

SceneTarget::SceneTarget(OpenGLRenderDevice& device) : device_(device), gl_(device.entryPoints()) {}

SceneTarget::~SceneTarget() { release(); }

bool SceneTarget::prepare(int width, int height, int samples, int format)
{
    // Compares the request with askedSamples_, not samples_: if 6 was asked and 4 granted,
    // comparing with samples_ would rebuild the target on every call.
    if (exists() && width == width_ && height == height_ && samples == askedSamples_ && format == format_)
        return true;
    // Released before the checks below, so a failed prepare leaves exists() false and not an old
    // target of another size.
    release();
    if (!hasSceneTargets(gl_) || width <= 0 || height <= 0)
        return false;
    picture_ = device_.createRenderTarget(width, height, format, false, false);
    if (picture_ < 0)
        return false;
    // Set before the loop because makeMultisampled() reads the size, format_ and samples_ from the
    // members.
    width_ = width;
    height_ = height;
    format_ = format;
    askedSamples_ = samples;
    // A count the driver refuses for this format makes the framebuffer incomplete: fewer
    // samples are tried, down to none.
    for (samples_ = samples; samples_ > 0; samples_ -= 2)
        if (makeMultisampled())
            break;
    // An odd request can step past zero (3, 1, -1). At 0 the target is still usable: beginScene()
    // then draws straight into the picture.
    if (samples_ < 0)
        samples_ = 0;
    return true;
}

// Makes one attempt at the current samples_. A refused count shows up as an incomplete
// framebuffer, and everything made is released so the next attempt starts from zero names.
bool SceneTarget::makeMultisampled()
{
    const GLenum colourFormat = FramebufferRenderTarget::internalFormatOf(format_);
    GLuint names[2] = {0, 0};
    gl_.glGenRenderbuffers(2, names);
    multisampledColour_ = names[0];
    multisampledDepth_ = names[1];
    gl_.glBindRenderbuffer(GL_RENDERBUFFER, multisampledColour_);
    gl_.glRenderbufferStorageMultisample(GL_RENDERBUFFER, samples_, colourFormat, width_, height_);
    gl_.glBindRenderbuffer(GL_RENDERBUFFER, multisampledDepth_);
    // Colour and depth must have the same sample count, or the framebuffer is incomplete.
    gl_.glRenderbufferStorageMultisample(GL_RENDERBUFFER, samples_, GL_DEPTH_COMPONENT24, width_, height_);
    gl_.glBindRenderbuffer(GL_RENDERBUFFER, 0);
    GLuint framebuffer = 0;
    gl_.glGenFramebuffers(1, &framebuffer);
    multisampledFramebuffer_ = framebuffer;
    gl_.glBindFramebuffer(GL_FRAMEBUFFER, framebuffer);
    gl_.glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_RENDERBUFFER, multisampledColour_);
    gl_.glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_RENDERBUFFER, multisampledDepth_);
    const bool complete = gl_.glCheckFramebufferStatus(GL_FRAMEBUFFER) == GL_FRAMEBUFFER_COMPLETE;
    gl_.glBindFramebuffer(GL_FRAMEBUFFER, 0);
    if (!complete)
        releaseMultisampled();
    return complete;
}

// Zeroing the names makes a repeated call harmless; release() calls this even when there is no
// multisampling.
void SceneTarget::releaseMultisampled()
{
    if (multisampledFramebuffer_ != 0) {
        const GLuint framebuffer = multisampledFramebuffer_;
        gl_.glDeleteFramebuffers(1, &framebuffer);
    }
    if (multisampledColour_ != 0 || multisampledDepth_ != 0) {
        const GLuint names[2] = {multisampledColour_, multisampledDepth_};
        gl_.glDeleteRenderbuffers(2, names);
    }
    multisampledFramebuffer_ = multisampledColour_ = multisampledDepth_ = 0;
}

void SceneTarget::release()
{
    releaseMultisampled();
    if (picture_ >= 0)
        device_.deleteTexture(picture_);
    picture_ = -1;
    width_ = height_ = samples_ = askedSamples_ = format_ = 0;
}

// The downcast relies on the device's render targets being FramebufferRenderTarget objects. 0,
// returned when there is no record, is GL's name for the window's framebuffer, so callers test
// exists() first.
unsigned SceneTarget::pictureFramebuffer() const
{
    const RenderTarget* target = device_.renderTarget(picture_);
    return target ? static_cast<const FramebufferRenderTarget*>(target)->framebuffer : 0;
}

// --- drawing, reading, showing ---

void SceneTarget::beginScene()
{
    if (!exists())
        return;
    gl_.glBindFramebuffer(GL_FRAMEBUFFER, samples_ > 0 ? multisampledFramebuffer_ : pictureFramebuffer());
    gl_.glViewport(0, 0, width_, height_);
}

void SceneTarget::finishScene()
{
    if (!exists())
        return;
    const GLuint picture = pictureFramebuffer();
    if (samples_ > 0) {
        device_.setScissor(false, 0, 0, 0, 0);  // blits are cut to the scissor box
        gl_.glBindFramebuffer(GL_READ_FRAMEBUFFER, multisampledFramebuffer_);
        gl_.glBindFramebuffer(GL_DRAW_FRAMEBUFFER, picture);
        // A multisample resolve needs source and destination rectangles of equal size, so any
        // scaling waits for present(). Only colour is copied: later drawing meets the picture's
        // own depth buffer, not the scene's depths.
        gl_.glBlitFramebuffer(0, 0, width_, height_, 0, 0, width_, height_, GL_COLOR_BUFFER_BIT, GL_NEAREST);
    }
    // Rebinds both the read and draw targets, which the resolve had split; without multisampling
    // this is the whole step.
    gl_.glBindFramebuffer(GL_FRAMEBUFFER, picture);
}

// Changes only the read binding, so drawing continues wherever it was directed.
void SceneTarget::bindForReading() const
{
    if (exists())
        gl_.glBindFramebuffer(GL_READ_FRAMEBUFFER, pictureFramebuffer());
}

void SceneTarget::present(int x, int y, int width, int height)
{
    if (!exists())
        return;
    gl_.glBindFramebuffer(GL_FRAMEBUFFER, 0);
    gl_.glViewport(x, y, width, height);
    device_.setScissor(false, 0, 0, 0, 0);
    device_.setDepthTest(false);
    device_.setFaceCulling(false);
    // A channel still masked off by the scene's last pass would keep the window's old contents.
    device_.setColorMask(true, true, true, true);
    device_.pendingTexture[0] = picture_;
    device_.pendingColorCombine[0] = COMBINE_REPLACE_TEXTURE;
    device_.pendingAlphaCombine[0] = COMBINE_REPLACE_TEXTURE;
    // The pending texture and combine settings take effect here, so this must come before the
    // draw.
    device_.applyState();
    // Corners -1 to 1 fill the viewport set above, so that viewport alone places and scales the
    // picture.
    drawScreenRectangle(device_, {-1, -1, 1, 1, 0, 0, 1, 1});
}
