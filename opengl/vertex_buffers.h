// VertexBuffers: a vertex and an index buffer object of the render device's context, made with
// their first contents and deleted, unbound first, with the object; where the driver has no
// buffer objects, or no memory for their contents, there are none (names 0) and the caller
// draws from client memory.
#pragma once

#include <cstddef>

#include "opengl/gl_entry_points.h"

class OpenGLRenderDevice;

// Draws count ranges of 32-bit indices (counts[i] indices from offsets[i]) in one
// glMultiDrawElements where the driver has it, else one glDrawElements each.
void drawIndexRanges(const GLEntryPoints& gl, GLenum mode, const GLsizei* counts, const void* const* offsets,
                     int count);

class VertexBuffers {
public:
    // GL usage hints (GL_STATIC_DRAW_ARB, GL_STREAM_DRAW_ARB); null data only reserves.
    VertexBuffers(OpenGLRenderDevice& device, const void* vertices, size_t vertexBytes, unsigned vertexUsage,
                  const void* indices, size_t indexBytes);
    ~VertexBuffers();
    VertexBuffers(const VertexBuffers&) = delete;
    VertexBuffers& operator=(const VertexBuffers&) = delete;

    bool made() const { return vertex != 0; }
    // Binds both through the device's cache (0 and 0 without buffer objects).
    void bind() const;

    unsigned vertex = 0;
    unsigned index = 0;

private:
    OpenGLRenderDevice& device_;
};
