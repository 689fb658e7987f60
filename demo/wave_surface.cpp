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

// The grid's heights, contiguous for the normal filter, each row padded with a copy of its
// first and last height: the clamped neighbours of the edge columns. Then the column x values.
const int ROW = N + 2;
float paddedHeights[N * ROW];
float columnX[N];

void computeReflections(const Vector3& camera)
{
    for (int r = 0; r < N; ++r) {
        float* row = paddedHeights + r * ROW;
        for (int c = 0; c < N; ++c)
            row[c + 1] = grid[(r * N + c) * F + 1];
        row[0] = row[1];
        row[N + 1] = row[N];
    }
    for (int c = 0; c < N; ++c)
        columnX[c] = grid[c * F];

    // One row's results, written to the interleaved grid afterwards: contiguous inputs and
    // outputs let the compiler run the columns side by side.
    float tx[N], ty[N], tz[N];
    for (int r = 0; r < N; ++r) {
        // Rows above, at and below r (the edge rows stand in for their missing neighbours),
        // shifted so that index c is column c − 1 and c + 2 is column c + 1.
        const float* up = paddedHeights + (r > 0 ? r - 1 : 0) * ROW;
        const float* mid = paddedHeights + r * ROW;
        const float* down = paddedHeights + (r < N - 1 ? r + 1 : N - 1) * ROW;
        float* v = grid + r * N * F;
        const float ez = camera.z - v[2];
        for (int c = 0; c < N; ++c) {
            const float nx = 2.0f * (mid[c] - mid[c + 2]) + (up[c] - up[c + 2]) + (down[c] - down[c + 2]);
            const float nz = 2.0f * (up[c + 1] - down[c + 1]) + (up[c] - down[c]) + (up[c + 2] - down[c + 2]);
            Vector3 n(nx, 1.0f, nz);
            n.fastNormalize();
            Vector3 e(camera.x - columnX[c], camera.y - mid[c + 1], ez);
            e.fastNormalize();
            const Vector3 t = n * (2.0f * dot(e, n)) - e;
            tx[c] = t.x;
            ty[c] = t.y;
            tz[c] = t.z;
        }
        for (int c = 0; c < N; ++c, v += F) {
            v[3] = tx[c];
            v[4] = ty[c];
            v[5] = tz[c];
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
