// Lattice noise: gradients and feature points come from coordinate hashes (random.h), so
// the noise needs no tables and periodic lattices are a matter of wrapping the indices.
#include "tools/assetgen/noise.h"

#include <cmath>

#include "tools/assetgen/random.h"

namespace noise {
namespace {

// Maps a lattice index into 0 … period-1, so cells one period apart share their hashes. The
// remainder of a negative int is negative in C++, hence the correction: with period 4, -1 % 4 is
// -1 and becomes 3. A period of 0 or less leaves the index alone, which means no tiling.
int wrap(int i, int period)
{
    if (period <= 0)
        return i;
    int r = i % period;
    return r < 0 ? r + period : r;
}

double fade(double t) { return t * t * t * (t * (t * 6 - 15) + 10); }

// Dot product of a unit gradient, whose angle is hashed from the lattice point, with the offset
// from that point to the sample.
double grad2(int ix, int iy, uint32_t seed, double dx, double dy)
{
    double a = hashUnit(ix, iy, 0, seed) * 6.283185307179586;
    return std::cos(a) * dx + std::sin(a) * dy;
}

double grad3(int ix, int iy, int iz, uint32_t seed, double dx, double dy, double dz)
{
    // A random direction on the sphere from two hashes.
    double u = hashUnit(ix, iy, iz, seed) * 2 - 1;
    // The second hash needs a changed seed; with the same one the angle would follow u and the
    // directions would lie on a single curve.
    double a = hashUnit(ix, iy, iz, seed ^ 0x5bd1e995u) * 6.283185307179586;
    double r = std::sqrt(1 - u * u);
    return r * std::cos(a) * dx + r * std::sin(a) * dy + u * dz;
}

}  // namespace

// Blends the gradients of the four surrounding lattice points. Only the hashed indices are
// wrapped: with period 4 and x = 3.25 the right corner hashes as 0 but its offset is still -0.75,
// so the pattern joins without a seam.
double gradient2(double x, double y, uint32_t seed, int period)
{
    // floor, not a cast, keeps the fraction in 0 … 1 below zero too: x = -0.25 gives cell -1 and
    // fraction 0.75.
    int x0 = int(std::floor(x)), y0 = int(std::floor(y));
    double fx = x - x0, fy = y - y0;
    int xa = wrap(x0, period), xb = wrap(x0 + 1, period);
    int ya = wrap(y0, period), yb = wrap(y0 + 1, period);
    double n00 = grad2(xa, ya, seed, fx, fy);
    double n10 = grad2(xb, ya, seed, fx - 1, fy);
    double n01 = grad2(xa, yb, seed, fx, fy - 1);
    double n11 = grad2(xb, yb, seed, fx - 1, fy - 1);
    double u = fade(fx), v = fade(fy);
    double a = n00 + u * (n10 - n00);
    double b = n01 + u * (n11 - n01);
    // Unit gradients in 2D reach at most about 0.707 in the middle of a cell, so the root of two
    // stretches that to 1.
    return (a + v * (b - a)) * 1.41421356;
}

double gradient3(double x, double y, double z, uint32_t seed)
{
    int x0 = int(std::floor(x)), y0 = int(std::floor(y)), z0 = int(std::floor(z));
    double fx = x - x0, fy = y - y0, fz = z - z0;
    double u = fade(fx), v = fade(fy), w = fade(fz);
    double c[2];
    // Blends the lower and the upper z layer separately in x and y, then mixes the two results by
    // w.
    for (int k = 0; k < 2; ++k) {
        double n00 = grad3(x0, y0, z0 + k, seed, fx, fy, fz - k);
        double n10 = grad3(x0 + 1, y0, z0 + k, seed, fx - 1, fy, fz - k);
        double n01 = grad3(x0, y0 + 1, z0 + k, seed, fx, fy - 1, fz - k);
        double n11 = grad3(x0 + 1, y0 + 1, z0 + k, seed, fx - 1, fy - 1, fz - k);
        double a = n00 + u * (n10 - n00);
        double b = n01 + u * (n11 - n01);
        c[k] = a + v * (b - a);
    }
    return (c[0] + w * (c[1] - c[0])) * 1.5;
}

// octaves must be at least 1, otherwise norm stays 0 and the division gives NaN. With gain 0.5 and
// three octaves norm is 1 + 0.5 + 0.25 = 1.75.
double fbm2(double x, double y, uint32_t seed, int octaves, double gain, int period)
{
    double sum = 0, amp = 1, norm = 0;
    for (int o = 0; o < octaves; ++o) {
        sum += amp * gradient2(x, y, seed + 101u * uint32_t(o), period);
        norm += amp;
        amp *= gain;
        x *= 2;
        y *= 2;
        // The period doubles with the coordinates, so the octaves share one repeat in the caller's
        // units: period 4 becomes 8 just as a span of 4 becomes 8.
        if (period > 0)
            period *= 2;
    }
    return sum / norm;
}

double fbm3(double x, double y, double z, uint32_t seed, int octaves, double gain)
{
    double sum = 0, amp = 1, norm = 0;
    for (int o = 0; o < octaves; ++o) {
        sum += amp * gradient3(x, y, z, seed + 101u * uint32_t(o));
        norm += amp;
        amp *= gain;
        x *= 2;
        y *= 2;
        z *= 2;
    }
    return sum / norm;
}

double ridged2(double x, double y, uint32_t seed, int octaves, int period)
{
    double sum = 0, amp = 1, norm = 0;
    for (int o = 0; o < octaves; ++o) {
        // A zero crossing gives 1, the crest; a noise value of 0.5 or -0.5 gives 0.5, squared to
        // 0.25, which narrows the ridge.
        double n = 1 - std::fabs(gradient2(x, y, seed + 977u * uint32_t(o), period));
        sum += amp * n * n;
        norm += amp;
        amp *= 0.5;
        x *= 2;
        y *= 2;
        if (period > 0)
            period *= 2;
    }
    return sum / norm;
}

Cell cellular2(double x, double y, uint32_t seed, int period)
{
    int cx = int(std::floor(x)), cy = int(std::floor(y));
    Cell best{1e9, 1e9, 0};
    for (int j = -1; j <= 1; ++j) {
        for (int i = -1; i <= 1; ++i) {
            // The position uses the unwrapped cell so distances stay right across the seam, while
            // the hashes use the wrapped one so both sides see the same point and id.
            int gx = cx + i, gy = cy + j;
            int hx = wrap(gx, period), hy = wrap(gy, period);
            double px = gx + hashUnit(hx, hy, 1, seed);
            double py = gy + hashUnit(hx, hy, 2, seed);
            double d = std::hypot(px - x, py - y);
            if (d < best.f1) {
                // The former nearest point becomes the second nearest; without this shift f2 would
                // miss it.
                best.f2 = best.f1;
                best.f1 = d;
                best.id = uint32_t(hashUnit(hx, hy, 3, seed) * 4294967295.0);
            } else if (d < best.f2) {
                best.f2 = d;
            }
        }
    }
    return best;
}

}  // namespace noise
