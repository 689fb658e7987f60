// The wave grid: noise heights, Sobel normals with clamped neighbours, reflection vectors
// with the fast normalisation, and the strip drawing. Everything lives in static arrays, so
// a frame allocates nothing.
#include "demo/wave_surface.h"

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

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
// The Sobel filter's differences, each taken once and used by three vertices: across a row,
// the height of column c − 1 minus that of c + 1; down the grid (per row, in padded columns),
// the row above minus the row below.
float across[N * N];
float downward[ROW];

#if defined(__SSE2__)
// FastInverseSqrt on four lanes, with the same steps: y * (1.5 − ((0.5 · d) · y) · y).
inline __m128 fastInverseSqrt4(__m128 d)
{
    const __m128i bits = _mm_sub_epi32(_mm_set1_epi32(0x5F3759DF), _mm_srai_epi32(_mm_castps_si128(d), 1));
    const __m128 y = _mm_castsi128_ps(bits);
    const __m128 half = _mm_mul_ps(_mm_set1_ps(0.5f), d);
    return _mm_mul_ps(y, _mm_sub_ps(_mm_set1_ps(1.5f), _mm_mul_ps(_mm_mul_ps(half, y), y)));
}

// Four columns per step, one column per lane; every operation is the scalar one below in the
// same order, so the results are the same to the bit. The three results of each vertex go
// to its texture coordinate as one float and one pair.
void reflectRow(const float* acrossUp, const float* acrossMid, const float* acrossDown, const float* mid,
                const Vector3& camera, float* v)
{
    const __m128 two = _mm_set1_ps(2.0f), one = _mm_set1_ps(1.0f);
    const __m128 cx = _mm_set1_ps(camera.x), cy = _mm_set1_ps(camera.y);
    const float ezScalar = camera.z - v[2];
    const __m128 ez = _mm_set1_ps(ezScalar), ezz = _mm_set1_ps(ezScalar * ezScalar);
    for (int c = 0; c < N; c += 4, v += 4 * F) {
        const __m128 nx0 = _mm_add_ps(_mm_add_ps(_mm_mul_ps(two, _mm_loadu_ps(acrossMid + c)), _mm_loadu_ps(acrossUp + c)),
                                      _mm_loadu_ps(acrossDown + c));
        const __m128 nz0 = _mm_add_ps(_mm_add_ps(_mm_mul_ps(two, _mm_loadu_ps(downward + c + 1)), _mm_loadu_ps(downward + c)),
                                      _mm_loadu_ps(downward + c + 2));
        const __m128 kn = fastInverseSqrt4(_mm_add_ps(_mm_add_ps(_mm_mul_ps(nx0, nx0), one), _mm_mul_ps(nz0, nz0)));
        const __m128 nx = _mm_mul_ps(nx0, kn), ny = kn, nz = _mm_mul_ps(nz0, kn);

        const __m128 ex0 = _mm_sub_ps(cx, _mm_loadu_ps(columnX + c)), ey0 = _mm_sub_ps(cy, _mm_loadu_ps(mid + c + 1));
        const __m128 ke = fastInverseSqrt4(_mm_add_ps(_mm_add_ps(_mm_mul_ps(ex0, ex0), _mm_mul_ps(ey0, ey0)), ezz));
        const __m128 ex = _mm_mul_ps(ex0, ke), ey = _mm_mul_ps(ey0, ke), ezn = _mm_mul_ps(ez, ke);

        const __m128 dot = _mm_add_ps(_mm_add_ps(_mm_mul_ps(ex, nx), _mm_mul_ps(ey, ny)), _mm_mul_ps(ezn, nz));
        const __m128 s = _mm_mul_ps(two, dot);
        const __m128 tx = _mm_sub_ps(_mm_mul_ps(nx, s), ex);
        const __m128 ty = _mm_sub_ps(_mm_mul_ps(ny, s), ey);
        const __m128 tz = _mm_sub_ps(_mm_mul_ps(nz, s), ezn);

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
}
#else
void reflectRow(const float* acrossUp, const float* acrossMid, const float* acrossDown, const float* mid,
                const Vector3& camera, float* v)
{
    const float ez = camera.z - v[2];
    for (int c = 0; c < N; ++c, v += F) {
        const float nx = 2.0f * acrossMid[c] + acrossUp[c] + acrossDown[c];
        const float nz = 2.0f * downward[c + 1] + downward[c] + downward[c + 2];
        Vector3 n(nx, 1.0f, nz);
        n.fastNormalize();
        Vector3 e(camera.x - columnX[c], camera.y - mid[c + 1], ez);
        e.fastNormalize();
        const Vector3 t = n * (2.0f * dot(e, n)) - e;
        v[3] = t.x;
        v[4] = t.y;
        v[5] = t.z;
    }
}
#endif

void computeReflections(const Vector3& camera)
{
    for (int r = 0; r < N; ++r) {
        float* row = paddedHeights + r * ROW;
        for (int c = 0; c < N; ++c)
            row[c + 1] = grid[(r * N + c) * F + 1];
        row[0] = row[1];
        row[N + 1] = row[N];
        for (int c = 0; c < N; ++c)
            across[r * N + c] = row[c] - row[c + 2];
    }
    for (int c = 0; c < N; ++c)
        columnX[c] = grid[c * F];

    for (int r = 0; r < N; ++r) {
        // The rows above and below r; the edge rows stand in for their missing neighbours.
        const int above = r > 0 ? r - 1 : 0, below = r < N - 1 ? r + 1 : N - 1;
        const float* up = paddedHeights + above * ROW;
        const float* down = paddedHeights + below * ROW;
        for (int c = 0; c < ROW; ++c)
            downward[c] = up[c] - down[c];
        reflectRow(across + above * N, across + r * N, across + below * N, paddedHeights + r * ROW, camera,
                   grid + r * N * F);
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
