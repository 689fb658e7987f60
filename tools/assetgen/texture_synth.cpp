// The pictures are functions of texel position made of periodic noise (so they tile) or,
// for the sky, of view direction (so the cube faces agree along their shared edges).
#include "tools/assetgen/texture_synth.h"

#include <algorithm>
#include <cmath>
#include <functional>

#include "tools/assetgen/noise.h"
#include "tools/assetgen/random.h"
#include "tools/assetgen/scene_model.h"

namespace {

// Each picture comes from a function that maps a texel position, u and v from 0 … 1, to a colour,
// and from one render loop that samples it and packs the bytes. Surface textures are picked by
// name; the particle and the sky faces hand their own functions to the same loop. For a surface to
// tile, the last number given to a noise call equals the scale on u and v, so the two change
// together. Sky texels go through cubeFaceDirection to skyRadiance, which uses unbounded noise
// instead. The noise seeds are fixed numbers.
double clamp01(double v) { return v < 0 ? 0 : (v > 1 ? 1 : v); }
// Needs a different from b, since it divides by b - a. The result is 0 up to a and 1 from b on,
// with a flat slope at both ends: smoothstep(0, 0.34, 0.17) gives t = 0.5 and returns 0.5.
double smoothstep(double a, double b, double x)
{
    double t = clamp01((x - a) / (b - a));
    return t * t * (3 - 2 * t);
}
// Does not clamp t: a value outside 0 … 1 runs past a or b, so sums used as weights are clamped
// first.
Vec3 mix(const Vec3& a, const Vec3& b, double t) { return a + (b - a) * t; }

// Clamping comes before the cast because brightness factors can push a colour above 1, which would
// wrap in a byte. Rounds to nearest: 0.5 becomes 127.5 and is stored as 128.
uint8_t toByte(double v) { return uint8_t(std::lround(clamp01(v) * 255.0)); }

RgbImage render(int size, const std::function<Vec3(double, double)>& texel)
{
    RgbImage img;
    img.width = img.height = size;
    // Widening to size_t first keeps the product out of int arithmetic.
    img.rgb.resize(size_t(size) * size * 3);
    for (int y = 0; y < size; ++y) {
        for (int x = 0; x < size; ++x) {
            // Samples texel centres, so u and v never reach 0 or 1; at size 256 the first is 0.5 /
            // 256 and the last 255.5 / 256.
            Vec3 c = texel((x + 0.5) / size, (y + 0.5) / size);
            size_t k = (size_t(y) * size + x) * 3;
            img.rgb[k] = toByte(c.x);
            img.rgb[k + 1] = toByte(c.y);
            img.rgb[k + 2] = toByte(c.z);
        }
    }
    return img;
}

// Periodic fractal noise in 0 … 1 with `cells` lattice cells across the texture.
double pfbm(double u, double v, int cells, uint32_t seed, int octaves, double gain = 0.5)
{
    return noise::fbm2(u * cells, v * cells, seed, octaves, gain, cells) * 0.5 + 0.5;
}

// --- molten lava: glowing seams between drifting crust plates ---
Vec3 lavaTexel(double u, double v)
{
    // Plates of crust drifting on the melt: cells warped by a flow field, glowing seams.
    double wu = noise::fbm2(u * 3, v * 3, 11, 4, 0.5, 3) * 0.16;
    // The fixed offsets and another seed make this warp differ from wu; a constant shift does not
    // disturb the tiling.
    double wv = noise::fbm2(u * 3 + 7.3, v * 3 + 2.1, 12, 4, 0.5, 3) * 0.16;
    noise::Cell c = noise::cellular2((u + wu) * 7, (v + wv) * 7, 13, 7);
    double edge = c.f2 - c.f1;
    double seam = 1 - smoothstep(0.0, 0.34, edge);
    double fine = pfbm(u, v, 16, 14, 4, 0.55);
    double plate = 0.75 + 0.5 * hashUnit(int(c.id & 0xffff), 0, 0, 15);
    // With seam 0, fine 0.5 and plate 1 the heat is 0.12 - 0.05 = 0.07, nearly plain crust; with
    // seam 1 it is 1.12 and is clamped to 1, the white end.
    double heat = clamp01(seam * 1.05 + (fine - 0.5) * 0.5 + 0.12 * plate - 0.05);
    Vec3 crust(0.30, 0.05, 0.02), hot(1.0, 0.42, 0.04), white(1.0, 0.88, 0.45);
    // Both ramps give exactly hot at heat 0.6, so the colour has no step where the branch changes.
    Vec3 col = heat < 0.6 ? mix(crust * (0.8 + 0.4 * fine), hot, heat / 0.6) : mix(hot, white, (heat - 0.6) / 0.4);
    return col;
}

// --- dark cracked rock with glowing veins ---
Vec3 lavaDirtTexel(double u, double v)
{
    double rock = pfbm(u, v, 6, 21, 5, 0.55);
    double grit = pfbm(u, v, 32, 22, 3, 0.5);
    double wu = noise::fbm2(u * 4, v * 4, 23, 2, 0.5, 4) * 0.06;
    double crack = noise::ridged2((u + wu) * 4, (v + wu) * 4, 24, 4, 4);
    double vein = smoothstep(0.72, 0.93, crack);
    noise::Cell c = noise::cellular2(u * 8, v * 8, 25, 8);
    double lump = smoothstep(0.0, 0.35, c.f2 - c.f1);
    Vec3 base = mix(Vec3(0.13, 0.10, 0.09), Vec3(0.46, 0.37, 0.32), rock * 0.7 + lump * 0.3);
    base = base * (0.8 + 0.4 * grit);
    Vec3 glow = mix(Vec3(0.75, 0.14, 0.02), Vec3(1.0, 0.6, 0.12), vein);
    // vein sets both the glow colour and its share, so a vein fades out through dark red. At vein
    // 1, 5 % of the rock still shows.
    return mix(base, glow, vein * 0.95);
}

// --- light earth: eroded sandy rock ---
Vec3 dirtSuTexel(double u, double v)
{
    double n = pfbm(u, v, 5, 31, 5, 0.55);
    double fine = pfbm(u, v, 24, 32, 3, 0.5);
    double wu = noise::fbm2(u * 3, v * 3, 36, 2, 0.5, 3) * 0.08;
    double ridge = noise::ridged2((u + wu) * 6, (v - wu) * 6, 35, 4, 6);
    double tone = pfbm(u, v, 3, 33, 2, 0.5);
    Vec3 col = mix(Vec3(0.24, 0.16, 0.10), Vec3(0.90, 0.72, 0.52),
                   clamp01((0.4 * n + 0.6 * ridge * ridge - 0.15) * 1.7));
    // Cools the colour where tone is high: red and green drop, blue rises a little.
    col = mix(col, Vec3(col.x * 0.92, col.y * 0.95, col.z * 1.05), tone);
    col = col * (0.72 + 0.56 * fine);
    // Only the highest ridge values count as crack, so a dark line runs along the middle of the
    // brightest ridges, down to 45 % of their colour.
    double crack = smoothstep(0.86, 0.97, ridge);
    return col * (1 - 0.55 * crack);
}

// --- dark earth in layers ---
Vec3 dirt2aTexel(double u, double v)
{
    double n = pfbm(u, v, 6, 41, 5, 0.55);
    double fine = pfbm(u, v, 32, 42, 3, 0.5);
    double wobble = noise::fbm2(u * 3, v * 3, 43, 3, 0.5, 3) * 0.08;
    // 5 and 13 below are whole numbers of waves over v, which lets the layers meet at the top and
    // bottom edges.
    double bands = 0.5 + 0.5 * std::sin((v + wobble) * 2 * PI * 5);
    double band2 = 0.5 + 0.5 * std::sin((v + wobble * 1.7) * 2 * PI * 13);
    noise::Cell c = noise::cellular2(u * 9, v * 9, 44, 9);
    double edge = 1 - smoothstep(0.0, 0.07, c.f2 - c.f1);
    double clod = 0.85 + 0.3 * hashUnit(int(c.id & 0xffff), 3, 0, 45);
    Vec3 col = mix(Vec3(0.12, 0.08, 0.05), Vec3(0.66, 0.46, 0.30), clamp01(n * 0.55 + bands * 0.35 + band2 * 0.15));
    col = col * (0.7 + 0.6 * fine) * clod;
    return col * (1 - 0.65 * edge);
}

// --- castle wall: dressed stone blocks in offset courses with mortar ---
Vec3 casWalTexel(double u, double v)
{
    const double courses = 4, blocksPerCourse = 2;
    double row = std::floor(v * courses);
    // Odd rows shift by 0.5 / 2 = 0.25 of the texture, half a block. The number of courses must
    // stay even, or the last row and the first would have the same offset where the tiles meet.
    double shift = std::fmod(row, 2) * 0.5 / blocksPerCourse;
    double bu = (u + shift) * blocksPerCourse;
    double col = std::floor(bu);
    // Position within the block in units of 1/256 of the texture, which are texels at
    // SURFACE_SIZE. For u = 0.9, v = 0.3: row 1, bu 2.3, col 2, so lx = 38.4 and ly = 12.8, and
    // the nearest block edge is 12.8 away.
    double lx = (bu - col) / blocksPerCourse * 256, ly = (v * courses - row) / courses * 256;
    double w = 256 / blocksPerCourse, h = 256 / courses;
    double edge = std::min({lx, w - lx, ly, h - ly});
    double jitter = noise::fbm2(u * 16, v * 16, 51, 2, 0.5, 16) * 1.5;
    double mortar = 1 - smoothstep(2.0, 4.0, edge + jitter);
    // In shifted rows col reaches 2; the modulo turns it back to 0, so a block cut by the right
    // edge keeps its tint on the left. At u = 0.9 and u = 0.1 in row 1 the id is 2 both times.
    int blockId = int(std::fmod(col, blocksPerCourse) + 2 * row);
    double tint = 0.85 + 0.3 * hashUnit(blockId, 7, 0, 52);
    double warm = hashUnit(blockId, 8, 0, 53);
    double n = pfbm(u, v, 8, 54, 5, 0.6);
    double fine = pfbm(u, v, 32, 55, 2, 0.5);
    double bevel = 0.78 + 0.22 * smoothstep(3, 12, edge);
    noise::Cell chip = noise::cellular2(u * 20, v * 20, 56, 20);
    double pit = 1 - smoothstep(0.0, 0.12, chip.f1);
    Vec3 stone = mix(Vec3(0.55, 0.52, 0.48), Vec3(0.66, 0.58, 0.48), warm);
    stone = stone * tint * (0.78 + 0.42 * n) * (0.9 + 0.2 * fine) * bevel * (1 - 0.25 * pit);
    return mix(stone, Vec3(0.17, 0.15, 0.13) * (0.8 + 0.4 * fine), mortar);
}

}  // namespace

RgbImage synthSurfaceTexture(const std::string& name)
{
    if (name == TEX_LAVA)
        return render(SURFACE_SIZE, lavaTexel);
    if (name == TEX_LAVA_DIRT)
        return render(SURFACE_SIZE, lavaDirtTexel);
    if (name == TEX_DIRT_SU)
        return render(SURFACE_SIZE, dirtSuTexel);
    if (name == TEX_DIRT2A)
        return render(SURFACE_SIZE, dirt2aTexel);
    if (name == TEX_CASWAL)
        return render(SURFACE_SIZE, casWalTexel);
    // Width and height are 0 here, so the caller has to test for that before using the pixels.
    return RgbImage();
}

RgbImage synthParticle(int size)
{
    return render(size, [](double u, double v) {
        double dx = u * 2 - 1, dy = v * 2 - 1;
        double r2 = dx * dx + dy * dy;
        // The exponential alone would still be about 0.04 at r2 = 1 and show a rim; the second
        // factor brings it to 0 there and keeps the corners black.
        double g = std::exp(-r2 * 3.2) * (1 - smoothstep(0.7, 1.0, r2));
        return Vec3(g, g, g);
    });
}

// --- sky ---

namespace {

// Must have unit length, because its dot product with the view direction is read as a cosine.
const Vec3 SUN = Vec3(0.25, 0.30, 0.92).normalized();

// Clouds on a layer above (or the cloud sea below) the viewer: coverage 0 … 1.
double cloudCover(double px, double pz, uint32_t seed, double threshold)
{
    double n = noise::fbm2(px, pz, seed, 6, 0.52) * 0.5 + 0.5;
    double detail = noise::fbm2(px * 3.1, pz * 3.1, seed + 7, 3, 0.5) * 0.5 + 0.5;
    // The weights add up to 1, so the threshold applies to the same range as the noise. Cover is
    // full 0.22 above it: a lower threshold gives a denser layer.
    return smoothstep(threshold, threshold + 0.22, n * 0.85 + detail * 0.15);
}

}  // namespace

Vec3 skyRadiance(const Vec3& dir)
{
    // A zero vector stays zero and ends up as the plain horizon colour.
    Vec3 d = dir.normalized();
    double sunDot = dot(d, SUN);
    Vec3 zenith(0.10, 0.26, 0.62), horizon(0.66, 0.80, 0.93), haze(0.80, 0.86, 0.92);
    Vec3 col;
    if (d.y >= 0) {
        double h = std::pow(1 - d.y, 3.0);
        col = mix(zenith, horizon, h);
        // Clouds on a layer: project the direction onto a plane above.
        double k = 1.0 / (d.y + 0.12);
        // The 0.12 in k limits it to about 8.3 at the horizon, where a true projection would go to
        // infinity.
        double cover = cloudCover(d.x * k * 1.3, d.z * k * 1.3, 61, 0.5);
        // Hides the clouds near the horizon, where the projection squeezes them together.
        double fade = smoothstep(0.0, 0.25, d.y);
        double lit = 0.8 + 0.2 * (noise::fbm2(d.x * k * 4, d.z * k * 4, 62, 3) * 0.5 + 0.5);
        Vec3 cloud = Vec3(1.0, 0.98, 0.95) * lit;
        cloud = mix(cloud, Vec3(1.0, 0.93, 0.8), smoothstep(0.8, 1.0, sunDot));
        col = mix(col, cloud, cover * fade * 0.9);
    } else {
        // A sea of cloud far below, lit from above, fading into the horizon haze.
        double k = 1.0 / (-d.y + 0.08);
        double cover = cloudCover(d.x * k * 0.9, d.z * k * 0.9, 63, 0.32);
        double shade = noise::fbm2(d.x * k * 2.5, d.z * k * 2.5, 64, 4) * 0.5 + 0.5;
        Vec3 tops = mix(Vec3(0.62, 0.70, 0.82), Vec3(0.97, 0.97, 0.98), shade);
        Vec3 gaps(0.35, 0.47, 0.66);
        col = mix(gaps, tops, cover);
        // Full haze at d.y = 0, but only 1/64 at d.y = -0.5.
        col = mix(col, haze, std::pow(1 - (-d.y), 6.0));
    }
    // The sun: a bright disc with a wide warm glow.
    double disc = smoothstep(0.9993, 0.9997, sunDot);
    // The clamp is needed because even powers of a negative cosine are positive and would draw a
    // second glow opposite the sun.
    double glow = std::pow(clamp01(sunDot), 64) * 0.55 + std::pow(clamp01(sunDot), 6) * 0.18;
    col = col + Vec3(1.0, 0.9, 0.7) * glow;
    // Mixed in after the glow is added, so the disc gets its own colour however strong the glow
    // is.
    col = mix(col, Vec3(1.0, 1.0, 0.95), disc);
    return Vec3(clamp01(col.x), clamp01(col.y), clamp01(col.z));
}

// The result is not unit length: one component is ±1 and the others run from -1 to 1. Neighbouring
// faces agree on shared edges: +x at s = 0 and +z at s = 1 both give (1, -tc, 1).
Vec3 cubeFaceDirection(int face, double s, double t)
{
    double sc = 2 * s - 1, tc = 2 * t - 1;
    switch (face) {
    case CUBE_POS_X: return Vec3(1, -tc, -sc);
    case CUBE_NEG_X: return Vec3(-1, -tc, sc);
    case CUBE_POS_Y: return Vec3(sc, 1, tc);
    case CUBE_NEG_Y: return Vec3(sc, -1, -tc);
    case CUBE_POS_Z: return Vec3(sc, -tc, 1);
    // Also takes any face number outside the enum.
    default: return Vec3(-sc, -tc, -1);
    }
}

RgbImage synthSkyFace(int face, int size)
{
    return render(size, [face](double s, double t) { return skyRadiance(cubeFaceDirection(face, s, t)); });
}
