// WaveSurface: the mirror-like pool of the sky scene — a 128 × 128 grid whose heights come
// from animated gradient noise, whose normals come from a Sobel filter over the heights and
// whose texture coordinates are view rays reflected into the sky cube map. One process-wide
// grid, rebuilt on the processor every frame it is drawn, drawn from vertex arrays — strip by
// strip from client memory, or from buffers of the context (WaveSurfaceBuffers) in one call.
#pragma once

#include <cstdint>

#include "framework/vector_math.h"
#include "opengl/vertex_buffers.h"

class OpenGLRenderDevice;
class ViewFrustum;

class WaveSurface {
public:
    static const int GRID = 128;
    static const int FLOATS_PER_VERTEX = 6;  // position x, y, z, then the 3D texture coordinate

    // Heights, then normals and reflection vectors, for this time and camera (no GL).
    static void rebuild(float time, const Vector3& cameraPosition);
    // The two halves of rebuild: the noise heights, and the texture coordinates from
    // whatever heights the grid holds.
    static void updateHeights(float time);
    static void updateReflections(const Vector3& cameraPosition);
    // rebuild, then draws the grid as 127 indexed triangle strips with the sky cube map on
    // unit 0, blended at 70 % opacity.
    static void draw(OpenGLRenderDevice& device, float time, const Vector3& cameraPosition, int skyCubeMap);
    // The GL half of draw: submits the grid as the last rebuild left it.
    static void submit(OpenGLRenderDevice& device, int skyCubeMap);
    // The state of that draw: the sky cube map on unit 0 and 70 % opacity.
    static void requestState(OpenGLRenderDevice& device, int skyCubeMap);

    // Vertex 128·row + column, interleaved as above. Writable, so that a caller may set
    // heights of its own before updateReflections.
    static float* vertices();
    static Vector3 position(int row, int column);
    static Vector3 textureCoordinate(int row, int column);
};

// The wave grid's buffers in one context: its vertices, sent again for every draw, and the
// indices of all 127 strips, sent once (client memory where buffer objects are missing).
class WaveSurfaceBuffers {
public:
    explicit WaveSurfaceBuffers(OpenGLRenderDevice& device);
    WaveSurfaceBuffers(const WaveSurfaceBuffers&) = delete;
    WaveSurfaceBuffers& operator=(const WaveSurfaceBuffers&) = delete;

    // As WaveSurface::submit, with one call for all strips where the driver has one; with a
    // frustum, strips wholly outside it are left out.
    void submit(int skyCubeMap, const ViewFrustum* frustum);

private:
    OpenGLRenderDevice& device_;
    VertexBuffers buffers_;
};
