// FramebufferRenderTarget: a render target on a framebuffer object — a colour texture (2D,
// or a cube map with one face attached at a time) and a 24-bit depth renderbuffer.
#pragma once

#include "opengl/gl_entry_points.h"
#include "opengl/render_target.h"

class FramebufferRenderTarget : public RenderTarget {
public:
    explicit FramebufferRenderTarget(const GLEntryPoints& entryPoints);
    ~FramebufferRenderTarget() override;

    // Regenerates the mipmaps when the image was drawn into since it was last sampled.
    bool bindAsTexture() override;
    bool releaseTexture() override;
    bool create(int width, int height, bool mipmaps, bool cubeMap, int format) override;
    bool destroy() override;
    bool makeCurrent() override;
    bool finishDrawing() override;
    // Framebuffer objects keep their contents.
    bool isLost() override;
    bool setCubeFace(int face) override;

    // Internal format of a format code (0 for a code without one).
    static unsigned internalFormatOf(int format);

    uint32_t framebuffer = 0;
    uint32_t depthBuffer = 0;
    bool cubeMap = false;
    bool mipmaps = false;
    int face = 0;

private:
    // Attaches the current face (or the 2D image) to the bound framebuffer.
    void attachColour();
    bool hasFramebufferObjects() const;
    unsigned target() const;

    const GLEntryPoints& gl;
    bool drawnInto_ = false;
};
