// Shapes shared by the level and the sky: noisy rock lumps built from stacked rings,
// regular prisms and frustums, and the brazier bowls the fires burn in.
#pragma once

#include <cstdint>
#include <vector>

#include "tools/assetgen/brush_builder.h"

struct RockRing {
    double y;       // height of the ring
    double radius;  // mean radius
    double noise;   // relative radius variation (0 = regular polygon)
};

// A rock around the vertical axis through centre (x, z): bands between the rings
// (listed bottom to top for a standing rock, top to bottom for a hanging one), closed by a
// fan to a tip point at tipY when tipY differs from the last ring's height.
void rockLump(BrushBuilder& b, const Vec3& centre, const std::vector<RockRing>& rings, int sides, uint32_t seed,
              double tipY);

// A regular prism or frustum between heights y0 < y1 with radii r0 and r1, outward
// faces; caps: CAP_TOP and/or CAP_BOTTOM.
constexpr int CAP_TOP = 1, CAP_BOTTOM = 2;
void frustum(BrushBuilder& b, const Vec3& centre, double y0, double r0, double y1, double r1, int sides, int caps,
             double angleOffset = 0.3926990817);

// A ring of points at height y: radius r·(1 + noise·n(θ)).
std::vector<Vec3> noisyRing(const Vec3& centre, double y, double r, double noise, int sides, uint32_t seed,
                            int ringIndex, double angleOffset = 0);
