// Buffer objects through the entry points and the render device's binding cache.
#include "opengl/vertex_buffers.h"

#include "opengl/opengl_render_device.h"

namespace {

// A store the driver could not make (GL_OUT_OF_MEMORY) leaves the bound buffer with none: its
// size then reads back short. Asked without touching the error queue, whose errors the
// console reports. A driver that cannot answer is taken at its word.
bool holdsBytes(const GLEntryPoints& gl, GLenum target, size_t bytes)
{
    if (!gl.glGetBufferParameterivARB)
        return true;
    GLint size = -1;
    gl.glGetBufferParameterivARB(target, GL_BUFFER_SIZE_ARB, &size);
    return size >= 0 && static_cast<size_t>(size) == bytes;
}

}  // namespace

VertexBuffers::VertexBuffers(OpenGLRenderDevice& device, const void* vertices, size_t vertexBytes, unsigned vertexUsage,
                             const void* indices, size_t indexBytes)
    : device_(device)
{
    const GLEntryPoints& gl = device_.entryPoints();
    if (!gl.glGenBuffersARB || vertexBytes == 0)
        return;
    GLuint names[2] = {0, 0};
    gl.glGenBuffersARB(2, names);
    vertex = names[0];
    index = names[1];
    device_.bindVertexBuffer(vertex);
    gl.glBufferDataARB(GL_ARRAY_BUFFER_ARB, static_cast<GLsizeiptrARB>(vertexBytes), vertices, vertexUsage);
    const bool vertexStored = holdsBytes(gl, GL_ARRAY_BUFFER_ARB, vertexBytes);
    device_.bindIndexBuffer(index);
    gl.glBufferDataARB(GL_ELEMENT_ARRAY_BUFFER_ARB, static_cast<GLsizeiptrARB>(indexBytes), indices,
                       GL_STATIC_DRAW_ARB);
    if (!vertexStored || !holdsBytes(gl, GL_ELEMENT_ARRAY_BUFFER_ARB, indexBytes)) {
        // Out of memory in the driver: no buffers, and the caller keeps drawing from its own.
        device_.bindVertexBuffer(0);
        device_.bindIndexBuffer(0);
        gl.glDeleteBuffersARB(2, names);
        vertex = index = 0;
    }
}

VertexBuffers::~VertexBuffers()
{
    if (vertex == 0)
        return;
    // Unbound first, so that the cache never names a deleted buffer.
    device_.bindVertexBuffer(0);
    device_.bindIndexBuffer(0);
    const GLuint names[2] = {vertex, index};
    device_.entryPoints().glDeleteBuffersARB(2, names);
}

void VertexBuffers::bind() const
{
    device_.bindVertexBuffer(vertex);
    device_.bindIndexBuffer(index);
}

void drawIndexRanges(const GLEntryPoints& gl, GLenum mode, const GLsizei* counts, const void* const* offsets, int count)
{
    if (count <= 0)
        return;
    // With an index buffer bound, GL reads each offset as a byte position in it: a range that
    // starts at index 6 has offset 24.
    if (gl.glMultiDrawElements) {
        gl.glMultiDrawElements(mode, counts, GL_UNSIGNED_INT, offsets, count);
        return;
    }
    for (int i = 0; i < count; ++i)
        gl.glDrawElements(mode, counts[i], GL_UNSIGNED_INT, offsets[i]);
}
