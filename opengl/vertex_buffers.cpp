// Buffer objects through the entry points and the render device's binding cache.
#include "opengl/vertex_buffers.h"

#include "opengl/opengl_render_device.h"

// Uploads a vertex and an index array into a pair of GL buffer objects and draws ranges of 32-bit
// indices. Both names are made together or stay 0 together, so the vertex name alone tells the
// destructor whether there is anything to delete.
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
    // glBufferDataARB fills whichever buffer is bound to its target, so each bind has to come
    // before its upload.
    device_.bindVertexBuffer(vertex);
    gl.glBufferDataARB(GL_ARRAY_BUFFER_ARB, static_cast<GLsizeiptrARB>(vertexBytes), vertices, vertexUsage);
    device_.bindIndexBuffer(index);
    gl.glBufferDataARB(GL_ELEMENT_ARRAY_BUFFER_ARB, static_cast<GLsizeiptrARB>(indexBytes), indices,
                       GL_STATIC_DRAW_ARB);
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
