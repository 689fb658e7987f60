// The OpenGL side of the render-state cache: each setter compares with the current copy and
// sends only a change — unit selection, texture binding with its target enables, the two
// halves of the combiner environment, coordinate generation with its object planes,
// programs and blending.
#include <cassert>
#include <cstring>

#include "opengl/extensions.h"
#include "opengl/opengl_render_device.h"
#include "opengl/render_target.h"

namespace {

// Reduces the state a draw asks for to the GL calls that change something. Each setter compares
// the request with the current fields, returns if they agree, and otherwise sends the difference
// and records it. Texture, combiner and generation setters work on activeUnit, so setActiveUnit
// has to come first. The scheme holds only while the current fields match the context: GL state
// changed elsewhere must be put back or recorded, or a needed call will be skipped. Indices that
// name no used record are treated as −1, which turns the feature off.
constexpr GLenum PREVIOUS = GL_PREVIOUS_ARB;
constexpr GLenum TEXTURE = GL_TEXTURE;
constexpr GLenum PRIMARY = GL_PRIMARY_COLOR_ARB;

// One combine mode: its function and up to three argument sources (0 ends the list).
// Code 3's sources depend on the unit and are filled in by the caller.
struct CombineFunction {
    GLenum function;
    GLenum sources[3];
    // Set for the dot products: GL_DOT3_RGBA_ARB writes its result to alpha too, so there is no
    // alpha half to send.
    bool colourHalfOnly;
};

// Indexed directly by CombineMode, so the rows must keep the order of that enum.
// GL_INTERPOLATE_ARB gives first × third + second × (1 − third). For COMBINE_LERP_PRIMARY with
// texture 1.0, previous 0.2 and primary 0.25 that is 0.25 + 0.15 = 0.4.
const CombineFunction COMBINE_FUNCTIONS[] = {
    {0, {0, 0, 0}, false},                                      // COMBINE_NONE
    {GL_MODULATE, {PREVIOUS, TEXTURE, 0}, false},               // COMBINE_MODULATE
    {GL_DOT3_RGBA_ARB, {PREVIOUS, TEXTURE, 0}, true},           // COMBINE_DOT3
    {GL_DOT3_RGBA_ARB, {0, 0, 0}, true},                        // COMBINE_DOT3_UNITS
    {GL_ADD, {PREVIOUS, TEXTURE, 0}, false},                    // COMBINE_ADD
    {GL_REPLACE, {TEXTURE, 0, 0}, false},                       // COMBINE_REPLACE_TEXTURE
    {GL_REPLACE, {PREVIOUS, 0, 0}, false},                      // COMBINE_REPLACE_PREVIOUS
    {GL_INTERPOLATE_ARB, {TEXTURE, PREVIOUS, PRIMARY}, false},  // COMBINE_LERP_PRIMARY
    {GL_INTERPOLATE_ARB, {PRIMARY, PREVIOUS, TEXTURE}, false},  // COMBINE_LERP_TEXTURE
    {GL_INTERPOLATE_ARB, {PREVIOUS, TEXTURE, TEXTURE}, false},  // COMBINE_LERP_TEXTURE_ALPHA
};
constexpr int COMBINE_CODES = sizeof COMBINE_FUNCTIONS / sizeof COMBINE_FUNCTIONS[0];

// This array and the next run in parallel: S, T, R, Q. setTexGenPlanes also takes its planes in
// this order.
const GLenum TEXGEN_COORDINATES[4] = {GL_S, GL_T, GL_R, GL_Q};
const GLenum TEXGEN_ENABLES[4] = {GL_TEXTURE_GEN_S, GL_TEXTURE_GEN_T, GL_TEXTURE_GEN_R, GL_TEXTURE_GEN_Q};

}  // namespace

void OpenGLRenderDevice::setActiveUnit(int unit)
{
    assert(unit >= 0 && unit < MAX_TEXTURE_UNITS && "name a unit below MAX_TEXTURE_UNITS");
    // With assertions compiled out, a unit out of range is ignored and the previous one stays
    // active, so the per-unit arrays are not indexed beyond their ends.
    if (unit == activeUnit || unit < 0 || unit >= MAX_TEXTURE_UNITS)
        return;
    activeUnit = unit;
    // Without multitexture the entry point is null, and only the device's own number changes.
    if (gl.glActiveTextureARB)
        gl.glActiveTextureARB(GL_TEXTURE0_ARB + unit);
}

void OpenGLRenderDevice::bindTexture(int index)
{
    // An index that names no texture (never made, or deleted) binds nothing.
    if (!isUsedTexture(index))
        index = -1;
    assert(activeUnit >= 0 && activeUnit < MAX_TEXTURE_UNITS && "change activeUnit through setActiveUnit only");
    const int current = currentTexture[activeUnit];
    assert(current >= -1 && current < textures.count && "the current copy may only name a texture of the table");
    if (index == current)
        return;
    const TextureRecord* old = current >= 0 ? &textures[current] : nullptr;
    // A render target is released from texture use before the unit moves on; the matching
    // bindAsTexture is at the end of the switch to a new one.
    if (old && old->isRenderTarget && old->renderTarget())
        old->renderTarget()->releaseTexture();
    if (index == -1) {
        // old cannot be null here: index is −1 and differs from current, so current names a
        // texture.
        gl.glDisable(targetOfKind(old->kind));
    } else {
        const TextureRecord& record = textures[index];
        const GLenum target = targetOfKind(record.kind);
        if (!old) {
            gl.glEnable(target);
        } else if (old->kind != record.kind) {
            // At most one target is left enabled on a unit. Fixed-function texturing prefers a
            // cube map to a 3D texture and that to a 2D one, so a cube map left enabled would hide
            // a 2D texture bound after it.
            gl.glDisable(targetOfKind(old->kind));
            gl.glEnable(target);
        }
        gl.glBindTexture(target, record.glName);
        if (record.isRenderTarget && record.renderTarget())
            record.renderTarget()->bindAsTexture();
    }
    currentTexture[activeUnit] = index;
}

void OpenGLRenderDevice::writeCombineHalf(bool alphaHalf, int mode)
{
    // COMBINE_NONE and codes outside the table send nothing, so the registers keep what they had.
    if (mode <= COMBINE_NONE || mode >= COMBINE_CODES)
        return;
    const CombineFunction& f = COMBINE_FUNCTIONS[mode];
    if (alphaHalf && f.colourHalfOnly)
        return;
    GLenum sources[3] = {f.sources[0], f.sources[1], f.sources[2]};
    if (mode == COMBINE_DOT3_UNITS) {
        // On unit 0 this combines the textures of units 0 and 1, so the next unit must have its
        // texture bound as well. The third source stays 0 and ends the loop below after two
        // arguments.
        sources[0] = GL_TEXTURE0_ARB + activeUnit;
        sources[1] = GL_TEXTURE0_ARB + activeUnit + 1;
    }
    const GLenum operand = alphaHalf ? GL_SRC_ALPHA : GL_SRC_COLOR;
    gl.glTexEnvi(GL_TEXTURE_ENV, alphaHalf ? GL_COMBINE_ALPHA_ARB : GL_COMBINE_RGB_ARB, f.function);
    for (int k = 0; k < 3 && sources[k] != 0; ++k) {
        // The source enums for arguments 0, 1 and 2 are consecutive, as are the operand enums, so
        // adding k selects the argument.
        gl.glTexEnvi(GL_TEXTURE_ENV, (alphaHalf ? GL_SOURCE0_ALPHA_ARB : GL_SOURCE0_RGB_ARB) + k, sources[k]);
        // The weight of COMBINE_LERP_TEXTURE_ALPHA is the texture's alpha in both halves.
        const GLenum argumentOperand = (mode == COMBINE_LERP_TEXTURE_ALPHA && k == 2) ? GL_SRC_ALPHA : operand;
        gl.glTexEnvi(GL_TEXTURE_ENV, (alphaHalf ? GL_OPERAND0_ALPHA_ARB : GL_OPERAND0_RGB_ARB) + k, argumentOperand);
    }
}

void OpenGLRenderDevice::setCombine(int colorMode, int alphaMode)
{
    const int unit = activeUnit;
    assert(unit >= 0 && unit < MAX_TEXTURE_UNITS && "name a unit below MAX_TEXTURE_UNITS");
    if (colorMode == currentColorCombine[unit] && alphaMode == currentAlphaCombine[unit])
        return;
    // These three need no combiner when both halves agree: one environment mode does the same work
    // in a single call.
    if (colorMode == alphaMode &&
        (colorMode == COMBINE_MODULATE || colorMode == COMBINE_ADD || colorMode == COMBINE_REPLACE_TEXTURE)) {
        const GLint mode = colorMode == COMBINE_MODULATE ? GL_MODULATE : colorMode == COMBINE_ADD ? GL_ADD : GL_REPLACE;
        gl.glTexEnvi(GL_TEXTURE_ENV, GL_TEXTURE_ENV_MODE, mode);
        currentColorCombine[unit] = colorMode;
        currentAlphaCombine[unit] = alphaMode;
        // The combiner registers were not written: they no longer match the stored codes.
        staleCombiners[unit] = true;
        return;
    }
    gl.glTexEnvi(GL_TEXTURE_ENV, GL_TEXTURE_ENV_MODE, GL_COMBINE_ARB);
    // After both halves were ADD through the plain mode, a request for ADD and REPLACE_PREVIOUS
    // finds the colour code unchanged, yet its registers were never written. The stale flag forces
    // both halves out in that case.
    const bool stale = staleCombiners[unit];
    if (stale || colorMode != currentColorCombine[unit])
        writeCombineHalf(false, colorMode);
    if (stale || alphaMode != currentAlphaCombine[unit])
        writeCombineHalf(true, alphaMode);
    currentColorCombine[unit] = colorMode;
    currentAlphaCombine[unit] = alphaMode;
    // This holds even if a half was COMBINE_NONE and nothing was written for it: NONE is then the
    // stored code, so the next real mode differs from it and is sent.
    staleCombiners[unit] = false;
}

void OpenGLRenderDevice::setTexGen(int mode)
{
    assert(activeUnit >= 0 && activeUnit < MAX_TEXTURE_UNITS && "change activeUnit through setActiveUnit only");
    const int current = currentTexGen[activeUnit];
    if (mode == current)
        return;
    if (mode == TEXGEN_OFF) {
        for (GLenum enable : TEXGEN_ENABLES)
            gl.glDisable(enable);
    } else {
        // The four enables are sent only when coming from TEXGEN_OFF. Going from object to eye
        // linear changes just the generation modes.
        if (current == TEXGEN_OFF) {
            for (GLenum enable : TEXGEN_ENABLES)
                gl.glEnable(enable);
        }
        if (mode == TEXGEN_OBJECT_LINEAR || mode == TEXGEN_EYE_LINEAR) {
            const GLint generation = mode == TEXGEN_OBJECT_LINEAR ? GL_OBJECT_LINEAR : GL_EYE_LINEAR;
            for (GLenum coordinate : TEXGEN_COORDINATES)
                gl.glTexGeni(coordinate, GL_TEXTURE_GEN_MODE, generation);
        }
    }
    currentTexGen[activeUnit] = mode;
}

void OpenGLRenderDevice::setTexGenPlanes(const float planes[4][4])
{
    const int unit = activeUnit;
    // A reference, so that the assignment at the end updates the unit's own flag. It covers all
    // four planes: the first call sends every one, and later, if only Q changed, a single
    // glTexGenfv goes out.
    bool& known = texGenPlanesKnown[unit];
    for (int k = 0; k < 4; ++k) {
        float* current = currentTexGenPlanes[unit][k];
        // The same bits are the same plane (one that differs only by -0 is sent again).
        // NOLINTNEXTLINE(bugprone-suspicious-memory-comparison)
        if (known && std::memcmp(current, planes[k], sizeof(float) * 4) == 0)
            continue;
        std::memcpy(current, planes[k], sizeof(float) * 4);
        gl.glTexGenfv(TEXGEN_COORDINATES[k], GL_OBJECT_PLANE, planes[k]);
    }
    known = true;
}

void OpenGLRenderDevice::bindFragmentShader(int index)
{
    if (!isUsedFragmentShader(index))
        index = -1;
    const int current = currentFragmentShader;
    assert(current >= -1 && current < fragmentShaders.count && "the current copy may only name a shader of the table");
    if (index == current)
        return;
    if (index == -1) {
        // The record's kind is also the GL enum that enables it, so the current record must still
        // be intact when its shader is unbound.
        gl.glDisable(fragmentShaders[current].kind);
        currentFragmentShader = -1;
        return;
    }
    const ShaderRecord& record = fragmentShaders[index];
    if (current == -1) {
        gl.glEnable(record.kind);
    } else if (fragmentShaders[current].kind != record.kind) {
        // The kinds have separate switches, so the old one is turned off before the new one goes
        // on; between two shaders of one kind the enable is left alone.
        gl.glDisable(fragmentShaders[current].kind);
        gl.glEnable(record.kind);
    }
    switch (record.kind) {
    case GL_FRAGMENT_PROGRAM_ARB:
        if (gl.glBindProgramARB)
            gl.glBindProgramARB(GL_FRAGMENT_PROGRAM_ARB, record.id);
        break;
    case GL_FRAGMENT_SHADER_ATI:
        if (gl.glBindFragmentShaderATI)
            gl.glBindFragmentShaderATI(record.id);
        break;
    // Register combiners have no object to bind: running the list sends the whole set-up again at
    // each switch to this shader, though not when it is already current.
    case GL_REGISTER_COMBINERS_NV: gl.glCallList(record.id); break;
    default: break;
    }
    currentFragmentShader = index;
}

void OpenGLRenderDevice::bindVertexProgram(int index)
{
    if (!isUsedVertexProgram(index))
        index = -1;
    const int current = currentVertexProgram;
    assert(current >= -1 && current < vertexPrograms.count && "the current copy may only name a program of the table");
    if (index == current)
        return;
    if (index == -1) {
        gl.glDisable(GL_VERTEX_PROGRAM_ARB);
        currentVertexProgram = -1;
        return;
    }
    // There is one kind of vertex program, so the switch changes only on entering or leaving
    // programs; going from one to another just binds the new id.
    if (current == -1)
        gl.glEnable(GL_VERTEX_PROGRAM_ARB);
    if (gl.glBindProgramARB)
        gl.glBindProgramARB(GL_VERTEX_PROGRAM_ARB, vertexPrograms[index].id);
    currentVertexProgram = index;
}

void OpenGLRenderDevice::setBlend(unsigned source, unsigned destination, unsigned equation)
{
    // On or off comes from the pending field, not from the parameters, which are ignored when off.
    // GL keeps factors and equation while blending is disabled, so the current copies stay valid
    // and asking for the same blend later sends only glEnable.
    if (!pendingBlendEnabled) {
        if (currentBlendEnabled) {
            gl.glDisable(GL_BLEND);
            currentBlendEnabled = false;
        }
        return;
    }
    if (source != currentBlendSrc || destination != currentBlendDst) {
        currentBlendSrc = source;
        currentBlendDst = destination;
        gl.glBlendFunc(source, destination);
    }
    if (equation != currentBlendEquation) {
        currentBlendEquation = equation;
        if (gl.glBlendEquationEXT)
            gl.glBlendEquationEXT(equation);
    }
    if (!currentBlendEnabled) {
        gl.glEnable(GL_BLEND);
        currentBlendEnabled = true;
    }
}
