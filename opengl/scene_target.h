// SceneTarget: the framebuffer object the scene is drawn into when it does not go straight
// into the window — batch runs at exactly the asked size, the scene at a scale of the window
// (dynamic resolution), float colour for smooth fog. The finished picture is a render target
// of the device's texture table (RGBA8 or RGBA16F with a 24-bit depth buffer, as the window
// has, whose alpha the fog passes use); with multisampling the scene is drawn into
// multisampled renderbuffers of the same formats and resolved into it by a blit. The picture
// is read by captures and shown in the window as a linearly filtered rectangle.
// Needs OpenGL 3.0 or GL_ARB_framebuffer_object (framebuffer blits).
#pragma once

#include <string>

#include "opengl/gl_entry_points.h"

class OpenGLRenderDevice;

// What the driver can hold, as it says.
struct SceneTargetLimits {
    int maxRenderbufferSize = 0;  // GL_MAX_RENDERBUFFER_SIZE
    int maxViewportWidth = 0;     // GL_MAX_VIEWPORT_DIMS
    int maxViewportHeight = 0;
    int maxTextureSize = 0;  // GL_MAX_TEXTURE_SIZE: the picture is a texture
    int maxSamples = 0;      // GL_MAX_SAMPLES
};

SceneTargetLimits readSceneTargetLimits(const GLEntryPoints& gl);
// Empty when a width × height target fits the limits; else the first limit it passes, as
// "GL_MAX_RENDERBUFFER_SIZE is 8192".
std::string sceneTargetSizeProblem(const SceneTargetLimits& limits, int width, int height);
// The sample count a target gets for a request: 6, 4, 2, 0 stepped down to what the driver
// holds, as the window's context steps down.
int sceneTargetSamples(const SceneTargetLimits& limits, int asked);
// Whether this context's entry points can make and resolve a scene target.
bool hasSceneTargets(const GLEntryPoints& gl);
// Whether the driver can blend into a float (RGBA16F) colour target: OpenGL 3.0, or float
// textures with float colour buffers (loadExtensions() has run).
bool hasFloatColourTargets(const GLEntryPoints& gl);

class SceneTarget {
public:
    explicit SceneTarget(OpenGLRenderDevice& device);
    ~SceneTarget();  // releases what it holds: the context must still exist
    SceneTarget(const SceneTarget&) = delete;
    SceneTarget& operator=(const SceneTarget&) = delete;

    // Makes the target for width × height with samples (0: none; a count the driver refuses
    // is stepped down) and a render-target format code (RENDER_TARGET_RGBA8 or
    // RENDER_TARGET_RGBA16F). Keeps the target it has when nothing changed. False, and no
    // target, when the driver cannot make it.
    bool prepare(int width, int height, int samples, int format);
    void release();
    bool exists() const { return picture_ >= 0; }

    int width() const { return width_; }
    int height() const { return height_; }
    int samples() const { return samples_; }
    int format() const { return format_; }

    // Directs drawing into the target, the viewport over all of it.
    void beginScene();
    // The scene is drawn: multisampling is resolved into the picture, and drawing goes on
    // into the picture (what is drawn now, such as an overlay, is in captures but not
    // multisampled).
    void finishScene();
    // Makes the picture the framebuffer that pixels are read from (captures).
    void bindForReading() const;
    // Draws the picture into the window's framebuffer over the viewport rectangle given (in
    // window pixels), linearly filtered, with depth test, culling, blending and scissor off;
    // the window's framebuffer stays bound and the viewport is left at that rectangle.
    void present(int x, int y, int width, int height);

private:
    bool makeMultisampled();
    void releaseMultisampled();
    unsigned pictureFramebuffer() const;

    OpenGLRenderDevice& device_;
    const GLEntryPoints& gl_;
    int picture_ = -1;  // the render target's texture index
    int width_ = 0, height_ = 0, samples_ = 0, format_ = 0;
    int askedSamples_ = 0;  // what prepare was asked for: the same request keeps the target
    unsigned multisampledFramebuffer_ = 0;
    unsigned multisampledColour_ = 0;
    unsigned multisampledDepth_ = 0;
};
