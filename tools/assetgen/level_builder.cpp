// Level construction. Faces of the red-lit part are split at the heights where the
// colour rule's ramp starts and ends (y 100 and 1100), so that vertex colours interpolate
// exactly; seams are closed by letting shapes reach into each other (walls start below
// the lava and end above the ceiling) rather than by matching edges.
#include "tools/assetgen/level_builder.h"

#include <cmath>
#include <vector>

#include "tools/assetgen/brush_builder.h"
#include "tools/assetgen/demo_layout.h"
#include "tools/assetgen/noise.h"
#include "tools/assetgen/random.h"
#include "tools/assetgen/rock_shapes.h"

namespace {

constexpr double LAVA_Y = -40;
constexpr double DEEP_Y = -140;         // everything standing in the lava starts here
constexpr double CEILING_TOP_Y = 3000;  // walls reach above every ceiling point

// The hall: facade in the cavern's west wall, inner walls, floor and ceiling.
constexpr double FACADE_X = -2650;
constexpr double HALL_EAST_X = -2780;
constexpr double HALL_WEST_X = -3950;
constexpr double HALL_HALF_Z = 1200;
constexpr double HALL_FLOOR_Y = 400;
constexpr double HALL_CEILING_Y = 1700;
constexpr double ARCH_HALF_Z = 450;
constexpr double ARCH_SHOULDER_Y = 1100;
constexpr double ARCH_APEX_Y = 1350;
constexpr double FACADE_HALF_Z = 1500;
// The chimney above the ceiling hole, a little wider than the light column.
constexpr double CHIMNEY_MIN_X = layout::CHIMNEY_MIN.x, CHIMNEY_MAX_X = layout::CHIMNEY_MAX.x;
constexpr double CHIMNEY_HALF_Z = layout::CHIMNEY_MAX.z;
// The causeway from the hall's archway into the cavern.
constexpr double CAUSEWAY_END_X = -1900;

// Ring heights of the cave wall, with the inward lean of each row.
const double WALL_ROWS[] = {DEEP_Y, 100, 400, 700, 1100, 1600, 2200, CEILING_TOP_Y};
const double WALL_LEAN[] = {0, 0, 0, 30, 90, 220, 420, 700};
constexpr int WALL_ROW_COUNT = 8;

const Vec3 CAVE_CENTRE{650, 0, 0};

// --- cave wall ---

struct WallColumn {
    double x, z;
    double noise;  // amplitude of the rock's bumps
    double lean;   // 0 on the facade, 1 on free rock
};

// The wall's plan: corner points of the loop, and the noise of the edge that follows.
struct WallAnchor {
    double x, z, noise;
};

const WallAnchor WALL_ANCHORS[] = {
    {FACADE_X, -1400, 0},  // the facade runs from here to the next point
    {FACADE_X, 1400, 150}, {-2560, 2200, 170},  {-2300, 3000, 180},  {-1700, 3650, 180},
    {-600, 3920, 180},     {1000, 3930, 180},   {2400, 3820, 180},   {3350, 3420, 170},
    {3820, 2600, 170},     {3950, 1400, 150},   {3960, 400, 60},     {3995, -60, 30},  // the alcove of brazier 3
    {4085, -120, 20},      {4085, -560, 30},    {3995, -620, 60},    {3950, -1400, 150},
    {3850, -2600, 170},    {3400, -3420, 180},  {2400, -3840, 180},  {1000, -3940, 180},
    {-600, -3920, 180},    {-1700, -3650, 180}, {-2300, -3000, 170}, {-2560, -2200, 150},
};

std::vector<WallColumn> wallColumns()
{
    std::vector<WallColumn> cols;
    size_t n = sizeof WALL_ANCHORS / sizeof WALL_ANCHORS[0];
    for (size_t i = 0; i < n; ++i) {
        const WallAnchor& a = WALL_ANCHORS[i];
        const WallAnchor& b = WALL_ANCHORS[(i + 1) % n];
        double len = std::hypot(b.x - a.x, b.z - a.z);
        int steps = a.noise == 0 ? 1 : std::max(1, int(std::ceil(len / 420)));
        for (int s = 0; s < steps; ++s) {
            double t = double(s) / steps;
            double noiseHere = s == 0 ? std::min(a.noise, WALL_ANCHORS[(i + n - 1) % n].noise) : a.noise;
            cols.push_back({a.x + (b.x - a.x) * t, a.z + (b.z - a.z) * t, noiseHere, 1});
        }
    }
    // Columns on the facade plane stay vertical; their neighbours lean in gradually.
    for (size_t i = 0; i < cols.size(); ++i) {
        if (cols[i].x == FACADE_X)
            cols[i].lean = 0;
    }
    for (size_t i = 0; i < cols.size(); ++i) {
        size_t prev = (i + cols.size() - 1) % cols.size(), next = (i + 1) % cols.size();
        if (cols[i].lean > 0 && (cols[prev].lean == 0 || cols[next].lean == 0))
            cols[i].lean = 0.4;
    }
    return cols;
}

Vec3 wallPoint(const WallColumn& c, int row, size_t col, size_t colCount)
{
    Vec3 inward = Vec3(CAVE_CENTRE.x - c.x, 0, CAVE_CENTRE.z - c.z).normalized();
    double y = WALL_ROWS[row];
    // Bumps: coherent along the loop (ridges running up the wall) plus a little per row.
    double a = 2 * PI * double(col) / double(colCount);
    double ridge = noise::fbm3(std::cos(a) * 6, std::sin(a) * 6, 0, 4101, 3);
    double local = noise::gradient3(std::cos(a) * 9, std::sin(a) * 9, row * 0.8, 4102);
    double push = c.noise * (0.75 * ridge + 0.45 * local);
    if (row == 0)
        push *= 0.5;
    Vec3 p(c.x, y, c.z);
    p += inward * (push + WALL_LEAN[row] * c.lean);
    // Rock next to the facade never bulges west of its plane.
    if (p.x < FACADE_X + 10 && c.x != FACADE_X)
        p.x = FACADE_X + 10;
    return p;
}

void buildWalls(SceneModel& model)
{
    std::vector<WallColumn> cols = wallColumns();
    size_t n = cols.size();
    BrushBuilder b(model, "CaveWalls", Vec3(CAVE_CENTRE.x, 1400, CAVE_CENTRE.z));
    for (size_t i = 0; i < n; ++i) {
        size_t j = (i + 1) % n;
        if (cols[i].x == FACADE_X && cols[j].x == FACADE_X)
            continue;  // the facade is there
        for (int r = 0; r + 1 < WALL_ROW_COUNT; ++r) {
            if (r < 2)
                b.setMaterial(TEX_LAVA_DIRT, 0.4);
            else if (r < 4)
                b.setMaterial(TEX_DIRT2A, 0.4);
            else
                b.setMaterial(TEX_DIRT_SU, 0.35);
            Vec3 a0 = wallPoint(cols[i], r, i, n), a1 = wallPoint(cols[j], r, j, n);
            Vec3 b0 = wallPoint(cols[i], r + 1, i, n), b1 = wallPoint(cols[j], r + 1, j, n);
            Vec3 mid = (a0 + a1 + b0 + b1) * 0.25;
            Vec3 inward = Vec3(CAVE_CENTRE.x - mid.x, 0, CAVE_CENTRE.z - mid.z);
            b.quad(a0, a1, b1, b0, inward);
        }
    }
}

// --- lava lake and ceiling ---

void buildLava(SceneModel& model)
{
    BrushBuilder b(model, "LavaLake", Vec3(650, LAVA_Y, 0));
    b.setMaterial(TEX_LAVA, 0.3, POLY_UNLIT);
    const double x0 = -2700, x1 = 4160, z0 = -4160, z1 = 4160;
    const int nx = 16, nz = 19;
    for (int i = 0; i < nx; ++i) {
        for (int k = 0; k < nz; ++k) {
            double xa = x0 + (x1 - x0) * i / nx, xb = x0 + (x1 - x0) * (i + 1) / nx;
            double za = z0 + (z1 - z0) * k / nz, zb = z0 + (z1 - z0) * (k + 1) / nz;
            b.quad(Vec3(xa, LAVA_Y, za), Vec3(xb, LAVA_Y, za), Vec3(xb, LAVA_Y, zb), Vec3(xa, LAVA_Y, zb),
                   Vec3(0, 1, 0));
        }
    }
}

double ceilingHeight(double x, double z)
{
    double ex = (x - CAVE_CENTRE.x) / 3600, ez = z / 4000;
    double rho2 = std::min(1.0, ex * ex + ez * ez);
    double h = 2150 + 650 * (1 - rho2) + 260 * noise::fbm2(x / 1500, z / 1500, 4201, 3);
    return std::min(2950.0, h);
}

void buildCeiling(SceneModel& model)
{
    BrushBuilder b(model, "CaveCeiling", Vec3(650, 2500, 0));
    b.setMaterial(TEX_DIRT_SU, 0.3);
    // The west edge stays east of the colour rule's white boundary (x = -2700), else its
    // vertices would tint the cavern's ceiling; it is hidden behind the facade anyway.
    const double x0 = -2695, x1 = 4160, z0 = -4160, z1 = 4160;
    const int nx = 16, nz = 19;
    std::vector<Vec3> grid((nx + 1) * (nz + 1));
    Random rng(4202);
    for (int k = 0; k <= nz; ++k) {
        for (int i = 0; i <= nx; ++i) {
            double x = x0 + (x1 - x0) * i / nx, z = z0 + (z1 - z0) * k / nz;
            double y = ceilingHeight(x, z);
            // Inner vertices are shaken a little so the ceiling is not a visible grid, and
            // a few hang down as drips of rock.
            if (i > 0 && i < nx && k > 0 && k < nz) {
                x += rng.range(-90, 90);
                z += rng.range(-90, 90);
                if (rng.uniform() < 0.12)
                    y -= rng.range(350, 750);
            }
            grid[k * (nx + 1) + i] = Vec3(x, y, z);
        }
    }
    for (int k = 0; k < nz; ++k) {
        for (int i = 0; i < nx; ++i) {
            const Vec3& a = grid[k * (nx + 1) + i];
            const Vec3& c = grid[k * (nx + 1) + i + 1];
            const Vec3& d = grid[(k + 1) * (nx + 1) + i + 1];
            const Vec3& e = grid[(k + 1) * (nx + 1) + i];
            // Alternate the diagonals so the facets do not line up in one direction.
            if ((i + k) % 2 == 0) {
                b.triangle(a, c, d, Vec3(0, -1, 0));
                b.triangle(a, d, e, Vec3(0, -1, 0));
            } else {
                b.triangle(a, c, e, Vec3(0, -1, 0));
                b.triangle(c, d, e, Vec3(0, -1, 0));
            }
        }
    }
}

// --- the hall ---

// A rectangle in the plane x = const (z and y ranges), seen from side `facing` (+1: +x).
void xRect(BrushBuilder& b, double x, double z0, double z1, double y0, double y1, double facing)
{
    b.quad(Vec3(x, y0, z0), Vec3(x, y0, z1), Vec3(x, y1, z1), Vec3(x, y1, z0), Vec3(facing, 0, 0));
}
void zRect(BrushBuilder& b, double z, double x0, double x1, double y0, double y1, double facing)
{
    b.quad(Vec3(x0, y0, z), Vec3(x1, y0, z), Vec3(x1, y1, z), Vec3(x0, y1, z), Vec3(0, 0, facing));
}
void yRect(BrushBuilder& b, double y, double x0, double x1, double z0, double z1, double facing)
{
    b.quad(Vec3(x0, y, z0), Vec3(x1, y, z0), Vec3(x1, y, z1), Vec3(x0, y, z1), Vec3(0, facing, 0));
}

// A wall in the plane x = const with the pointed archway cut out of it.
void archWall(BrushBuilder& b, double x, double halfZ, double y0, double y1, const std::vector<double>& rows,
              double facing)
{
    // Columns beside the opening, split at the given rows.
    for (double side : {-1.0, 1.0}) {
        double za = side * halfZ, zb = side * ARCH_HALF_Z;
        double lo = y0;
        for (double r : rows) {
            if (r <= lo || r >= y1)
                continue;
            xRect(b, x, std::min(za, zb), std::max(za, zb), lo, r, facing);
            lo = r;
        }
        xRect(b, x, std::min(za, zb), std::max(za, zb), lo, y1, facing);
    }
    // Below the sill.
    double lo = y0;
    for (double r : rows) {
        if (r <= lo || r >= HALL_FLOOR_Y)
            continue;
        xRect(b, x, -ARCH_HALF_Z, ARCH_HALF_Z, lo, r, facing);
        lo = r;
    }
    if (lo < HALL_FLOOR_Y)
        xRect(b, x, -ARCH_HALF_Z, ARCH_HALF_Z, lo, HALL_FLOOR_Y, facing);
    // Above the pointed top: one quad on each side of the apex up to the first row above
    // the shoulders, then rectangles.
    double split = y1;
    for (double r : rows)
        if (r > ARCH_SHOULDER_Y && r < y1) {
            split = r;
            break;
        }
    for (double side : {-1.0, 1.0}) {
        double zs = side * ARCH_HALF_Z;
        b.quad(Vec3(x, ARCH_SHOULDER_Y, zs), Vec3(x, ARCH_APEX_Y, 0), Vec3(x, split, 0), Vec3(x, split, zs),
               Vec3(facing, 0, 0));
        double from = split;
        for (double r : rows) {
            if (r <= from || r >= y1)
                continue;
            xRect(b, x, std::min(zs, 0.0), std::max(zs, 0.0), from, r, facing);
            from = r;
        }
        if (from < y1)
            xRect(b, x, std::min(zs, 0.0), std::max(zs, 0.0), from, y1, facing);
    }
}

// A stone bowl with glowing coals, its rim top at `top`.
void bowl(BrushBuilder& b, const Vec3& c, double bottom, double top, double r0, double r1)
{
    b.setMaterial(TEX_DIRT2A, 0.6);
    frustum(b, c, bottom, r0, top, r1, 8, false);
    // The coals fill the bowl to its rim, closing it.
    b.setMaterial(TEX_LAVA, 0.6, POLY_UNLIT);
    b.polygon(noisyRing(c, top, r1, 0, 8, 0, 0, 0.3926990817), Vec3(0, 1, 0));
}

void buildHall(SceneModel& model)
{
    {
        BrushBuilder b(model, "HallFacade", Vec3(FACADE_X, 1400, 0));
        b.setMaterial(TEX_CASWAL, 0.5);
        archWall(b, FACADE_X, FACADE_HALF_Z, DEEP_Y, CEILING_TOP_Y, {100, 400, 1100, 2000}, 1);
        // The passage through the wall: sides and the pointed soffit.
        b.setMaterial(TEX_CASWAL, 0.5);
        zRect(b, -ARCH_HALF_Z, HALL_EAST_X, FACADE_X, HALL_FLOOR_Y, ARCH_SHOULDER_Y, 1);
        zRect(b, ARCH_HALF_Z, HALL_EAST_X, FACADE_X, HALL_FLOOR_Y, ARCH_SHOULDER_Y, -1);
        for (double side : {-1.0, 1.0}) {
            Vec3 s0(HALL_EAST_X, ARCH_SHOULDER_Y, side * ARCH_HALF_Z);
            Vec3 s1(FACADE_X, ARCH_SHOULDER_Y, side * ARCH_HALF_Z);
            Vec3 a0(HALL_EAST_X, ARCH_APEX_Y, 0), a1(FACADE_X, ARCH_APEX_Y, 0);
            b.quad(s0, s1, a1, a0, Vec3(0, -ARCH_HALF_Z, -side * (ARCH_APEX_Y - ARCH_SHOULDER_Y)));
        }
    }
    {
        // The hall is cut into the volcano's dark veined rock, like its vault: whichever
        // way the camera looks past the white light column, the column shows against it.
        // Its stonework (pillars, cornices, the dais, the archway) stays light.
        BrushBuilder b(model, "HallWalls", Vec3(-3360, 1000, 0));
        b.setMaterial(TEX_LAVA_DIRT, 0.4);
        double lo = HALL_FLOOR_Y - 20, hi = HALL_CEILING_Y + 20;
        archWall(b, HALL_EAST_X, HALL_HALF_Z + 20, lo, hi, {ARCH_SHOULDER_Y}, -1);
        xRect(b, HALL_WEST_X, -HALL_HALF_Z - 20, HALL_HALF_Z + 20, lo, hi, 1);
        zRect(b, HALL_HALF_Z, HALL_WEST_X - 20, HALL_EAST_X + 20, lo, hi, -1);
        zRect(b, -HALL_HALF_Z, HALL_WEST_X - 20, HALL_EAST_X + 20, lo, hi, 1);
        // A cornice along the long walls.
        b.setMaterial(TEX_CASWAL, 0.5);
        for (double side : {-1.0, 1.0}) {
            double zIn = side * (HALL_HALF_Z - 50);
            Vec3 lo3(HALL_WEST_X - 10, 1480, std::min(zIn, side * HALL_HALF_Z));
            Vec3 hi3(HALL_EAST_X + 10, 1540, std::max(zIn, side * HALL_HALF_Z));
            b.box(lo3, hi3, false, side > 0 ? (4 | 8 | 16) : (4 | 8 | 32));
        }
    }
    {
        // Dark floor and ceiling under the white light, so the bright shaft and its dais
        // stand out in the hall.
        BrushBuilder b(model, "HallFloor", Vec3(-3300, HALL_FLOOR_Y, 0));
        b.setMaterial(TEX_LAVA_DIRT, 0.3);
        const double xs[] = {HALL_WEST_X - 20, CHIMNEY_MIN_X, CHIMNEY_MAX_X, HALL_EAST_X, FACADE_X};
        const double zs[] = {-HALL_HALF_Z - 20, -ARCH_HALF_Z, ARCH_HALF_Z, HALL_HALF_Z + 20};
        for (int k = 0; k < 3; ++k)
            for (int i = 0; i < (k == 1 ? 4 : 3); ++i)
                yRect(b, HALL_FLOOR_Y, xs[i], xs[i + 1], zs[k], zs[k + 1], 1);
        // The dais under the light.
        b.setMaterial(TEX_CASWAL, 0.5);
        Vec3 c(-3500, 0, 0);
        frustum(b, c, HALL_FLOOR_Y - 10, 380, 460, 380, 8, true);
        frustum(b, c, 450, 290, 520, 290, 8, true);
    }
    {
        // The hall is cut into the volcano's rock: its vault is the dark veined stone, and
        // the white shaft opens in it as the brightest thing in view.
        BrushBuilder b(model, "HallCeiling", Vec3(-3300, HALL_CEILING_Y, 0));
        b.setMaterial(TEX_LAVA_DIRT, 0.4);
        const double xs[] = {HALL_WEST_X - 20, CHIMNEY_MIN_X, CHIMNEY_MAX_X, HALL_EAST_X + 20};
        const double zs[] = {-HALL_HALF_Z - 20, -CHIMNEY_HALF_Z, CHIMNEY_HALF_Z, HALL_HALF_Z + 20};
        for (int k = 0; k < 3; ++k)
            for (int i = 0; i < 3; ++i)
                if (!(i == 1 && k == 1))
                    yRect(b, HALL_CEILING_Y, xs[i], xs[i + 1], zs[k], zs[k + 1], -1);
    }
    {
        BrushBuilder b(model, "HallPillars", Vec3(-3360, 1000, 0));
        b.setMaterial(TEX_CASWAL, 0.5);
        for (double x : {-3080.0, -3500.0, -3920.0 + 90}) {
            for (double side : {-1.0, 1.0}) {
                double zWall = side * HALL_HALF_Z, zIn = side * (HALL_HALF_Z - 150);
                Vec3 lo3(x - 80, HALL_FLOOR_Y - 10, std::min(zWall, zIn));
                Vec3 hi3(x + 80, HALL_CEILING_Y + 10, std::max(zWall, zIn));
                b.box(lo3, hi3, false, 1 | 2 | (side > 0 ? 16 : 32));
            }
        }
    }
    {
        BrushBuilder b(model, "HallTorches", Vec3(layout::TORCH_NORTH.x, 600, 0));
        for (const Vec3& t : {layout::TORCH_SOUTH, layout::TORCH_NORTH}) {
            b.setMaterial(TEX_CASWAL, 0.6);
            Vec3 c(t.x, 0, t.z);
            frustum(b, c, HALL_FLOOR_Y - 10, 46, 700, 34, 8, false);
            frustum(b, c, 690, 40, 720, 40, 8, CAP_BOTTOM | CAP_TOP);
            bowl(b, c, 720, t.y - 8, 30, 62);
        }
    }
    {
        // Dark rock inside the shaft, so that the white column reads as light against it
        // and not as a white wall; the cap is high above the column's top.
        BrushBuilder b(model, "LightShaft", Vec3(-3500, 3000, 0));
        b.setMaterial(TEX_LAVA_DIRT, 0.4);
        // The shaft's walls start at the ceiling, edge to edge with the rim of the hole.
        Vec3 lo3(CHIMNEY_MIN_X, HALL_CEILING_Y, -CHIMNEY_HALF_Z);
        Vec3 hi3(CHIMNEY_MAX_X, layout::CHIMNEY_MAX.y, CHIMNEY_HALF_Z);
        b.box(lo3, hi3, true, 1 | 2 | 8 | 16 | 32);
    }
    {
        // The zone portal in the archway: an editor's helper face the program drops.
        BrushBuilder b(model, "HallPortal", Vec3(-2715, 800, 0));
        b.setMaterial(TEX_DIRT_SU, 0.5, POLY_PORTAL | POLY_INVISIBLE);
        xRect(b, -2715, -ARCH_HALF_Z, ARCH_HALF_Z, HALL_FLOOR_Y, ARCH_SHOULDER_Y, 1);
    }
    {
        BrushBuilder b(model, "Causeway", Vec3(-2275, 200, 0));
        b.setMaterial(TEX_CASWAL, 0.3);
        yRect(b, HALL_FLOOR_Y, FACADE_X, CAUSEWAY_END_X, -ARCH_HALF_Z, ARCH_HALF_Z, 1);
        b.setMaterial(TEX_CASWAL, 0.5);
        for (double side : {-1.0, 1.0}) {
            zRect(b, side * ARCH_HALF_Z, FACADE_X, CAUSEWAY_END_X, DEEP_Y, 100, side);
            zRect(b, side * ARCH_HALF_Z, FACADE_X, CAUSEWAY_END_X, 100, HALL_FLOOR_Y, side);
        }
        xRect(b, CAUSEWAY_END_X, -ARCH_HALF_Z, ARCH_HALF_Z, DEEP_Y, 100, 1);
        xRect(b, CAUSEWAY_END_X, -ARCH_HALF_Z, ARCH_HALF_Z, 100, HALL_FLOOR_Y, 1);
        // Low parapet blocks along the edges.
        for (int i = 0; i < 4; ++i) {
            double x0 = FACADE_X + 40 + i * 185, x1 = x0 + 110;
            for (double side : {-1.0, 1.0}) {
                double za = side * ARCH_HALF_Z, zb = side * (ARCH_HALF_Z - 60);
                b.box(Vec3(x0, HALL_FLOOR_Y - 5, std::min(za, zb)), Vec3(x1, 470, std::max(za, zb)), false,
                      1 | 2 | 8 | 16 | 32);
            }
        }
    }
}

// --- rocks, fire and braziers ---

struct Island {
    double x, z, radius, top;
    uint32_t seed;
};

const Island ISLANDS[] = {
    {1900, 520, 640, 220, 11},  // brazier 1 and the vent stand on this one
    {-350, 1900, 300, 150, 12},  {150, 3100, 340, 170, 24},   {320, 1150, 300, 120, 13},   {2650, -1900, 520, 260, 14},
    {-650, -2300, 600, 210, 15}, {1200, -2950, 360, 150, 16}, {3150, 2000, 430, 190, 17},  {-1850, -1200, 330, 150, 18},
    {2950, 350, 280, 130, 19},   {1500, 2650, 380, 110, 20},  {-2000, 2900, 300, 140, 21}, {600, -1300, 240, 100, 22},
    {3300, -800, 300, 160, 23},
};

void buildIslands(SceneModel& model)
{
    BrushBuilder b(model, "Islands", Vec3(650, 100, 0));
    for (const Island& is : ISLANDS) {
        Vec3 c(is.x, 0, is.z);
        b.setMaterial(TEX_LAVA_DIRT, 0.45);
        b.setTextureOrigin(Vec3(is.x * 0.37, 0, is.z * 0.53));
        std::vector<RockRing> rings = {
            {DEEP_Y, is.radius * 1.28, 0.16},
            {std::min(100.0, is.top - 40), is.radius * 1.08, 0.2},
            {is.top, is.radius, 0.2},
        };
        int sides = is.radius > 450 ? 14 : 10;
        rockLump(b, c, rings, sides, is.seed, is.top + 25);
    }
}

void buildFirePit(SceneModel& model)
{
    BrushBuilder b(model, "FirePit", Vec3(layout::FIRE_PIT.x, 150, layout::FIRE_PIT.z));
    Vec3 c(layout::FIRE_PIT.x, 0, layout::FIRE_PIT.z);
    const int sides = 16;
    b.setMaterial(TEX_LAVA_DIRT, 0.45);
    std::vector<RockRing> outer = {
        {DEEP_Y, 760, 0.12},
        {100, 560, 0.14},
        {250, 360, 0.12},
        {370, 215, 0.06},
    };
    rockLump(b, c, outer, sides, 31, 370);
    // The crater: from the rim down the inside to a pool of lava.
    std::vector<Vec3> rim = noisyRing(c, 370, 215, 0.06, sides, 31, 3, 0.17 * 3);
    std::vector<Vec3> floor = noisyRing(c, 330, 150, 0, sides, 0, 0, 0.17 * 3);
    for (int i = 0; i < sides; ++i) {
        int j = (i + 1) % sides;
        Vec3 mid = (rim[i] + rim[j] + floor[i] + floor[j]) * 0.25;
        Vec3 inward = Vec3(c.x - mid.x, 0, c.z - mid.z).normalized() + Vec3(0, 0.3, 0);
        b.quad(floor[i], floor[j], rim[j], rim[i], inward);
    }
    b.setMaterial(TEX_LAVA, 0.6, POLY_UNLIT);
    b.polygon(floor, Vec3(0, 1, 0));
}

void buildBraziers(SceneModel& model)
{
    {
        const Vec3& e = layout::BRAZIER_1;
        BrushBuilder b(model, "Brazier1", Vec3(e.x, 400, e.z));
        Vec3 c(e.x, 0, e.z);
        b.setMaterial(TEX_CASWAL, 0.5);
        frustum(b, c, 150, 80, 260, 62, 8, CAP_TOP);
        frustum(b, c, 250, 50, e.y - 50, 42, 8, CAP_TOP);
        bowl(b, c, e.y - 50, e.y - 6, 40, 92);
    }
    {
        const Vec3& e = layout::BRAZIER_2;
        BrushBuilder b(model, "Brazier2", Vec3(e.x, 450, e.z));
        Vec3 c(e.x, 0, e.z);
        b.setMaterial(TEX_LAVA_DIRT, 0.45);
        std::vector<RockRing> spire = {
            {DEEP_Y, 330, 0.15}, {100, 250, 0.18}, {400, 170, 0.15}, {700, 105, 0.12}, {e.y - 55, 80, 0.08},
        };
        rockLump(b, c, spire, 10, 41, e.y - 55);
        b.setMaterial(TEX_CASWAL, 0.5);
        frustum(b, c, e.y - 75, 75, e.y - 50, 75, 8, true);
        bowl(b, c, e.y - 52, e.y - 6, 45, 100);
    }
    {
        const Vec3& e = layout::BRAZIER_3;
        BrushBuilder b(model, "Brazier3", Vec3(e.x, 200, e.z));
        Vec3 c(e.x, 0, e.z);
        b.setMaterial(TEX_CASWAL, 0.5);
        frustum(b, c, DEEP_Y, 90, 100, 70, 8, CAP_TOP);
        frustum(b, c, 90, 52, e.y - 40, 45, 8, CAP_TOP);
        bowl(b, c, e.y - 40, e.y - 6, 40, 80);
    }
    {
        const Vec3& e = layout::VENT;
        BrushBuilder b(model, "Vent", Vec3(e.x, 300, e.z));
        Vec3 c(e.x, 0, e.z);
        b.setMaterial(TEX_LAVA_DIRT, 0.5);
        std::vector<RockRing> chimney = {
            {150, 230, 0.15},
            {300, 140, 0.12},
            {e.y - 10, 78, 0.05},
        };
        rockLump(b, c, chimney, 10, 51, e.y - 10);
        std::vector<Vec3> rim = noisyRing(c, e.y - 10, 78, 0.05, 10, 51, 2, 0.34);
        std::vector<Vec3> throat = noisyRing(c, e.y - 40, 48, 0, 10, 0, 0, 0.34);
        for (int i = 0; i < 10; ++i) {
            int j = (i + 1) % 10;
            Vec3 mid = (rim[i] + rim[j]) * 0.5;
            Vec3 inward = Vec3(c.x - mid.x, 0, c.z - mid.z).normalized() + Vec3(0, 0.3, 0);
            b.quad(throat[i], throat[j], rim[j], rim[i], inward);
        }
        b.setMaterial(TEX_DIRT2A, 0.5);
        b.polygon(throat, Vec3(0, 1, 0));
    }
}

struct Column {
    double x, z, radius;
    uint32_t seed;
};

const Column COLUMNS[] = {
    {450, -2700, 330, 61}, {-1500, -2900, 300, 62}, {2750, 2950, 340, 63},
    {-700, 3450, 280, 64}, {3100, -2950, 260, 65},
};

void buildColumns(SceneModel& model)
{
    BrushBuilder b(model, "RockColumns", Vec3(650, 1400, 0));
    for (const Column& col : COLUMNS) {
        Vec3 c(col.x, 0, col.z);
        b.setTextureOrigin(Vec3(col.x * 0.41, 0, col.z * 0.29));
        double r = col.radius;
        // Wide at the foot and where it merges into the ceiling, waisted in between.
        std::vector<RockRing> rings = {
            {DEEP_Y, r * 1.7, 0.15}, {100, r * 1.35, 0.18}, {400, r * 1.05, 0.2}, {700, r * 0.9, 0.2},
            {1100, r * 0.85, 0.2},   {1600, r * 0.95, 0.2}, {2200, r * 1.3, 0.2}, {CEILING_TOP_Y, r * 2.0, 0.2},
        };
        for (size_t k = 0; k + 1 < rings.size(); ++k) {
            b.setMaterial(k < 2 ? TEX_LAVA_DIRT : TEX_DIRT2A, 0.4);
            std::vector<RockRing> pair = {rings[k], rings[k + 1]};
            // One band at a time so each band takes its own material; ring noise is keyed
            // by the ring index, so consecutive bands share their edge.
            std::vector<Vec3> lo = noisyRing(c, rings[k].y, rings[k].radius, rings[k].noise, 12, col.seed, int(k),
                                             0.17 * k);
            std::vector<Vec3> hi = noisyRing(c, rings[k + 1].y, rings[k + 1].radius, rings[k + 1].noise, 12, col.seed,
                                             int(k + 1), 0.17 * (k + 1));
            b.band(lo, hi, c, true);
        }
    }
}

struct Stalactite {
    double x, z, radius, tipY;
    uint32_t seed;
};

const Stalactite STALACTITES[] = {
    {200, -500, 220, 1500, 71},    {1350, -1500, 260, 1350, 72}, {-600, 700, 200, 1650, 73},
    {2400, 1300, 240, 1450, 74},   {-1900, 200, 180, 1700, 75},  {900, 2000, 230, 1400, 76},
    {-1100, -1600, 210, 1550, 77}, {3000, -500, 200, 1500, 78},  {2200, -2600, 240, 1450, 79},
    {-2100, 1900, 190, 1750, 80},
};

void buildStalactites(SceneModel& model)
{
    BrushBuilder b(model, "Stalactites", Vec3(650, 2000, 0));
    b.setMaterial(TEX_DIRT_SU, 0.4);
    for (const Stalactite& s : STALACTITES) {
        Vec3 c(s.x, 0, s.z);
        // Rooted above the ceiling, but below the height where the colour rule turns to
        // the sky's grey, which would tint the visible part.
        double top = std::min(ceilingHeight(s.x, s.z) + 350, CEILING_TOP_Y);
        double len = top - s.tipY;
        std::vector<RockRing> rings = {
            {top, s.radius * 1.4, 0.2},
            {s.tipY + len * 0.45, s.radius * 0.8, 0.22},
            {s.tipY + len * 0.15, s.radius * 0.35, 0.2},
        };
        rockLump(b, c, rings, 8, s.seed, s.tipY);
    }
}

void buildBuilderBrush(SceneModel& model)
{
    // The editor's red builder brush comes first in an exported map; it is not level
    // geometry and the reader drops it by its group.
    BrushBuilder b(model, "Brush", Vec3(0, 128, 0));
    b.setGrouped();
    b.setMaterial(TEX_DIRT_SU, 1);
    b.box(Vec3(-128, 0, -128), Vec3(128, 256, 128));
}

}  // namespace

SceneModel buildLevel()
{
    SceneModel model;
    model.offset = layout::LEVEL_OFFSET;
    buildBuilderBrush(model);
    buildLava(model);
    buildWalls(model);
    buildCeiling(model);
    buildHall(model);
    buildFirePit(model);
    buildIslands(model);
    buildBraziers(model);
    buildColumns(model);
    buildStalactites(model);
    return model;
}
