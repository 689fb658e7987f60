// The OpenGL side of the cache for the fixed-function switches the scene's passes change
// (depth writes and test, colour mask, culling, scissor) and for the vertex arrays (buffer
// bindings and client-array enables). Each setter sends only a change.
#include "opengl/opengl_render_device.h"

// The setters compare a request with RenderDevice's copy of the last value sent, return on a
// match, and otherwise store the new value and call GL. On/off switches share setCapability, which
// takes the copy to update by reference, and setClientArrays goes through setClientActiveUnit to
// reach each unit's array. After resetState the switches' copies are STATE_UNKNOWN, so a first
// request gets through. A GL call made around these setters leaves a copy out of step, and a later
// matching request is then dropped.
void OpenGLRenderDevice::setCapability(unsigned capability, bool enabled, int& current)
{
    if (current == static_cast<int>(enabled))
        return;
    current = enabled;
    if (enabled)
        gl.glEnable(capability);
    else
        gl.glDisable(capability);
}

void OpenGLRenderDevice::setDepthMask(bool write)
{
    if (currentDepthMask == static_cast<int>(write))
        return;
    currentDepthMask = write;
    gl.glDepthMask(write ? GL_TRUE : GL_FALSE);
}

void OpenGLRenderDevice::setColorMask(bool red, bool green, bool blue, bool alpha)
{
    // Packing the channels lets one comparison cover all four: red and alpha alone give 1 | 8 = 9.
    const int mask = (red ? 1 : 0) | (green ? 2 : 0) | (blue ? 4 : 0) | (alpha ? 8 : 0);
    if (currentColorMask == mask)
        return;
    currentColorMask = mask;
    gl.glColorMask(red, green, blue, alpha);
}

void OpenGLRenderDevice::setCullFace(unsigned face)
{
    if (currentCullFace == static_cast<int>(face))
        return;
    currentCullFace = static_cast<int>(face);
    gl.glCullFace(face);
}

void OpenGLRenderDevice::setFaceCulling(bool enabled) { setCapability(GL_CULL_FACE, enabled, currentFaceCulling); }

void OpenGLRenderDevice::setDepthTest(bool enabled) { setCapability(GL_DEPTH_TEST, enabled, currentDepthTest); }

void OpenGLRenderDevice::setDepthFunc(unsigned function)
{
    if (currentDepthFunc == static_cast<int>(function))
        return;
    currentDepthFunc = static_cast<int>(function);
    gl.glDepthFunc(function);
}

void OpenGLRenderDevice::setScissor(bool enabled, int x, int y, int width, int height)
{
    // With the test off, the box arguments are ignored, so turning it on again with the same box
    // costs one glEnable.
    if (enabled) {
        int* box = currentScissorBox;
        if (box[0] != x || box[1] != y || box[2] != width || box[3] != height) {
            box[0] = x;
            box[1] = y;
            box[2] = width;
            box[3] = height;
            gl.glScissor(x, y, width, height);
        }
    }
    setCapability(GL_SCISSOR_TEST, enabled, currentScissorTest);
}

void OpenGLRenderDevice::bindVertexBuffer(unsigned name)
{
    // Without buffer support the copy stays 0, which truthfully means client memory.
    if (name == currentVertexBuffer || !gl.glBindBufferARB)
        return;
    currentVertexBuffer = name;
    gl.glBindBufferARB(GL_ARRAY_BUFFER_ARB, name);
}

void OpenGLRenderDevice::bindIndexBuffer(unsigned name)
{
    if (name == currentIndexBuffer || !gl.glBindBufferARB)
        return;
    currentIndexBuffer = name;
    gl.glBindBufferARB(GL_ELEMENT_ARRAY_BUFFER_ARB, name);
}

void OpenGLRenderDevice::setClientActiveUnit(int unit)
{
    if (unit == clientActiveUnit || !gl.glClientActiveTextureARB)
        return;
    clientActiveUnit = unit;
    gl.glClientActiveTextureARB(GL_TEXTURE0_ARB + unit);
}

void OpenGLRenderDevice::setClientArrays(unsigned arrays)
{
    // Bits of units the driver lacks are dropped, as the loop below would not toggle them. With
    // textureUnits 2, (1 << 2) - 1 = 3 keeps two coordinate bits.
    arrays &= CLIENT_ARRAY_VERTEX | CLIENT_ARRAY_COLOR | (((1u << textureUnits) - 1) * CLIENT_ARRAY_TEXCOORD0);
    // The XOR leaves a bit set just where wanted and current differ.
    const unsigned changed = arrays ^ currentClientArrays;
    if (changed == 0)
        return;
    const auto toggle = [this](GLenum array, bool on) {
        if (on)
            gl.glEnableClientState(array);
        else
            gl.glDisableClientState(array);
    };
    if (changed & CLIENT_ARRAY_VERTEX)
        toggle(GL_VERTEX_ARRAY, arrays & CLIENT_ARRAY_VERTEX);
    if (changed & CLIENT_ARRAY_COLOR)
        toggle(GL_COLOR_ARRAY, arrays & CLIENT_ARRAY_COLOR);
    // Texture-coordinate arrays belong to the client's active unit.
    for (int unit = 0; unit < textureUnits; ++unit) {
        const unsigned bit = CLIENT_ARRAY_TEXCOORD0 << unit;
        if (!(changed & bit))
            continue;
        // This stays selected afterwards, so select the unit again before setting a coordinate
        // pointer.
        setClientActiveUnit(unit);
        toggle(GL_TEXTURE_COORD_ARRAY, arrays & bit);
    }
    currentClientArrays = arrays;
}
