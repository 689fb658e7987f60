// The preview renderer. Fog follows the program's measure: alpha = 2·thickness / scale,
// clamped to 0 … 1, composited volume by volume; the colour rule is evaluated per vertex,
// clamped, and interpolated over the triangle as OpenGL does.
#include "tools/assetgen/preview_renderer.h"
#include "demo/show_timeline.h"

#include <algorithm>
#include <cmath>

#include "tools/assetgen/demo_layout.h"

namespace {

// Renders by casting one ray per pixel. renderView takes the camera from the path, turns it into
// axes with cameraBasis, colours the nearest hit or the sky, lays fog over it, mirrors the sky in
// the pool and finally adds the emitter sprites against the stored depths. Colours stay unclamped
// doubles in the image until they become bytes, so overlapping glows can add up past 1.
// countViewHoles casts the same fan of rays but only tallies misses and back faces, and renderMap
// casts straight down instead. The scenes are only read, so calls don't affect each other.
struct Rgb {
    double r = 0, g = 0, b = 0;
    Rgb() = default;
    Rgb(double r_, double g_, double b_) : r(r_), g(g_), b(b_) {}
    Rgb operator*(double s) const { return {r * s, g * s, b * s}; }
    Rgb operator+(const Rgb& o) const { return {r + o.r, g + o.g, b + o.b}; }
    Rgb operator*(const Rgb& o) const { return {r * o.r, g * o.g, b * o.b}; }
};

double clamp01(double v) { return v < 0 ? 0 : (v > 1 ? 1 : v); }

Rgb vertexColour(const Vec3& p)
{
    // Grey rises from black at y = 3100 to white at 3200; 3150 gives 0.5. Red has long reached 0
    // at that height, so the two rules meet without a step.
    if (p.y > 3100) {
        double g = (p.y - 3100) * 0.01;
        return {clamp01(g), clamp01(g), clamp01(g)};
    }
    // Full red up to y = 100, fading to none at 1100; y = 600 gives 0.5. The value isn't clamped
    // yet, so above 1100 it is negative and still counts in the sum below.
    double red = 1.1 - 0.001 * p.y;
    if (p.x < -2700) {
        // d grows by 0.03 per unit beyond x = -2700 and is added to all channels: x = -2710 gives
        // 0.3, and from about -2733 green and blue are full.
        double d = (p.x + 2700) * -0.03;
        return {clamp01(red + d), clamp01(d), clamp01(d)};
    }
    return {clamp01(red), 0, 0};
}

Rgb flatColour(const char* texture)
{
    // A std::string makes the comparisons go by content rather than by pointer.
    std::string t = texture;
    if (t == TEX_LAVA)
        return {1, 0.55, 0.1};
    if (t == TEX_LAVA_DIRT)
        return {0.45, 0.3, 0.25};
    if (t == TEX_CASWAL)
        return {0.7, 0.65, 0.6};
    if (t == TEX_DIRT2A)
        return {0.4, 0.32, 0.25};
    return {0.6, 0.48, 0.35};
}

Rgb sampleTexture(const std::vector<uint8_t>& img, double s, double t)
{
    // Bilinear lookup in a repeating 256 x 256 picture. The half texel puts sample points at texel
    // centres: s = 0 gives x = -0.5, so x0 = -1 and fx = 0.5, an even blend of columns 255 and 0.
    double x = (s - std::floor(s)) * 256 - 0.5, y = (t - std::floor(t)) * 256 - 0.5;
    int x0 = int(std::floor(x)), y0 = int(std::floor(y));
    double fx = x - x0, fy = y - y0;
    Rgb out;
    for (int k = 0; k < 4; ++k) {
        // Bit 0 of k picks the column and bit 1 the row; the mask wraps -1 to 255 and 256 to 0.
        // The four weights sum to 1.
        int xi = (x0 + (k & 1)) & 255, yi = (y0 + (k >> 1)) & 255;
        double w = ((k & 1) ? fx : 1 - fx) * ((k >> 1) ? fy : 1 - fy);
        const uint8_t* p = &img[(yi * 256 + xi) * 3];
        out = out + Rgb(p[0], p[1], p[2]) * (w / 255.0);
    }
    return out;
}

Rgb surfaceColour(const PreviewScenes& scenes, const RayHit& hit, const Vec3& p)
{
    const Face& f = *hit.face;
    const Vec3& a = f.vertices[0];
    // The hit lies in the fan triangle of vertices 0, corner and corner + 1, with b1 and b2 as the
    // weights of the last two.
    const Vec3& b = f.vertices[hit.corner];
    const Vec3& c = f.vertices[hit.corner + 1];
    double w0 = 1 - hit.b1 - hit.b2;
    // Blending the clamped vertex colours differs from applying the rule at p: halfway between
    // vertices at y = 0 and y = 2100 the red is 0.5, while the rule at 1050 would give 0.05.
    Rgb light = vertexColour(a) * w0 + vertexColour(b) * hit.b1 + vertexColour(c) * hit.b2;
    const TextureMapping& m = f.mapping;
    // The mapping yields texels; dividing by 256 turns them into repeats of the picture, as
    // sampleTexture expects.
    double s = (dot(p - m.origin, m.u) + m.panU) / 256.0, t = (dot(p - m.origin, m.v) + m.panV) / 256.0;
    auto it = scenes.textures.find(f.texture);
    Rgb tex = it != scenes.textures.end() && !it->second.empty() ? sampleTexture(it->second, s, t)
                                                                 : flatColour(f.texture);
    return tex * light;
}

// Sky box lookup with OpenGL's cube-map face selection and orientation.
Rgb skyColour(const PreviewScenes& scenes, const Vec3& d)
{
    if (scenes.skyFaces6.size() != 6) {
        // d must have unit length: straight down gives 0, the horizon 0.5 and straight up 1.
        double up = clamp01(d.y * 0.5 + 0.5);
        return Rgb(0.55, 0.7, 0.9) * (1 - up) + Rgb(0.15, 0.3, 0.7) * up;
    }
    double ax = std::fabs(d.x), ay = std::fabs(d.y), az = std::fabs(d.z);
    int face;
    double sc, tc, ma;
    // The largest component picks the face; on a tie x goes before y and y before z. It is also
    // the divisor, which can't be 0 for a unit vector.
    if (ax >= ay && ax >= az) {
        face = d.x > 0 ? 0 : 1;
        ma = ax;
        sc = d.x > 0 ? -d.z : d.z;
        tc = -d.y;
    } else if (ay >= az) {
        face = d.y > 0 ? 2 : 3;
        ma = ay;
        sc = d.x;
        tc = d.y > 0 ? d.z : -d.z;
    } else {
        face = d.z > 0 ? 4 : 5;
        ma = az;
        sc = d.z > 0 ? d.x : -d.x;
        tc = -d.y;
    }
    double s = (sc / ma + 1) * 0.5, t = (tc / ma + 1) * 0.5;
    // s or t of exactly 1 would give 512, one past the last texel, hence the clamp.
    int x = std::clamp(int(s * 512), 0, 511), y = std::clamp(int(t * 512), 0, 511);
    const uint8_t* p = &scenes.skyFaces6[face][(y * 512 + x) * 3];
    return Rgb(p[0], p[1], p[2]) * (1 / 255.0);
}

// Entry and exit distances of a ray in a sphere or a box; false when it misses.
bool sphereSpan(const Vec3& o, const Vec3& d, const Vec3& c, double r, double& t0, double& t1)
{
    Vec3 oc = o - c;
    // The quadratic has no factor for the squared length of d, so d must be a unit vector for t0
    // and t1 to be distances.
    double b = dot(oc, d), cc = oc.lengthSquared() - r * r;
    double disc = b * b - cc;
    if (disc <= 0)
        return false;
    double s = std::sqrt(disc);
    t0 = -b - s;
    t1 = -b + s;
    // t0 is negative when the ray starts inside: from the centre of a sphere of radius 100 the
    // span is -100 to 100. Only a sphere wholly behind the start is rejected here.
    return t1 > 0;
}

bool boxSpan(const Vec3& o, const Vec3& d, const Vec3& lo, const Vec3& hi, double& t0, double& t1)
{
    // Starts with an endless span and cuts it down by the pair of planes on each axis.
    t0 = -1e30;
    t1 = 1e30;
    const double os[3] = {o.x, o.y, o.z}, ds[3] = {d.x, d.y, d.z};
    const double los[3] = {lo.x, lo.y, lo.z}, his[3] = {hi.x, hi.y, hi.z};
    for (int k = 0; k < 3; ++k) {
        // A ray parallel to the planes never crosses them, so it either misses or leaves the span
        // as it is; this also avoids dividing by zero.
        if (std::fabs(ds[k]) < 1e-12) {
            if (os[k] <= los[k] || os[k] >= his[k])
                return false;
            continue;
        }
        double a = (los[k] - os[k]) / ds[k], b = (his[k] - os[k]) / ds[k];
        // A ray running towards negative coordinates meets the high plane first.
        if (a > b)
            std::swap(a, b);
        t0 = std::max(t0, a);
        t1 = std::min(t1, b);
    }
    return t1 > t0 && t1 > 0;
}

// fogFor fills this by position, so the order of the members matters. Fog becomes opaque at a
// thickness of half the scale.
struct FogVolume {
    bool sphere;
    Vec3 a, b;  // centre and (radius, -, -) or min and max
    Rgb colour;
    double scale;
};

std::vector<FogVolume> fogFor(double t)
{
    using namespace layout;
    // In the order of the show's fog volumes (timeline::FogVolumeName).
    const FogVolume volumes[timeline::FOG_VOLUME_COUNT] = {
        {true, HAZE_SPHERE_CENTRE, Vec3(HAZE_SPHERE_RADIUS, 0, 0), Rgb(1, 0.2, 0), 12000},
        {false, HAZE_BOX_MIN, HAZE_BOX_MAX, Rgb(1, 0.2, 0), 12000},
        {false, SHAFT_MIN, SHAFT_MAX, Rgb(1, 1, 1), 12000},
        {true, SKY_SPHERE_CENTRE, Vec3(SKY_SPHERE_RADIUS, 0, 0), Rgb(0.5, 1, 1), 5000},
    };
    const timeline::Stretch& stretch = timeline::stretchAt(static_cast<float>(t));
    // last is inclusive, hence the + 1. The volumes of a stretch must be neighbours in the table,
    // and they keep its order, in which applyFog blends them.
    return std::vector<FogVolume>(volumes + stretch.volumes.first, volumes + stretch.volumes.last + 1);
}

// Each volume is laid over the result of those before it, in list order and not by distance, so
// reordering the list changes the colour where volumes overlap.
Rgb applyFog(const std::vector<FogVolume>& fog, const Vec3& o, const Vec3& d, double hitT, Rgb c)
{
    for (const FogVolume& v : fog) {
        double t0, t1;
        bool in = v.sphere ? sphereSpan(o, d, v.a, v.b.x, t0, t1) : boxSpan(o, d, v.a, v.b, t0, t1);
        if (!in)
            continue;
        double half = v.scale * 0.5;
        // The span ends at the surface, at the exit or at half the scale from the eye, whichever
        // is nearest, and starts no earlier than the eye. With scale 12000, a box from 1000 to
        // 4000 and a hit at 2500, the thickness is 1500 and alpha 1500 / 6000 = 0.25.
        double far = std::min({t1, hitT, half}), nearT = std::max(0.0, t0);
        if (far <= nearT)
            continue;
        double alpha = clamp01((far - nearT) / half);
        c = v.colour * alpha + c * (1 - alpha);
    }
    return c;
}

// size is the radius in world units, and the colour is added to the picture, so black leaves it
// unchanged.
struct Sprite {
    Vec3 position;
    double size;
    Rgb colour;
};

// A still of each burning emitter: the sprites a steady flame or plume holds at a time.
std::vector<Sprite> emitterSprites(double time)
{
    using namespace layout;
    // rate is in sprites per second and life in seconds. The table below fills the members by
    // position.
    struct E {
        Vec3 p;
        Vec3 gravity;
        double rate, speed, size, life;
        bool smoke;
        bool on;
    };
    // In the order of the show's emitters (timeline::EmitterName).
    const auto burns = [time](timeline::EmitterName e) { return timeline::emitterBurns(e, static_cast<float>(time)); };
    std::vector<E> emitters = {
        {FIRE_PIT, {0, -10, 0}, 20, 500, 200, 1.3, false, burns(timeline::ERUPTION)},
        {BRAZIER_1, {0, -10, 0}, 30, 150, 30, 2, false, burns(timeline::BRAZIER_EAST)},
        {BRAZIER_2, {0, -10, 0}, 30, 150, 30, 2, false, burns(timeline::BRAZIER_MIDDLE)},
        {BRAZIER_3, {0, -10, 0}, 30, 100, 15, 1, false, burns(timeline::BRAZIER_WALL)},
        {VENT, {-100, -10, 0}, 20, 150, 20, 2, true, burns(timeline::VENT)},
        {TORCH_SOUTH, {0, -10, 0}, 30, 150, 20, 1, false, burns(timeline::TORCH_SOUTH)},
        {TORCH_NORTH, {0, -10, 0}, 30, 150, 20, 1, false, burns(timeline::TORCH_NORTH)},
        {PLUME, {0, -100, -40}, 50, 350, 40, 7, true, burns(timeline::SKY_PLUME)},
    };
    std::vector<Sprite> out;
    // The seed is fresh for each call, so the same time gives the same sprites. An emitter that is
    // off draws no numbers, which shifts the sequence for those after it.
    uint32_t seed = 1;
    auto rnd = [&seed]() {
        seed = seed * 1664525u + 1013904223u;
        // The upper 24 bits give a value from -1 to 1, and r·|r| pulls it towards 0 while keeping
        // its sign: 0.5 becomes 0.25.
        double r = double(seed >> 8) / double(1 << 24) * 2 - 1;
        return r * std::fabs(r);
    };
    // Drag constant: velocity falls to 70 % in each second, since exp(-k) = 0.7.
    const double k = -std::log(0.7);
    for (const E& e : emitters) {
        if (!e.on)
            continue;
        // In a steady state as many sprites are alive as are born in one lifetime: 30 per second
        // for 2 s makes 60.
        int count = int(e.rate * e.life);
        for (int i = 0; i < count; ++i) {
            // Ages sit in the middle of equal slots, for 60 sprites over 2 s from about 0.017 to
            // 1.983, so none is exactly at birth or death.
            double age = e.life * (i + 0.5) / count;
            Vec3 dir = Vec3(0.3 * rnd(), 1, 0.3 * rnd()).normalized();
            double speed = e.speed + (e.smoke ? 20 : e.speed * 0.5) * rnd();
            Vec3 v0 = dir * speed;
            // The speed at which drag cancels gravity. The position follows in closed form from
            // motion under both, with no stepping: the terminal drift plus the decaying rest of
            // the start velocity.
            Vec3 term = e.gravity / k;
            double grow = (1 - std::exp(-k * age)) / k;
            Vec3 p = e.p + term * age + (v0 - term) * grow;
            double left = 1 - age / e.life;
            Rgb c;
            if (e.smoke) {
                c = Rgb(1, 1, 1) * (0.25 * left);
            } else {
                // Fire ramp: blue-white at birth, yellow, red, black at death.
                double b = 11 * left;
                // Half the life left gives b = 5.5 and the colour (1, 0.375, 0). At b = 8 the
                // colour is white, and just below it yellow.
                if (b >= 8)
                    c = Rgb((11 - b) / 3, (11 - b) / 3, 1);
                else if (b >= 4)
                    c = Rgb(1, (b - 4) / 4, 0);
                else
                    c = Rgb(b / 4, 0, 0);
            }
            out.push_back({p, e.size * (1 + 0.3 * rnd()), c});
        }
    }
    return out;
}

}  // namespace

// Members are built in their declaration order, so the face lists must stay declared ahead of the
// casters that use them. The lists hold pointers to faces, so both models must outlive this
// object.
PreviewScenes::PreviewScenes(const SceneModel& level, const SceneModel& sky)
    : levelFaces(level.keptFaces()), skyFaces(sky.keptFaces()), levelCaster(levelFaces), skyCaster(skyFaces)
{}

void cameraBasis(const FlightNode& n, Vec3& right, Vec3& up, Vec3& forward)
{
    // rotation(-pitch, -yaw, -roll) of the view convention; rows 0, 1, 2.
    double a = -n.angles[0], b = -n.angles[1], c = -n.angles[2];
    double sa = std::sin(a), ca = std::cos(a), sb = std::sin(b), cb = std::cos(b), sc = std::sin(c), cc = std::cos(c);
    // The matrix is stored by columns, so a row is read at steps of 4. With all angles 0 the axes
    // are right (1, 0, 0), up (0, 1, 0) and forward (0, 0, 1). Roll doesn't enter the forward row.
    double m[16] = {};
    m[0] = cb * cc + sa * sb * sc;
    m[1] = cb * sc - sa * sb * cc;
    m[2] = ca * sb;
    m[4] = -ca * sc;
    m[5] = ca * cc;
    m[6] = sa;
    m[8] = sa * cb * sc - sb * cc;
    m[9] = -sb * sc - sa * cb * cc;
    m[10] = ca * cb;
    right = Vec3(m[0], m[4], m[8]);
    up = Vec3(m[1], m[5], m[9]);
    forward = Vec3(m[2], m[6], m[10]);
}

ViewHoles countViewHoles(const PreviewScenes& scenes, const std::vector<FlightNode>& nodes, double time, int columns,
                         int rows)
{
    ViewHoles holes;
    FlightNode n = evaluatePath(nodes, time / PATH_NODE_SECONDS);
    Vec3 right, up, forward;
    cameraBasis(n, right, up, forward);
    Vec3 o = n.positionVec();
    const RayCaster& caster = time < timeline::SKY ? scenes.levelCaster : scenes.skyCaster;
    for (int j = 0; j < rows; ++j) {
        for (int i = 0; i < columns; ++i) {
            // ex spans -1 to 1 and ey 0.75 to -0.75 at distance 1 ahead: a 90 degree wide view in
            // 4:3 shape, sampled at cell centres with the top row first.
            double ex = (2 * (i + 0.5) / columns - 1), ey = (1 - 2 * (j + 0.5) / rows) * 0.75;
            Vec3 d = (right * ex + up * ey + forward).normalized();
            RayHit hit;
            if (!caster.cast(o, d, layout::FAR_PLANE, hit)) {
                if (time < timeline::SKY)
                    ++holes.missed;  // the sky box fills the sky scene
            } else if (!hit.front) {
                // The count before the increment is 0 only once, so the first back face in scan
                // order is kept.
                if (holes.backFaces++ == 0) {
                    holes.firstBackFace = hit.face;
                    holes.firstBackPoint = o + d * hit.t;
                }
            }
        }
    }
    return holes;
}

void renderView(const PreviewScenes& scenes, const std::vector<FlightNode>& nodes, double time, int w, int h,
                std::vector<uint8_t>& rgb)
{
    FlightNode n = evaluatePath(nodes, time / PATH_NODE_SECONDS);
    Vec3 right, up, forward;
    cameraBasis(n, right, up, forward);
    Vec3 o = n.positionVec();
    bool sky = time >= timeline::SKY;
    const RayCaster& caster = sky ? scenes.skyCaster : scenes.levelCaster;
    std::vector<FogVolume> fog = fogFor(time);
    std::vector<Rgb> image(size_t(w) * h);
    std::vector<double> depth(size_t(w) * h, 1e30);
    for (int j = 0; j < h; ++j) {
        for (int i = 0; i < w; ++i) {
            double ex = (2 * (i + 0.5) / w - 1), ey = (1 - 2 * (j + 0.5) / h) * 0.75;
            Vec3 d = (right * ex + up * ey + forward).normalized();
            RayHit hit;
            Rgb c;
            double hitT = 1e30;
            if (caster.cast(o, d, layout::FAR_PLANE, hit)) {
                hitT = hit.t;
                // Pure green marks a polygon seen from behind, and magenta a level ray that hits
                // nothing.
                c = hit.front ? surfaceColour(scenes, hit, o + d * hit.t) : Rgb(0, 1, 0);
            } else {
                c = sky ? skyColour(scenes, d) : Rgb(1, 0, 1);
            }
            // Gives the sky a finite distance, which then also bounds the pool and the sprites in
            // the depth test.
            if (hitT > 1e29 && sky)
                hitT = 6144;
            // Fog comes before the pool, so the mirrored sky isn't fogged; only the 30 % that
            // shows through is.
            c = applyFog(fog, o, d, hitT, c);
            // The pool: a mirror of the sky at 70 % over the water area, seen from above.
            if (sky && d.y < 0 && o.y > layout::WATER_Y) {
                double tw = (layout::WATER_Y + 0.5 - o.y) / d.y;
                Vec3 p = o + d * tw;
                if (tw < hitT && p.x > layout::WATER_MIN_X && p.x < layout::WATER_MAX_X && p.z > layout::WATER_MIN_Z &&
                    p.z < layout::WATER_MAX_Z) {
                    // Small waves that move with time tilt the normal slightly away from straight
                    // up.
                    double wx = 0.04 * std::sin(p.x * 0.02 + time * 1.3) + 0.03 * std::sin(p.z * 0.031 - time);
                    Vec3 nrm = Vec3(wx, 1, 0.04 * std::cos(p.z * 0.017 + time)).normalized();
                    Vec3 e = -d;
                    // Reflects the view ray about the normal: with a flat surface d = (0.6, -0.8,
                    // 0) becomes (0.6, 0.8, 0).
                    Vec3 r = nrm * (2 * dot(e, nrm)) - e;
                    c = skyColour(scenes, r) * 0.7 + c * 0.3;
                    // The water now counts as the surface, so sprites beneath it are hidden.
                    hitT = tw;
                }
            }
            image[size_t(j) * w + i] = c;
            depth[size_t(j) * w + i] = hitT;
        }
    }
    // Additive sprites, depth-tested against the surfaces, softly round.
    double focal = w * 0.5;
    for (const Sprite& s : emitterSprites(time)) {
        Vec3 rel = s.position - o;
        double z = dot(rel, forward);
        // Drops sprites behind or almost at the eye, where the division by z would blow up.
        if (z < 5)
            continue;
        // The two 0.75 factors cancel, leaving w / 2 pixels per unit upwards as well. That agrees
        // with the rays at 4:3: for 640 x 480 both give 320.
        double sx = w * 0.5 + focal * dot(rel, right) / z, sy = h * 0.5 - focal / 0.75 * dot(rel, up) / z * 0.75;
        double radius = focal * s.size / z;
        // Clipped to the image; a sprite wholly outside leaves an empty range.
        int x0 = std::max(0, int(sx - radius)), x1 = std::min(w - 1, int(sx + radius));
        int y0 = std::max(0, int(sy - radius)), y1 = std::min(h - 1, int(sy + radius));
        for (int y = y0; y <= y1; ++y) {
            for (int x = x0; x <= x1; ++x) {
                double dx = (x - sx) / radius, dy = (y - sy) / radius;
                double rr = dx * dx + dy * dy;
                if (rr >= 1 || depth[size_t(y) * w + x] < z)
                    continue;
                // Falls smoothly to 0 at the rim: half the radius out, rr is 0.25 and the factor
                // 0.5625.
                double fall = (1 - rr) * (1 - rr);
                Rgb& px = image[size_t(y) * w + x];
                px = px + s.colour * fall;
            }
        }
    }
    rgb.resize(size_t(w) * h * 3);
    for (size_t k = 0; k < image.size(); ++k) {
        // Clamps first, since a sum above 1 would overflow the byte, then rounds: 0.5 becomes 128.
        rgb[k * 3] = uint8_t(clamp01(image[k].r) * 255 + 0.5);
        rgb[k * 3 + 1] = uint8_t(clamp01(image[k].g) * 255 + 0.5);
        rgb[k * 3 + 2] = uint8_t(clamp01(image[k].b) * 255 + 0.5);
    }
}

void renderMap(const SceneModel& level, const std::vector<FlightNode>& nodes, int size, std::vector<uint8_t>& rgb)
{
    // Looking down from above at the floor and everything standing on it (faces seen from
    // above); the ceiling faces down and so is not in the way.
    std::vector<const Face*> upward;
    for (const Face* f : level.keptFaces())
        if (f->normal().y > -0.05)
            upward.push_back(f);
    RayCaster caster(upward);
    rgb.assign(size_t(size) * size * 3, 0);
    // The map covers -4200 to 4200 on both axes, with x to the right and z downwards; x = 0 falls
    // on pixel 512 of 1024.
    const double span = 8400;
    auto toPixel = [&](double x, double z, int& px, int& py) {
        px = int((x + span / 2) / span * size);
        py = int((z + span / 2) / span * size);
    };
    for (int j = 0; j < size; ++j) {
        for (int i = 0; i < size; ++i) {
            double x = -span / 2 + (i + 0.5) * span / size, z = -span / 2 + (j + 0.5) * span / size;
            RayHit hit;
            Rgb c(0.05, 0.05, 0.1);
            // The rays start at y = 2400 and reach down to -2600, so nothing higher shows.
            if (caster.cast(Vec3(x, 2400, z), Vec3(0, -1, 0), 5000, hit)) {
                double y = 2400 - hit.t;
                Rgb base = flatColour(hit.face->texture);
                // Brightness tells the height: 0.35 at y = -100 or lower, 0.675 at 500 and 1 from
                // 1100 up.
                double shade = 0.35 + 0.65 * clamp01((y + 100) / 1200);
                c = base * shade;
                if (!hit.front)
                    c = Rgb(0, 1, 0);
            }
            size_t k = (size_t(j) * size + i) * 3;
            rgb[k] = uint8_t(clamp01(c.r) * 255);
            rgb[k + 1] = uint8_t(clamp01(c.g) * 255);
            rgb[k + 2] = uint8_t(clamp01(c.b) * 255);
        }
    }
    // Paints a square of 2r + 1 pixels a side, clipped at the edges. Colours aren't clamped here,
    // so the parts must lie in 0 to 1.
    auto dot2 = [&](double x, double z, Rgb c, int r) {
        int px, py;
        toPixel(x, z, px, py);
        for (int dy = -r; dy <= r; ++dy)
            for (int dx = -r; dx <= r; ++dx) {
                int X = px + dx, Y = py + dy;
                if (X < 0 || Y < 0 || X >= size || Y >= size)
                    continue;
                size_t k = (size_t(Y) * size + X) * 3;
                rgb[k] = uint8_t(c.r * 255);
                rgb[k + 1] = uint8_t(c.g * 255);
                rgb[k + 2] = uint8_t(c.b * 255);
            }
    };
    // The track runs from magenta at the start to cyan near the sky time, in steps of 0.05 s.
    for (double t = 0; t < timeline::SKY; t += 0.05) {
        FlightNode n = evaluatePath(nodes, t / 2);
        double f = t / timeline::SKY;
        dot2(n.position[0], n.position[2], Rgb(1 - f, f, 1), 1);
    }
    // Nodes 0 to 40 are read, so the path needs at least 41. Their squares go over the track.
    for (int i = 0; i <= 40; ++i) {
        dot2(nodes[i].position[0], nodes[i].position[2], Rgb(1, 1, 1), 3);
        Vec3 d = lookDirection(nodes[i].angles[0], nodes[i].angles[1]);
        // Eleven yellow points, 25 to 275 units out, show the look direction; a steep pitch
        // shortens the line on the map.
        for (int k = 1; k < 12; ++k)
            dot2(nodes[i].position[0] + d.x * k * 25, nodes[i].position[2] + d.z * k * 25, Rgb(1, 1, 0), 0);
    }
    using namespace layout;
    // The emitters come last and so stay visible above the track.
    for (const Vec3& e : {FIRE_PIT, BRAZIER_1, BRAZIER_2, BRAZIER_3, VENT, TORCH_SOUTH, TORCH_NORTH})
        dot2(e.x, e.z, Rgb(1, 0.6, 0), 4);
}
