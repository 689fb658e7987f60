// OpenGLRenderDevice: the render device on OpenGL. Every GL call it makes goes through its
// entry-point table (the real driver by default, a recording table in tests).
#pragma once

#include "opengl/gl_entry_points.h"
#include "opengl/render_device.h"

namespace platform {
class FrameWindow;
}

class OpenGLRenderDevice : public RenderDevice {
public:
    // Needs a current context. window may be null when there is no window to return to
    // (tests); textureUnits comes from GL_MAX_TEXTURE_UNITS_ARB, at most 16.
    OpenGLRenderDevice(platform::FrameWindow* window, const GLEntryPoints& entryPoints);
    ~OpenGLRenderDevice() override;

    void createTextureObject(TextureRecord& record) override;
    void deleteTextureObject(TextureRecord& record) override;
    bool uploadTexture(TextureRecord& record) override;
    bool allocateCopyTexture(TextureRecord& record, int width, int height) override;
    void unbindAllTextures() override;
    void createFragmentShader(ShaderRecord& record) override;
    void deleteFragmentShader(ShaderRecord& record) override;
    bool uploadFragmentProgram(ShaderRecord& record) override;
    void createVertexProgram(VertexProgramRecord& record) override;
    void deleteVertexProgram(VertexProgramRecord& record) override;
    bool uploadVertexProgram(VertexProgramRecord& record) override;
    bool makeCurrent() override;
    void setActiveUnit(int unit) override;
    void bindTexture(int index) override;
    void setCombine(int colorMode, int alphaMode) override;
    void setTexGen(int mode) override;
    void bindFragmentShader(int index) override;
    void bindVertexProgram(int index) override;
    void setBlend(unsigned source, unsigned destination, unsigned equation) override;
    void setSwapInterval(int interval) override;
    void setAnisotropic(int index, bool enable) override;
    void setDepthMask(bool write) override;
    void setColorMask(bool red, bool green, bool blue, bool alpha) override;
    void setCullFace(unsigned face) override;
    void setFaceCulling(bool enabled) override;
    void setDepthTest(bool enabled) override;
    void setDepthFunc(unsigned function) override;
    void setScissor(bool enabled, int x, int y, int width, int height) override;
    void setTexGenPlanes(const float planes[4][4]) override;
    void bindVertexBuffer(unsigned name) override;
    void bindIndexBuffer(unsigned name) override;
    void setClientArrays(unsigned arrays) override;
    void setClientActiveUnit(int unit) override;
    void restoreBindings() override;
    void beginExternalDrawing() override;
    void endExternalDrawing() override;

    // The window's viewport, given back by makeCurrent() after drawing into a render target.
    void setWindowViewport(int width, int height);

    // GL target of a texture kind (0 for an unknown kind).
    static unsigned targetOfKind(int kind);

    const GLEntryPoints& entryPoints() const { return gl; }
    // Mesa's software rasterisers (llvmpipe, softpipe, swrast), by the renderer string.
    bool softwareRasterizer() const { return softwareRasterizer_; }
    // Whether block-compressed images go to the driver as they are: it takes them, and
    // textureCompression asks for it (Auto: on a GPU).
    bool uploadsCompressed() const;

private:
    void writeCombineHalf(bool alphaHalf, int mode);
    void setCapability(unsigned capability, bool enabled, int& current);
    bool uploadImages(TextureRecord& record, unsigned target, int faces);
    bool uploadVolume(TextureRecord& record);

    GLEntryPoints gl;
    platform::FrameWindow* window_;
    int viewportWidth_ = 0;
    int viewportHeight_ = 0;
    bool softwareRasterizer_ = false;
};
