// Sky construction in the world frame; the writer subtracts the sky file's offset. The
// water area and the space above it stay free: the program draws the waves there.
#include "tools/assetgen/sky_builder.h"

#include <cmath>

#include "tools/assetgen/brush_builder.h"
#include "tools/assetgen/demo_layout.h"
#include "tools/assetgen/rock_shapes.h"

namespace {

constexpr double CX = -2000, CZ = 0;  // centre of the pool
constexpr double POOL_HALF = 530;     // inner walls, just outside the waves
constexpr double RIM_HALF = 700;      // outer edge of the rim
constexpr double FOOT_HALF = 640;     // outer edge of the underside
constexpr double POOL_FLOOR_Y = 3740;
constexpr double RIM_Y = 3830;
constexpr double UNDERSIDE_Y = 3650;

// dx and dz are offsets from the pool's centre, but y is an absolute world height: at(0, 3750, 0)
// is (-2000, 3750, 0).
Vec3 at(double dx, double y, double dz) { return Vec3(CX + dx, y, CZ + dz); }

void buildBasin(SceneModel& model)
{
    BrushBuilder b(model, "Basin", at(0, 3750, 0));
    // Pool floor and inner walls.
    b.setMaterial(TEX_CASWAL, 0.4);
    // The corners run in the same order as those of the underside at the end of this function; the
    // facing differs through the last argument, up here and down there.
    b.quad(at(-POOL_HALF, POOL_FLOOR_Y, -POOL_HALF), at(POOL_HALF, POOL_FLOOR_Y, -POOL_HALF),
           at(POOL_HALF, POOL_FLOOR_Y, POOL_HALF), at(-POOL_HALF, POOL_FLOOR_Y, POOL_HALF), Vec3(0, 1, 0));
    b.setMaterial(TEX_CASWAL, 0.6);
    for (int side = 0; side < 4; ++side) {
        // Sides 0 to 3 are the walls at x = -530, z = -530, x = +530 and z = +530 from the centre.
        // The inward vector points against s, so the walls face the water.
        double s = side < 2 ? -1 : 1;
        bool alongX = side % 2 == 0;  // wall at x = const
        Vec3 inward = alongX ? Vec3(-s, 0, 0) : Vec3(0, 0, -s);
        double w = s * POOL_HALF;
        if (alongX)
            b.quad(at(w, POOL_FLOOR_Y, -POOL_HALF), at(w, POOL_FLOOR_Y, POOL_HALF), at(w, RIM_Y, POOL_HALF),
                   at(w, RIM_Y, -POOL_HALF), inward);
        else
            b.quad(at(-POOL_HALF, POOL_FLOOR_Y, w), at(POOL_HALF, POOL_FLOOR_Y, w), at(POOL_HALF, RIM_Y, w),
                   at(-POOL_HALF, RIM_Y, w), inward);
    }
    // Rim: four trapezoids between the pool edge and the outer edge.
    b.setMaterial(TEX_CASWAL, 0.5);
    // Corner signs in order round the square. Edge i joins corner i to corner (i + 1) % 4, and
    // scaling the signs by a half-width gives a square of that size.
    const double in[4][2] = {{-1, -1}, {1, -1}, {1, 1}, {-1, 1}};
    for (int i = 0; i < 4; ++i) {
        int j = (i + 1) % 4;
        b.quad(at(in[i][0] * POOL_HALF, RIM_Y, in[i][1] * POOL_HALF),
               at(in[j][0] * POOL_HALF, RIM_Y, in[j][1] * POOL_HALF),
               at(in[j][0] * RIM_HALF, RIM_Y, in[j][1] * RIM_HALF), at(in[i][0] * RIM_HALF, RIM_Y, in[i][1] * RIM_HALF),
               Vec3(0, 1, 0));
    }
    // Outer walls, slanting in towards the underside, in two bands.
    const double midY = 3760, midHalf = 690;
    for (int i = 0; i < 4; ++i) {
        int j = (i + 1) % 4;
        // The two corners' signs add up to the edge's outward direction, with length 2: (-1, -1)
        // and (1, -1) give (0, 0, -2).
        Vec3 out = Vec3(in[i][0] + in[j][0], 0, in[i][1] + in[j][1]);
        b.setMaterial(TEX_CASWAL, 0.5);
        b.quad(at(in[i][0] * midHalf, midY, in[i][1] * midHalf), at(in[j][0] * midHalf, midY, in[j][1] * midHalf),
               at(in[j][0] * RIM_HALF, RIM_Y, in[j][1] * RIM_HALF), at(in[i][0] * RIM_HALF, RIM_Y, in[i][1] * RIM_HALF),
               out);
        b.setMaterial(TEX_DIRT2A, 0.45);
        // The lower band ends on the same midY and midHalf corners the upper one starts from, so
        // the two meet without a gap.
        b.quad(at(in[i][0] * FOOT_HALF, UNDERSIDE_Y, in[i][1] * FOOT_HALF),
               at(in[j][0] * FOOT_HALF, UNDERSIDE_Y, in[j][1] * FOOT_HALF),
               at(in[j][0] * midHalf, midY, in[j][1] * midHalf), at(in[i][0] * midHalf, midY, in[i][1] * midHalf), out);
    }
    b.setMaterial(TEX_DIRT2A, 0.4);
    b.quad(at(-FOOT_HALF, UNDERSIDE_Y, -FOOT_HALF), at(FOOT_HALF, UNDERSIDE_Y, -FOOT_HALF),
           at(FOOT_HALF, UNDERSIDE_Y, FOOT_HALF), at(-FOOT_HALF, UNDERSIDE_Y, FOOT_HALF), Vec3(0, -1, 0));
}

void buildRimColumns(SceneModel& model)
{
    BrushBuilder b(model, "RimColumns", at(0, 4000, 0));
    const double mid = (POOL_HALF + RIM_HALF) / 2;
    // Corner columns, most of them broken off at different heights.
    const double corners[4][3] = {{-1, -1, 4240}, {1, -1, 3990}, {1, 1, 4120}, {-1, 1, 3940}};
    for (const auto& c : corners) {
        Vec3 p = at(c[0] * mid, 0, c[1] * mid);
        b.setMaterial(TEX_CASWAL, 0.6);
        // The foot starts 10 below the rim's surface, which hides its open bottom. The caps
        // argument true converts to 1, which is CAP_TOP; the cap is needed because the shaft above
        // is narrower, 46 against 62, and leaves a ledge.
        frustum(b, p, RIM_Y - 10, 62, RIM_Y + 30, 62, 8, true);
        frustum(b, p, RIM_Y + 30, 46, c[2], 42, 8, true);
        // Of the four heights just 4240 passes, so one column carries a capital. It is wider than
        // the shaft, so its underside shows and it takes both caps.
        if (c[2] > 4200)
            frustum(b, p, c[2], 60, c[2] + 30, 60, 8, CAP_TOP | CAP_BOTTOM);
    }
    // An arch over each of the two long sides' middles.
    for (double sx : {-1.0, 1.0}) {
        for (double sz : {-1.0, 1.0}) {
            Vec3 p = at(sx * mid, 0, sz * 250);
            frustum(b, p, RIM_Y - 10, 56, RIM_Y + 30, 56, 8, true);
            // false converts to 0, no caps: the beam's box begins at 4140 and covers the shaft's
            // top.
            frustum(b, p, RIM_Y + 30, 40, 4140, 40, 8, false);
        }
        double x0 = sx * mid - 55, x1 = sx * mid + 55;
        b.setMaterial(TEX_CASWAL, 0.6);
        b.box(at(x0, 4140, -320), at(x1, 4200, 320));
        b.box(at(x0 + 15, 4200, -200), at(x1 - 15, 4240, 200), false, 1 | 2 | 8 | 16 | 32);
    }
}

void buildHangingRocks(SceneModel& model)
{
    BrushBuilder b(model, "Underside", at(0, 3450, 0));
    b.setMaterial(TEX_DIRT_SU, 0.45);
    struct Hang {
        double dx, dz, r, tip;
        uint32_t seed;
    };
    const Hang rocks[] = {
        {-400, -400, 180, 3290, 101}, {410, -390, 160, 3360, 102}, {400, 410, 180, 3310, 103},
        {-410, 400, 150, 3390, 104},  {0, -470, 110, 3470, 105},   {-470, 20, 120, 3450, 106},
        {470, 60, 100, 3500, 107},
    };
    for (const Hang& h : rocks) {
        Vec3 c = at(h.dx, 0, h.dz);
        // The rock starts inside the basin's body, at 3710, between the underside at 3650 and the
        // pool floor at 3740, so its open top stays hidden. For the first rock len is 420 and the
        // rings lie at 3710, 3521 and 3374 above the tip at 3290.
        double top = UNDERSIDE_Y + 60;
        double len = top - h.tip;
        rockLump(b, c,
                 {{top, h.r * 1.1, 0.15}, {h.tip + len * 0.55, h.r * 0.8, 0.2}, {h.tip + len * 0.2, h.r * 0.4, 0.2}}, 7,
                 h.seed, h.tip);
    }
    // The censer stone the smoke pours out of.
    b.setMaterial(TEX_LAVA_DIRT, 0.6);
    // The plume's position is already in world coordinates, so at() is not used.
    Vec3 c(layout::PLUME.x, 0, layout::PLUME.z);
    // The tip is just 8 above the last ring, which makes the top almost flat, and it ends 4 below
    // PLUME.y.
    rockLump(b, c, {{3150, 95, 0.15}, {layout::PLUME.y - 12, 80, 0.08}}, 9, 108, layout::PLUME.y - 4);
    b.setMaterial(TEX_LAVA_DIRT, 0.6);
    // The lower half repeats the upper half's first ring, side count and seed so that both start
    // from the same outline at 3150. Change these in both calls together, or the seam opens.
    rockLump(b, c, {{3150, 95, 0.15}, {3110, 70, 0.15}}, 9, 108, 3050);
}

void buildFloatingRocks(SceneModel& model)
{
    BrushBuilder b(model, "FloatingRocks", at(0, 3900, 0));
    struct Rock {
        double x, y, z, r;
        uint32_t seed;
    };
    // Positions are world coordinates, not offsets from the pool; y is the height of the widest
    // ring, where the two halves meet.
    const Rock rocks[] = {
        {-3350, 3700, 800, 170, 121}, {-650, 4050, -850, 150, 122},  {-2900, 4420, -1150, 130, 123},
        {-850, 3550, 1100, 190, 124}, {-2300, 4600, 1350, 110, 125}, {-1250, 4350, 650, 90, 126},
    };
    for (const Rock& r : rocks) {
        Vec3 c(r.x, 0, r.z);
        b.setMaterial(TEX_DIRT_SU, 0.5);
        // Both halves share the first ring, side count and seed, as in the censer stone. With y =
        // 3700 and r = 170 the rock reaches from 3445 up to 3827.5.
        rockLump(b, c, {{r.y, r.r * 1.1, 0.2}, {r.y + r.r * 0.5, r.r, 0.25}}, 7, r.seed, r.y + r.r * 0.75);
        b.setMaterial(TEX_DIRT2A, 0.5);
        rockLump(b, c, {{r.y, r.r * 1.1, 0.2}, {r.y - r.r * 0.6, r.r * 0.6, 0.25}}, 7, r.seed, r.y - r.r * 1.5);
    }
}

}  // namespace

SceneModel buildSky()
{
    SceneModel model;
    // writeT3D subtracts this from locations, vertices and texture origins, but not from normals
    // or texture axes, which are directions.
    model.offset = layout::SKY_OFFSET;
    buildBasin(model);
    buildRimColumns(model);
    buildHangingRocks(model);
    buildFloatingRocks(model);
    return model;
}
