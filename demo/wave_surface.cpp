// The wave grid: noise heights, Sobel normals with clamped neighbours, reflection vectors
// with the fast normalisation, and the strip drawing. Everything lives in static arrays, so
// a frame allocates nothing.
#include "demo/wave_surface.h"

#include "demo/gradient_noise.h"
#include "opengl/extensions.h"
#include "opengl/render_device.h"

namespace {

const int N = WaveSurface::GRID;
const int F = WaveSurface::FLOATS_PER_VERTEX;
const int STRIP_INDICES = 2 * N;

float grid[N * N * F];
uint32_t stripIndices[STRIP_INDICES];
bool placed = false;

// x from −2508 to −1492 and z from −508 to 508, 8 units apart.
void placeGrid()
{
    for (int r = 0; r < N; ++r) {
        for (int c = 0; c < N; ++c) {
            float* v = grid + (r * N + c) * F;
            v[0] = (c - 64 + 0.5f) * 8.0f - 2000.0f;
            v[2] = (r - 64 + 0.5f) * 8.0f;
        }
    }
    placed = true;
}

// The heights stay within 3800 … 3801; the visible waves come from the normals.
void computeHeights(float time)
{
    const float s = 0.3f * time;
    const float y = s * 0.8908f;
    float* v = grid + 1;
    for (int r = -64; r < 64; ++r) {
        const float z = (s * 24.0f + static_cast<float>(r)) * 0.0524f;
        for (int c = -64; c < 64; ++c, v += F)
            *v = (GradientNoise::noise(static_cast<float>(c) * 0.0131f, y, z) + 1.0f) * 0.5f + 3800.0f;
    }
}

void computeReflections(const Vector3& camera)
{
    for (int r = 0; r < N; ++r) {
        // Height rows above, at and below r; the grid's edge rows stand in for their
        // missing neighbours.
        const float* up = grid + (r > 0 ? r - 1 : 0) * N * F + 1;
        const float* mid = grid + r * N * F + 1;
        const float* down = grid + (r < N - 1 ? r + 1 : N - 1) * N * F + 1;
        float* v = grid + r * N * F;
        for (int c = 0; c < N; ++c, v += F) {
            const int cm = (c > 0 ? c - 1 : 0) * F;
            const int cc = c * F;
            const int cp = (c < N - 1 ? c + 1 : N - 1) * F;
            const float nx = 2.0f * (mid[cm] - mid[cp]) + (up[cm] - up[cp]) + (down[cm] - down[cp]);
            const float nz = 2.0f * (up[cc] - down[cc]) + (up[cm] - down[cm]) + (up[cp] - down[cp]);
            Vector3 n(nx, 1.0f, nz);
            n.fastNormalize();
            Vector3 e(camera.x - v[0], camera.y - v[1], camera.z - v[2]);
            e.fastNormalize();
            const Vector3 t = n * (2.0f * dot(e, n)) - e;
            v[3] = t.x;
            v[4] = t.y;
            v[5] = t.z;
        }
    }
}

} // namespace

void WaveSurface::rebuild(float time, const Vector3& cameraPosition)
{
    updateHeights(time);
    updateReflections(cameraPosition);
}

void WaveSurface::updateHeights(float time)
{
    if (!placed)
        placeGrid();
    computeHeights(time);
}

void WaveSurface::updateReflections(const Vector3& cameraPosition)
{
    if (!placed)
        placeGrid();
    computeReflections(cameraPosition);
}

void WaveSurface::draw(RenderDevice& device, float time, const Vector3& cameraPosition, int skyCubeMap)
{
    rebuild(time, cameraPosition);

    // Unit 0 keeps the combiner the base pass wrote: texture × current colour, alpha from
    // the current colour.
    device.pendingTexture[0] = skyCubeMap;
    device.pendingBlendEnabled = true;
    device.pendingBlendSrc = GL_SRC_ALPHA;
    device.pendingBlendDst = GL_ONE_MINUS_SRC_ALPHA;
    device.pendingBlendEquation = GL_FUNC_ADD_EXT;
    device.applyState();
    glColor4f(1.0f, 1.0f, 1.0f, 0.7f);

    const GLsizei stride = F * sizeof(float);
    glVertexPointer(3, GL_FLOAT, stride, grid);
    if (ext::glClientActiveTextureARB)
        ext::glClientActiveTextureARB(GL_TEXTURE0_ARB);
    glTexCoordPointer(3, GL_FLOAT, stride, grid + 3);
    glEnableClientState(GL_VERTEX_ARRAY);
    glEnableClientState(GL_TEXTURE_COORD_ARRAY);

    // Strip r joins rows r and r + 1.
    for (int k = 0; k < N; ++k) {
        stripIndices[2 * k] = static_cast<uint32_t>(k);
        stripIndices[2 * k + 1] = static_cast<uint32_t>(k + N);
    }
    for (int r = 0; r < N - 1; ++r) {
        glDrawElements(GL_TRIANGLE_STRIP, STRIP_INDICES, GL_UNSIGNED_INT, stripIndices);
        for (uint32_t& index : stripIndices)
            index += N;
    }

    glDisableClientState(GL_VERTEX_ARRAY);
    glDisableClientState(GL_TEXTURE_COORD_ARRAY);
}

float* WaveSurface::vertices()
{
    if (!placed)
        placeGrid();
    return grid;
}

Vector3 WaveSurface::position(int row, int column)
{
    const float* v = grid + (row * N + column) * F;
    return {v[0], v[1], v[2]};
}

Vector3 WaveSurface::textureCoordinate(int row, int column)
{
    const float* v = grid + (row * N + column) * F;
    return {v[3], v[4], v[5]};
}
