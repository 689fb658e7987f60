// Gradient-noise tables and evaluation: offset 4096 keeps the coordinates positive for the
// integer split, and the lattice is masked to 256 cells.
#include "demo/gradient_noise.h"

#include <cmath>
#include <cstdlib>

namespace {

const int B = GradientNoise::TABLE_SIZE;
const int LATTICE_MASK = 255;
const float OFFSET = 4096.0f;

int permutation[B + B + 2];
float gradients[B + B + 2][3];

// A table component in −1 … 1 − 1/4096.
float randomComponent() { return static_cast<float>(std::rand() % (B + B) - B) / B; }

float sCurve(float t) { return t * t * (3.0f - 2.0f * t); }
float lerp(float t, float a, float b) { return a + t * (b - a); }

float corner(int index, float rx, float ry, float rz)
{
    const float* g = gradients[index];
    return rx * g[0] + ry * g[1] + rz * g[2];
}

} // namespace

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
        float* g = gradients[i];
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
            gradients[B + i][j] = gradients[i][j];
    }
}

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
