// OpenGLRenderDevice: construction, texture and program objects, the window context, the
// swap interval, anisotropy and the default state around drawing that bypasses the cache.
// The state setters are in render_state_cache.cpp (units, textures, combiners, coordinate
// generation, programs, blending) and raster_state_cache.cpp (depth, colour mask, culling,
// scissor, vertex arrays), the uploads in texture_upload.cpp.
#include "opengl/opengl_render_device.h"

#include <cstring>

#include "opengl/extensions.h"
#include "opengl/framebuffer_render_target.h"

OpenGLRenderDevice::OpenGLRenderDevice(platform::FrameWindow* window, const GLEntryPoints& entryPoints)
    : gl(entryPoints), window_(window)
{
    rgbOrder = true;
    textureUnits = 1;
    GLint maxSize = 0;
    gl.glGetIntegerv(GL_MAX_TEXTURE_SIZE, &maxSize);
    maxTextureSize = maxSize > 0 ? maxSize : 0;
    if (ext::has_GL_ARB_multitexture && gl.glActiveTextureARB) {
        GLint units = 1;
        gl.glGetIntegerv(GL_MAX_TEXTURE_UNITS_ARB, &units);
        textureUnits = units < 1 ? 1 : units > MAX_TEXTURE_UNITS ? MAX_TEXTURE_UNITS : units;
    }
    const char* renderer = reinterpret_cast<const char*>(gl.glGetString(GL_RENDERER));
    for (const char* name : {"llvmpipe", "softpipe", "swrast"})
        softwareRasterizer_ = softwareRasterizer_ || (renderer && std::strstr(renderer, name));
    resetState();
}

OpenGLRenderDevice::~OpenGLRenderDevice() = default;

unsigned OpenGLRenderDevice::targetOfKind(int kind)
{
    switch (kind) {
    case TEXTURE_2D: return GL_TEXTURE_2D;
    case TEXTURE_CUBE_MAP: return GL_TEXTURE_CUBE_MAP_ARB;
    case TEXTURE_3D: return GL_TEXTURE_3D_EXT;
    default: return 0;
    }
}

// --- texture objects ---

void OpenGLRenderDevice::createTextureObject(TextureRecord& record)
{
    if (record.isRenderTarget) {
        record.images[0] = static_cast<RenderTarget*>(new FramebufferRenderTarget(gl));
        return;
    }
    GLuint name = 0;
    gl.glGenTextures(1, &name);
    record.glName = name;
    if (name != 0)
        gl.glBindTexture(targetOfKind(record.kind), name);
}

void OpenGLRenderDevice::deleteTextureObject(TextureRecord& record)
{
    if (record.isRenderTarget) {
        RenderTarget* target = record.renderTarget();
        if (target) {
            target->destroy();
            delete target;
        }
        record.images[0] = nullptr;
    }
    const GLuint name = record.glName;
    if (name != 0)
        gl.glDeleteTextures(1, &name);
}

void OpenGLRenderDevice::unbindAllTextures()
{
    for (int unit = 0; unit < textureUnits; ++unit) {
        setActiveUnit(unit);
        gl.glBindTexture(GL_TEXTURE_1D, 0);
        gl.glBindTexture(GL_TEXTURE_2D, 0);
        if (ext::has_GL_EXT_texture3D)
            gl.glBindTexture(GL_TEXTURE_3D_EXT, 0);
        if (ext::has_GL_ARB_texture_cube_map)
            gl.glBindTexture(GL_TEXTURE_CUBE_MAP_ARB, 0);
    }
}

void OpenGLRenderDevice::restoreBindings()
{
    const int index = currentTexture[activeUnit];
    if (isUsedTexture(index))
        gl.glBindTexture(targetOfKind(textures[index].kind), textures[index].glName);
    if (isUsedFragmentShader(currentFragmentShader)) {
        const ShaderRecord& record = fragmentShaders[currentFragmentShader];
        if (record.kind == GL_FRAGMENT_PROGRAM_ARB && gl.glBindProgramARB)
            gl.glBindProgramARB(GL_FRAGMENT_PROGRAM_ARB, record.id);
        else if (record.kind == GL_FRAGMENT_SHADER_ATI && gl.glBindFragmentShaderATI)
            gl.glBindFragmentShaderATI(record.id);
    }
    if (isUsedVertexProgram(currentVertexProgram) && gl.glBindProgramARB)
        gl.glBindProgramARB(GL_VERTEX_PROGRAM_ARB, vertexPrograms[currentVertexProgram].id);
}

// --- programs ---

void OpenGLRenderDevice::createFragmentShader(ShaderRecord& record)
{
    switch (record.kind) {
    case GL_FRAGMENT_PROGRAM_ARB:
        if (gl.glGenProgramsARB && gl.glBindProgramARB) {
            gl.glGenProgramsARB(1, &record.id);
            gl.glBindProgramARB(GL_FRAGMENT_PROGRAM_ARB, record.id);
        }
        break;
    case GL_FRAGMENT_SHADER_ATI:
        if (gl.glGenFragmentShadersATI && gl.glBindFragmentShaderATI) {
            record.id = gl.glGenFragmentShadersATI(1);
            gl.glBindFragmentShaderATI(record.id);
        }
        break;
    default: break;  // register combiners: the id is a display list made by the caller
    }
}

void OpenGLRenderDevice::deleteFragmentShader(ShaderRecord& record)
{
    switch (record.kind) {
    case GL_FRAGMENT_PROGRAM_ARB:
        if (gl.glDeleteProgramsARB)
            gl.glDeleteProgramsARB(1, &record.id);
        break;
    case GL_FRAGMENT_SHADER_ATI:
        if (gl.glDeleteFragmentShaderATI)
            gl.glDeleteFragmentShaderATI(record.id);
        break;
    case GL_REGISTER_COMBINERS_NV: gl.glDeleteLists(record.id, 1); break;
    default: break;
    }
}

namespace {

// After glProgramStringARB the error position is −1 for a program the driver accepted.
bool programAccepted(const GLEntryPoints& gl)
{
    GLint errorPosition = -1;
    gl.glGetIntegerv(GL_PROGRAM_ERROR_POSITION_ARB, &errorPosition);
    return errorPosition == -1;
}

}  // namespace

bool OpenGLRenderDevice::uploadFragmentProgram(ShaderRecord& record)
{
    if (!gl.glProgramStringARB || !record.text)
        return false;
    gl.glProgramStringARB(GL_FRAGMENT_PROGRAM_ARB, GL_PROGRAM_FORMAT_ASCII_ARB, record.length, record.text);
    return programAccepted(gl);
}

void OpenGLRenderDevice::createVertexProgram(VertexProgramRecord& record)
{
    if (gl.glGenProgramsARB && gl.glBindProgramARB) {
        gl.glGenProgramsARB(1, &record.id);
        gl.glBindProgramARB(GL_VERTEX_PROGRAM_ARB, record.id);
    }
}

void OpenGLRenderDevice::deleteVertexProgram(VertexProgramRecord& record)
{
    if (gl.glDeleteProgramsARB)
        gl.glDeleteProgramsARB(1, &record.id);
}

bool OpenGLRenderDevice::uploadVertexProgram(VertexProgramRecord& record)
{
    if (!gl.glProgramStringARB || !record.text)
        return false;
    gl.glProgramStringARB(GL_VERTEX_PROGRAM_ARB, GL_PROGRAM_FORMAT_ASCII_ARB, record.length, record.text);
    return programAccepted(gl);
}

// --- context, swap interval, anisotropy ---

bool OpenGLRenderDevice::makeCurrent()
{
    bool current = true;
    if (window_ && gl.makeContextCurrent)
        current = gl.makeContextCurrent(*window_);
    if (gl.glBindFramebuffer)
        gl.glBindFramebuffer(GL_FRAMEBUFFER, 0);
    if (viewportWidth_ > 0 && viewportHeight_ > 0)
        gl.glViewport(0, 0, viewportWidth_, viewportHeight_);
    return current;
}

void OpenGLRenderDevice::setWindowViewport(int width, int height)
{
    viewportWidth_ = width;
    viewportHeight_ = height;
}

void OpenGLRenderDevice::setSwapInterval(int interval)
{
    if (ext::has_WGL_EXT_swap_control && gl.setSwapInterval)
        gl.setSwapInterval(interval);
}

// A software rasteriser filters anisotropically with an elliptical filter of many texel
// fetches that it compiles into every fragment shader sampling such a texture: each frame
// costs two to three times as much, whatever the level, and each new combination of states
// met later stalls for seconds while it compiles. There the option sharpens by a level-of-
// detail bias instead, which costs about nothing.
namespace {
const float SOFTWARE_SHARPENING_BIAS = -0.5f;
}  // namespace

void OpenGLRenderDevice::setAnisotropic(int index, bool enable)
{
    if (!ext::has_GL_EXT_texture_filter_anisotropic || !isUsedTexture(index) || textures[index].kind != TEXTURE_2D ||
        textures[index].isotropic)
        return;
    bindTexture(index);
    if (softwareRasterizer_) {
        gl.glTexParameterf(GL_TEXTURE_2D, GL_TEXTURE_LOD_BIAS, enable ? SOFTWARE_SHARPENING_BIAS : 0.0f);
        return;
    }
    GLint level = 1;
    if (enable) {
        GLfloat maximum = 1.0f;
        gl.glGetFloatv(GL_MAX_TEXTURE_MAX_ANISOTROPY_EXT, &maximum);
        level = static_cast<GLint>(maximum);
    }
    gl.glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAX_ANISOTROPY_EXT, level);
}

// --- drawing that bypasses the cache ---

void OpenGLRenderDevice::beginExternalDrawing()
{
    // Applying the defaults unbinds and disables every unit, stops generation and programs
    // and turns blending off, all through the cache.
    resetPending();
    applyState();
    if (currentBlendEquation != GL_FUNC_ADD && gl.glBlendEquationEXT) {
        gl.glBlendEquationEXT(GL_FUNC_ADD);
        currentBlendEquation = GL_FUNC_ADD;
    }
    setActiveUnit(0);
    // The UI's arrays are client memory on unit 0: no buffer may be bound, and no array of
    // ours may stay on for it to read.
    setClientArrays(0);
    bindVertexBuffer(0);
    bindIndexBuffer(0);
    setClientActiveUnit(0);
    setColorMask(true, true, true, true);
}

void OpenGLRenderDevice::endExternalDrawing()
{
    gl.glDisableClientState(GL_VERTEX_ARRAY);
    gl.glDisableClientState(GL_COLOR_ARRAY);
    gl.glDisableClientState(GL_TEXTURE_COORD_ARRAY);
    currentClientArrays = 0;
    gl.glColor4f(1.0f, 1.0f, 1.0f, 1.0f);
}
