// The wave grid: noise heights, Sobel normals with clamped neighbours, reflection vectors
// with the fast normalisation, and the strip drawing. Everything lives in static arrays, so
// a frame allocates nothing.
#include "scene/wave_surface.h"

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

#include "opengl/opengl_render_device.h"
#include "scene/gradient_noise.h"
#include "scene/view_frustum.h"

namespace {

const int N = WaveSurface::GRID;
const int F = WaveSurface::FLOATS_PER_VERTEX;
const int STRIP_INDICES = 2 * N;

float grid[N * N * F];
bool placed = false;

// Every strip's indices one after the other, strip r joining rows r and r + 1, and their
// counts: fixed, so made once before the program starts.
const int STRIPS = N - 1;
struct StripList {
    uint32_t indices[STRIPS * STRIP_INDICES];
    GLsizei counts[STRIPS];
    StripList()
    {
        for (int r = 0; r < STRIPS; ++r) {
            for (int k = 0; k < N; ++k) {
                indices[r * STRIP_INDICES + 2 * k] = static_cast<uint32_t>(r * N + k);
                indices[r * STRIP_INDICES + 2 * k + 1] = static_cast<uint32_t>(r * N + k + N);
            }
            counts[r] = STRIP_INDICES;
        }
    }
};
const StripList STRIP_LIST;
const void* stripOffsets[STRIPS];

// A box around strip r: its two rows across the grid, at every height the noise can give
// (3800 … 3801) with a unit to spare.
Vector3 stripLow(int r) { return {grid[0], 3799.0f, grid[(r * N) * F + 2]}; }
Vector3 stripHigh(int r) { return {grid[(N - 1) * F], 3802.0f, grid[((r + 1) * N) * F + 2]}; }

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

// The grid placed, and the strips' indices.
const uint32_t* preparedStrips()
{
    if (!placed)
        placeGrid();
    return STRIP_LIST.indices;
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
// The Sobel filter's differences, each taken once and used by three vertices: across a row,
// the height of column c − 1 minus that of c + 1; down the grid (per row, in padded columns),
// the row above minus the row below.
float across[N * N];
float downward[ROW];

// One row's reflection vectors, x, y and z, before they go to the interleaved grid.
alignas(16) float rowResults[3][N];

// Row r's reflection vectors, between the rows above and below it (an edge row stands in for
// its missing neighbour). Everything is reached by name, not through pointers, so that the
// compiler sees nothing overlap and runs the columns side by side; where the processor has
// AVX2 a second copy runs eight columns at a time. The operations, and their order, are the
// same in every copy.
__attribute__((target_clones("avx2", "default"))) void reflectRow(int above, int r, int below, float cameraX,
                                                                  float cameraY, float ez)
{
    for (int c = 0; c < N; ++c) {
        const float nx = 2.0f * across[r * N + c] + across[above * N + c] + across[below * N + c];
        const float nz = 2.0f * downward[c + 1] + downward[c] + downward[c + 2];
        Vector3 n(nx, 1.0f, nz);
        n.fastNormalize();
        Vector3 e(cameraX - columnX[c], cameraY - paddedHeights[r * ROW + c + 1], ez);
        e.fastNormalize();
        const Vector3 t = n * (2.0f * dot(e, n)) - e;
        rowResults[0][c] = t.x;
        rowResults[1][c] = t.y;
        rowResults[2][c] = t.z;
    }
}

// The row's results into the interleaved grid: per vertex one float and one pair.
void storeRow(float* v)
{
#if defined(__SSE2__)
    for (int c = 0; c < N; c += 4, v += 4 * F) {
        const __m128 tx = _mm_load_ps(rowResults[0] + c);
        const __m128 ty = _mm_load_ps(rowResults[1] + c), tz = _mm_load_ps(rowResults[2] + c);
        const __m128 yz01 = _mm_unpacklo_ps(ty, tz), yz23 = _mm_unpackhi_ps(ty, tz);
        _mm_store_ss(v + 3, tx);
        _mm_storel_pi(reinterpret_cast<__m64*>(v + 4), yz01);
        _mm_store_ss(v + F + 3, _mm_shuffle_ps(tx, tx, _MM_SHUFFLE(1, 1, 1, 1)));
        _mm_storeh_pi(reinterpret_cast<__m64*>(v + F + 4), yz01);
        _mm_store_ss(v + 2 * F + 3, _mm_shuffle_ps(tx, tx, _MM_SHUFFLE(2, 2, 2, 2)));
        _mm_storel_pi(reinterpret_cast<__m64*>(v + 2 * F + 4), yz23);
        _mm_store_ss(v + 3 * F + 3, _mm_shuffle_ps(tx, tx, _MM_SHUFFLE(3, 3, 3, 3)));
        _mm_storeh_pi(reinterpret_cast<__m64*>(v + 3 * F + 4), yz23);
    }
#else
    for (int c = 0; c < N; ++c, v += F) {
        v[3] = rowResults[0][c];
        v[4] = rowResults[1][c];
        v[5] = rowResults[2][c];
    }
#endif
}

// Row r's heights into their padded row, and the differences across it.
void takeHeights(int r)
{
    float* row = paddedHeights + r * ROW;
    const float* v = grid + r * N * F + 1;
    for (int c = 0; c < N; ++c)
        row[c + 1] = v[c * F];
    row[0] = row[1];
    row[N + 1] = row[N];
    for (int c = 0; c < N; ++c)
        across[r * N + c] = row[c] - row[c + 2];
}

// Row by row, each row's heights taken just before the row above it is finished, so that
// the grid's lines are read and written while they are at hand.
void computeReflections(const Vector3& camera)
{
    for (int c = 0; c < N; ++c)
        columnX[c] = grid[c * F];
    takeHeights(0);
    for (int r = 0; r < N; ++r) {
        const int above = r > 0 ? r - 1 : 0, below = r < N - 1 ? r + 1 : N - 1;
        if (below != r)
            takeHeights(below);
        const float* up = paddedHeights + above * ROW;
        const float* down = paddedHeights + below * ROW;
        for (int c = 0; c < ROW; ++c)
            downward[c] = up[c] - down[c];
        float* v = grid + r * N * F;
        reflectRow(above, r, below, camera.x, camera.y, camera.z - v[2]);
        storeRow(v);
    }
}

}  // namespace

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

void WaveSurface::draw(OpenGLRenderDevice& device, float time, const Vector3& cameraPosition, int skyCubeMap)
{
    rebuild(time, cameraPosition);
    submit(device, skyCubeMap);
}

void WaveSurface::requestState(OpenGLRenderDevice& device, int skyCubeMap)
{
    // Texture × current colour, alpha from the current colour.
    device.pendingTexture[0] = skyCubeMap;
    device.pendingColorCombine[0] = COMBINE_MODULATE;
    device.pendingAlphaCombine[0] = COMBINE_REPLACE_PREVIOUS;
    device.requestBlend(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_FUNC_ADD_EXT);
    device.applyState();
    device.entryPoints().glColor4f(1.0f, 1.0f, 1.0f, 0.7f);
}

namespace {

// Positions and texture coordinates of unit 0 from base (a buffer offset or client memory).
void pointArrays(OpenGLRenderDevice& device, const char* base)
{
    const GLEntryPoints& gl = device.entryPoints();
    const GLsizei stride = F * sizeof(float);
    device.setClientArrays(CLIENT_ARRAY_VERTEX | CLIENT_ARRAY_TEXCOORD0);
    gl.glVertexPointer(3, GL_FLOAT, stride, base);
    device.setClientActiveUnit(0);
    gl.glTexCoordPointer(3, GL_FLOAT, stride, base + 3 * sizeof(float));
}

}  // namespace

void WaveSurface::submit(OpenGLRenderDevice& device, int skyCubeMap)
{
    requestState(device, skyCubeMap);
    device.bindVertexBuffer(0);
    device.bindIndexBuffer(0);
    pointArrays(device, reinterpret_cast<const char*>(grid));

    const GLEntryPoints& gl = device.entryPoints();
    for (int r = 0; r < STRIPS; ++r)
        gl.glDrawElements(GL_TRIANGLE_STRIP, STRIP_INDICES, GL_UNSIGNED_INT, STRIP_LIST.indices + r * STRIP_INDICES);
    device.setClientArrays(0);
}

WaveSurfaceBuffers::WaveSurfaceBuffers(OpenGLRenderDevice& device)
    : device_(device),
      buffers_(device, nullptr, sizeof grid, GL_STREAM_DRAW_ARB, preparedStrips(), sizeof STRIP_LIST.indices)
{}

void WaveSurfaceBuffers::submit(int skyCubeMap, const ViewFrustum* frustum)
{
    WaveSurface::requestState(device_, skyCubeMap);
    const GLEntryPoints& gl = device_.entryPoints();
    buffers_.bind();
    if (buffers_.made()) {
        // A whole new store each frame: the driver need not wait for last frame's draw.
        gl.glBufferDataARB(GL_ARRAY_BUFFER_ARB, sizeof grid, nullptr, GL_STREAM_DRAW_ARB);
        gl.glBufferSubDataARB(GL_ARRAY_BUFFER_ARB, 0, sizeof grid, grid);
    }
    pointArrays(device_, buffers_.made() ? nullptr : reinterpret_cast<const char*>(grid));
    const char* indices = buffers_.made() ? nullptr : reinterpret_cast<const char*>(STRIP_LIST.indices);
    int strips = 0;
    for (int r = 0; r < STRIPS; ++r)
        if (!frustum || frustum->mayShowBox(stripLow(r), stripHigh(r)))
            stripOffsets[strips++] = indices + r * STRIP_INDICES * sizeof(uint32_t);
    drawIndexRanges(gl, GL_TRIANGLE_STRIP, STRIP_LIST.counts, stripOffsets, strips);
    device_.setClientArrays(0);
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
