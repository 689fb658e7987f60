// Rock lumps, frustums and rings: noise comes from 3D gradient noise sampled on a circle,
// so every ring closes without a seam.
#include "tools/assetgen/rock_shapes.h"

#include <cmath>

#include "tools/assetgen/noise.h"

// Builds closed rock and column shapes from horizontal rings of points and hands them to a
// BrushBuilder. noisyRing makes a ring, rockLump joins a stack of them with bands and ends it in a
// tip, and frustum joins two plain rings.
std::vector<Vec3> noisyRing(const Vec3& centre, double y, double r, double noise, int sides, uint32_t seed,
                            int ringIndex, double angleOffset)
{
    std::vector<Vec3> ring;
    ring.reserve(sides);
    for (int i = 0; i < sides; ++i) {
        double a = angleOffset + 2 * PI * i / sides;
        double n = noise::fbm3(std::cos(a) * 1.1, std::sin(a) * 1.1, ringIndex * 0.61, seed, 3);
        // With noise 0.25, an n of 0.4 turns radius 100 into 110.
        double rr = r * (1 + noise * n);
        ring.push_back(Vec3(centre.x + rr * std::cos(a), y, centre.z + rr * std::sin(a)));
    }
    return ring;
}

void rockLump(BrushBuilder& b, const Vec3& centre, const std::vector<RockRing>& rings, int sides, uint32_t seed,
              double tipY)
{
    std::vector<std::vector<Vec3>> loops;
    // The index shifts the noise and the start angle, so neighbouring rings differ. rings must not
    // be empty, since its last entry is read below.
    for (size_t k = 0; k < rings.size(); ++k)
        loops.push_back(noisyRing(centre, rings[k].y, rings[k].radius, rings[k].noise, sides, seed, int(k), 0.17 * k));
    for (size_t k = 0; k + 1 < loops.size(); ++k) {
        // Rings may be listed upwards or downwards; the lower one is passed first either way.
        bool ascending = rings[k + 1].y > rings[k].y;
        const auto& lower = ascending ? loops[k] : loops[k + 1];
        const auto& upper = ascending ? loops[k + 1] : loops[k];
        b.band(lower, upper, centre, true);
    }
    const auto& last = loops.back();
    double lastY = rings.back().y;
    // A tip level with the last ring adds no cap.
    if (std::fabs(tipY - lastY) < 1e-9)
        return;
    Vec3 tip(centre.x, tipY, centre.z);
    Vec3 hint(0, tipY > lastY ? 1 : -1, 0);
    for (int i = 0; i < sides; ++i) {
        const Vec3& p = last[i];
        const Vec3& q = last[(i + 1) % sides];
        // The front of a cap facet faces away from the rock's axis as well as up or down.
        Vec3 mid = (p + q + tip) / 3.0;
        Vec3 away = Vec3(mid.x - centre.x, 0, mid.z - centre.z).normalized();
        b.triangle(tip, p, q, hint + away * 0.2);
    }
}

void frustum(BrushBuilder& b, const Vec3& centre, double y0, double r0, double y1, double r1, int sides, int caps,
             double angleOffset)
{
    // Zero noise leaves the radius exact, and the shared offset keeps the corners of both rings in
    // line.
    std::vector<Vec3> lower = noisyRing(centre, y0, r0, 0, sides, 0, 0, angleOffset);
    std::vector<Vec3> upper = noisyRing(centre, y1, r1, 0, sides, 0, 0, angleOffset);
    b.band(lower, upper, centre, true);
    if (caps & CAP_TOP)
        b.polygon(upper, Vec3(0, 1, 0));
    if (caps & CAP_BOTTOM)
        b.polygon(lower, Vec3(0, -1, 0));
}
