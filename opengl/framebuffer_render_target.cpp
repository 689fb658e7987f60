// Render targets on framebuffer objects: creation with completeness check, binding for
// drawing with the target's viewport, cube-face selection and mipmap regeneration.
#include "opengl/framebuffer_render_target.h"

// Builds an off-screen image that can be drawn into and then sampled. create() makes the texture,
// framebuffer and depth buffer; until it has succeeded, makeCurrent() and setCubeFace() return
// false. makeCurrent() also raises drawnInto_, from which bindAsTexture() decides whether the
// smaller mipmap levels are stale. The entry-point table is held by reference, so it must outlive
// the target.
FramebufferRenderTarget::FramebufferRenderTarget(const GLEntryPoints& entryPoints) : gl(entryPoints) {}

// GL objects are freed by destroy(), while the context exists.
FramebufferRenderTarget::~FramebufferRenderTarget() = default;

// After 0 the codes come in groups of three: 5 gives GL_RGBA16F, for instance. A code outside 0 to
// 9 gives 0, on which create() refuses.
unsigned FramebufferRenderTarget::internalFormatOf(int format)
{
    if (format == 0)
        return GL_RGBA8;
    if (format >= 1 && format <= 3)
        return GL_RGBA16;
    if (format >= 4 && format <= 6)
        return GL_RGBA16F;
    if (format >= 7 && format <= 9)
        return GL_RGBA32F;
    return 0;
}

// One missing entry rules the whole feature out, so create() can call these functions without
// testing each pointer.
bool FramebufferRenderTarget::hasFramebufferObjects() const
{
    return gl.glGenFramebuffers && gl.glDeleteFramebuffers && gl.glBindFramebuffer && gl.glFramebufferTexture2D &&
           gl.glCheckFramebufferStatus && gl.glGenRenderbuffers && gl.glDeleteRenderbuffers && gl.glBindRenderbuffer &&
           gl.glRenderbufferStorage && gl.glFramebufferRenderbuffer && gl.glGenerateMipmap;
}

unsigned FramebufferRenderTarget::target() const { return cubeMap ? GL_TEXTURE_CUBE_MAP : GL_TEXTURE_2D; }

void FramebufferRenderTarget::attachColour()
{
    // The six face targets have consecutive values in the order +X, -X, +Y, -Y, +Z, -Z, so face 2
    // attaches +Y. The attachment goes to whichever framebuffer is bound, so callers bind theirs
    // first.
    const GLenum attached = cubeMap ? GL_TEXTURE_CUBE_MAP_POSITIVE_X + face : GL_TEXTURE_2D;
    gl.glFramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, attached, texture, 0);
}

bool FramebufferRenderTarget::create(int w, int h, bool withMipmaps, bool cube, int format)
{
    const GLenum internal = internalFormatOf(format);
    // Refusals come before destroy(), so a bad argument leaves an existing target as it was. GL
    // requires cube map faces to be square.
    if (!hasFramebufferObjects() || internal == 0 || w <= 0 || h <= 0 || (cube && w != h))
        return false;
    destroy();
    width = w;
    height = h;
    mipmaps = withMipmaps;
    cubeMap = cube;
    face = 0;

    // The texture is bound directly, not through the render-state cache; the device
    // restores the cached binding afterwards.
    GLuint name = 0;
    gl.glGenTextures(1, &name);
    texture = name;
    gl.glBindTexture(target(), texture);
    gl.glTexParameteri(target(), GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
    gl.glTexParameteri(target(), GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
    gl.glTexParameteri(target(), GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    // GL's default minification filter reads mipmaps, and a texture with only level 0 would be
    // incomplete under it.
    gl.glTexParameteri(target(), GL_TEXTURE_MIN_FILTER, mipmaps ? GL_LINEAR_MIPMAP_LINEAR : GL_LINEAR);
    // No pixels are passed below, so the type only has to be valid beside GL_RGBA; codes 1 to 3
    // can take GL_UNSIGNED_BYTE although they store 16 bits.
    const GLenum type = format >= 4 ? GL_FLOAT : GL_UNSIGNED_BYTE;
    const int faces = cubeMap ? 6 : 1;
    // A cube map is complete only when its six faces share one size and format.
    for (int i = 0; i < faces; ++i) {
        const GLenum imageTarget = cubeMap ? GL_TEXTURE_CUBE_MAP_POSITIVE_X + i : GL_TEXTURE_2D;
        gl.glTexImage2D(imageTarget, 0, static_cast<GLint>(internal), width, height, 0, GL_RGBA, type, nullptr);
    }
    if (mipmaps)
        gl.glGenerateMipmap(target());  // allocates the chain, so the texture is complete

    // The caller's framebuffer is remembered so that creating a target does not redirect drawing
    // in progress.
    GLint previous = 0;
    gl.glGetIntegerv(GL_FRAMEBUFFER_BINDING, &previous);
    GLuint object = 0;
    gl.glGenFramebuffers(1, &object);
    framebuffer = object;
    gl.glBindFramebuffer(GL_FRAMEBUFFER, framebuffer);
    attachColour();
    GLuint depth = 0;
    gl.glGenRenderbuffers(1, &depth);
    depthBuffer = depth;
    gl.glBindRenderbuffer(GL_RENDERBUFFER, depthBuffer);
    // One depth buffer serves all six faces of a cube map, so depth left by one face is still
    // there for the next until it is cleared.
    gl.glRenderbufferStorage(GL_RENDERBUFFER, GL_DEPTH_COMPONENT24, width, height);
    gl.glBindRenderbuffer(GL_RENDERBUFFER, 0);
    gl.glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_RENDERBUFFER, depthBuffer);
    // The status is that of the bound framebuffer, so it is read before the previous binding
    // returns. It catches a format the driver cannot render to.
    const bool complete = gl.glCheckFramebufferStatus(GL_FRAMEBUFFER) == GL_FRAMEBUFFER_COMPLETE;
    gl.glBindFramebuffer(GL_FRAMEBUFFER, static_cast<GLuint>(previous));
    if (!complete) {
        destroy();
        // destroy() leaves the texture alone, so a failed creation has to delete it here and zero
        // its name.
        gl.glDeleteTextures(1, &name);
        texture = 0;
        return false;
    }
    drawnInto_ = false;
    return true;
}

// Zeroed names make a second call delete nothing, and let create() call this on a target that has
// no objects yet.
bool FramebufferRenderTarget::destroy()
{
    if (framebuffer != 0 && gl.glDeleteFramebuffers) {
        const GLuint object = framebuffer;
        gl.glDeleteFramebuffers(1, &object);
    }
    if (depthBuffer != 0 && gl.glDeleteRenderbuffers) {
        const GLuint depth = depthBuffer;
        gl.glDeleteRenderbuffers(1, &depth);
    }
    // The texture belongs to the device's record, which deletes it.
    framebuffer = 0;
    depthBuffer = 0;
    return true;
}

bool FramebufferRenderTarget::makeCurrent()
{
    if (framebuffer == 0)
        return false;
    gl.glBindFramebuffer(GL_FRAMEBUFFER, framebuffer);
    // The viewport is not part of a framebuffer object, so it is set at each switch; the previous
    // one is not saved.
    gl.glViewport(0, 0, width, height);
    drawnInto_ = true;
    return true;
}

// Drawing lands directly in the texture, so there is nothing to copy afterwards.
bool FramebufferRenderTarget::finishDrawing() { return true; }

bool FramebufferRenderTarget::bindAsTexture()
{
    // The texture is bound on the active unit now; drawing does not update the smaller
    // levels of a mipmapped image, so they are rebuilt before it is sampled.
    if (mipmaps && drawnInto_ && gl.glGenerateMipmap)
        gl.glGenerateMipmap(target());
    // Only makeCurrent() raises the flag again, so drawing into the target after it was sampled
    // needs another makeCurrent() for the mipmaps to follow.
    drawnInto_ = false;
    return true;
}

bool FramebufferRenderTarget::releaseTexture() { return true; }

bool FramebufferRenderTarget::isLost() { return false; }

bool FramebufferRenderTarget::setCubeFace(int newFace)
{
    if (!cubeMap || newFace < 0 || newFace > 5 || framebuffer == 0)
        return false;
    face = newFace;
    GLint previous = 0;
    gl.glGetIntegerv(GL_FRAMEBUFFER_BINDING, &previous);
    gl.glBindFramebuffer(GL_FRAMEBUFFER, framebuffer);
    attachColour();
    // If this target is itself current it stays bound, and later drawing goes to the new face;
    // otherwise the caller's framebuffer is put back.
    if (static_cast<GLuint>(previous) != framebuffer)
        gl.glBindFramebuffer(GL_FRAMEBUFFER, static_cast<GLuint>(previous));
    return true;
}
