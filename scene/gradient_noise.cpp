// Gradient-noise tables and evaluation: offset 4096 keeps the coordinates positive for the
// integer split, and the lattice is masked to 256 cells.
#include "scene/gradient_noise.h"

#include <cmath>
#include <cstdlib>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace {

const int B = GradientNoise::TABLE_SIZE;
const int LATTICE_MASK = 255;
const float OFFSET = 4096.0f;

int permutation[B + B + 2];
// Gradient k is gradients[3k … 3k + 2]; one float of room at the end lets every gradient be
// loaded as four floats.
float gradients[(B + B + 2) * 3 + 1];

float* gradient(int index) { return gradients + 3 * index; }

// A table component in −1 … 1 − 1/4096.
float randomComponent() { return static_cast<float>(std::rand() % (B + B) - B) / B; }

float lerp(float t, float a, float b) { return a + t * (b - a); }

#if defined(__SSE2__)
// The dot products of four corners' gradients with their offsets, one corner per lane, in
// the scalar order: (rx * gx + ry * gy) + rz * gz.
inline __m128 cornerDots(int c0, int c1, int c2, int c3, __m128 rx, __m128 ry, __m128 rz)
{
    const __m128 g0 = _mm_loadu_ps(gradient(c0)), g1 = _mm_loadu_ps(gradient(c1));
    const __m128 g2 = _mm_loadu_ps(gradient(c2)), g3 = _mm_loadu_ps(gradient(c3));
    const __m128 xy01 = _mm_unpacklo_ps(g0, g1), xy23 = _mm_unpacklo_ps(g2, g3);
    const __m128 z01 = _mm_unpackhi_ps(g0, g1), z23 = _mm_unpackhi_ps(g2, g3);
    const __m128 gx = _mm_movelh_ps(xy01, xy23), gy = _mm_movehl_ps(xy23, xy01), gz = _mm_movelh_ps(z01, z23);
    return _mm_add_ps(_mm_add_ps(_mm_mul_ps(rx, gx), _mm_mul_ps(ry, gy)), _mm_mul_ps(rz, gz));
}

inline __m128 lerp(__m128 t, __m128 a, __m128 b) { return _mm_add_ps(a, _mm_mul_ps(t, _mm_sub_ps(b, a))); }
#else
float sCurve(float t) { return t * t * (3.0f - 2.0f * t); }

float corner(int index, float rx, float ry, float rz)
{
    const float* g = gradient(index);
    return rx * g[0] + ry * g[1] + rz * g[2];
}
#endif

}  // namespace

void GradientNoise::init()
{
    int i;
    for (i = 0; i < B; ++i) {
        permutation[i] = i;
        // The classic tables also hold 1D and 2D gradients; only 3D noise is used, but their
        // values are still drawn so that the generator's sequence stays the same.
        (void)std::rand();
        (void)std::rand();
        (void)std::rand();
        float* g = gradient(i);
        for (int j = 0; j < 3; ++j)
            g[j] = randomComponent();
        const float squared = g[0] * g[0] + g[1] * g[1] + g[2] * g[2];
        if (squared > 0) {  // a zero draw stays zero instead of becoming NaN
            const float k = 1.0f / std::sqrt(squared);
            g[0] *= k;
            g[1] *= k;
            g[2] *= k;
        }
    }
    while (--i) {
        const int j = std::rand() % B;
        const int k = permutation[i];
        permutation[i] = permutation[j];
        permutation[j] = k;
    }
    for (i = 0; i < B + 2; ++i) {
        permutation[B + i] = permutation[i];
        for (int j = 0; j < 3; ++j)
            gradient(B + i)[j] = gradient(i)[j];
    }
}

#if defined(__SSE2__)
// The scalar form below, four lanes at a time: x, y and z split into cells and offsets side by
// side, then the corners two faces at a time. Every lane takes the scalar form's operations
// in its order, so the result is the same to the bit.
float GradientNoise::noise(float x, float y, float z)
{
    const __m128 t = _mm_add_ps(_mm_setr_ps(x, y, z, 0.0f), _mm_set1_ps(OFFSET));
    const __m128i whole = _mm_cvttps_epi32(t);
    const __m128 r0 = _mm_sub_ps(t, _mm_cvtepi32_ps(whole));  // rx0, ry0, rz0
    const __m128 r1 = _mm_sub_ps(r0, _mm_set1_ps(1.0f));      // rx1, ry1, rz1
    const __m128 s = _mm_mul_ps(_mm_mul_ps(r0, r0), _mm_sub_ps(_mm_set1_ps(3.0f), _mm_mul_ps(_mm_set1_ps(2.0f), r0)));
    const __m128i mask = _mm_set1_epi32(LATTICE_MASK);
    const __m128i low = _mm_and_si128(whole, mask);
    const __m128i high = _mm_and_si128(_mm_add_epi32(low, _mm_set1_epi32(1)), mask);
    alignas(16) int cell0[4], cell1[4];
    _mm_store_si128(reinterpret_cast<__m128i*>(cell0), low);
    _mm_store_si128(reinterpret_cast<__m128i*>(cell1), high);

    const int i = permutation[cell0[0]];
    const int j = permutation[cell1[0]];
    const int b00 = permutation[i + cell0[1]];
    const int b10 = permutation[j + cell0[1]];
    const int b01 = permutation[i + cell1[1]];
    const int b11 = permutation[j + cell1[1]];
    const int bz0 = cell0[2], bz1 = cell1[2];

    // Lanes: the corners (y0, z0), (y1, z0), (y0, z1), (y1, z1) of the x0 face, then of the
    // x1 face; the lerps go along x, then y, then z.
    const __m128 xy = _mm_unpacklo_ps(r0, r1), zw = _mm_unpackhi_ps(r0, r1);  // rx0 rx1 ry0 ry1, rz0 rz1 . .
    const __m128 ry = _mm_movehl_ps(xy, xy), rz = _mm_unpacklo_ps(zw, zw);
    const __m128 face0 = cornerDots(b00 + bz0, b01 + bz0, b00 + bz1, b01 + bz1, _mm_shuffle_ps(r0, r0, 0), ry, rz);
    const __m128 face1 = cornerDots(b10 + bz0, b11 + bz0, b10 + bz1, b11 + bz1, _mm_shuffle_ps(r1, r1, 0), ry, rz);
    const __m128 alongX = lerp(_mm_shuffle_ps(s, s, _MM_SHUFFLE(0, 0, 0, 0)), face0, face1);  // a, b, a', b'
    const __m128 y0 = _mm_shuffle_ps(alongX, alongX, _MM_SHUFFLE(2, 0, 2, 0));                // a, a'
    const __m128 y1 = _mm_shuffle_ps(alongX, alongX, _MM_SHUFFLE(3, 1, 3, 1));                // b, b'
    const __m128 alongY = lerp(_mm_shuffle_ps(s, s, _MM_SHUFFLE(1, 1, 1, 1)), y0, y1);        // c, d
    const float c = _mm_cvtss_f32(alongY);
    const float d = _mm_cvtss_f32(_mm_shuffle_ps(alongY, alongY, _MM_SHUFFLE(1, 1, 1, 1)));
    return lerp(_mm_cvtss_f32(_mm_shuffle_ps(s, s, _MM_SHUFFLE(2, 2, 2, 2))), c, d);
}
#else
float GradientNoise::noise(float x, float y, float z)
{
    float t = x + OFFSET;
    const int bx0 = static_cast<int>(t) & LATTICE_MASK;
    const int bx1 = (bx0 + 1) & LATTICE_MASK;
    const float rx0 = t - static_cast<int>(t);
    const float rx1 = rx0 - 1.0f;

    t = y + OFFSET;
    const int by0 = static_cast<int>(t) & LATTICE_MASK;
    const int by1 = (by0 + 1) & LATTICE_MASK;
    const float ry0 = t - static_cast<int>(t);
    const float ry1 = ry0 - 1.0f;

    t = z + OFFSET;
    const int bz0 = static_cast<int>(t) & LATTICE_MASK;
    const int bz1 = (bz0 + 1) & LATTICE_MASK;
    const float rz0 = t - static_cast<int>(t);
    const float rz1 = rz0 - 1.0f;

    const int i = permutation[bx0];
    const int j = permutation[bx1];
    const int b00 = permutation[i + by0];
    const int b10 = permutation[j + by0];
    const int b01 = permutation[i + by1];
    const int b11 = permutation[j + by1];

    const float sx = sCurve(rx0);
    const float sy = sCurve(ry0);
    const float sz = sCurve(rz0);

    float a = lerp(sx, corner(b00 + bz0, rx0, ry0, rz0), corner(b10 + bz0, rx1, ry0, rz0));
    float b = lerp(sx, corner(b01 + bz0, rx0, ry1, rz0), corner(b11 + bz0, rx1, ry1, rz0));
    const float c = lerp(sy, a, b);

    a = lerp(sx, corner(b00 + bz1, rx0, ry0, rz1), corner(b10 + bz1, rx1, ry0, rz1));
    b = lerp(sx, corner(b01 + bz1, rx0, ry1, rz1), corner(b11 + bz1, rx1, ry1, rz1));
    const float d = lerp(sy, a, b);

    return lerp(sz, c, d);
}
#endif
