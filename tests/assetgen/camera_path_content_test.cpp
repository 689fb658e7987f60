// The flight as the program flies it: Path.pth read by CameraPath, evaluated with the
// program's spline (which must agree with the generator's own model of it), clear of the
// level and the sky, never staring at a nearby wall, and following the demo's timeline.
#include <gtest/gtest.h>

#include <cmath>

#include "demo/show_timeline.h"
#include "scene/camera_path.h"
#include "tests/assetgen/content_fixture.h"
#include "tools/assetgen/demo_layout.h"
#include "tools/assetgen/path_check.h"
#include "tools/assetgen/random.h"
#include "tools/assetgen/ray_caster.h"

using contentfixture::ReadScene;

namespace {

Vec3 toVec(const Vector3& v) { return Vec3(v.x, v.y, v.z); }

struct LoadedPath {
    CameraPath path;
    LoadedPath()
    {
        EXPECT_TRUE(path.load((contentfixture::content().bin + "/Path.pth").c_str()));
        path.clamp = true;
    }
    Vec3 position(double t) const { return toVec(path.evaluate(float(t / 2)).position); }
    Vec3 look(double t) const
    {
        Vector3 a = path.evaluate(float(t / 2)).angles;
        return lookDirection(a.x, a.y);
    }
};

bool insideBox(const Vec3& p, const Vec3& lo, const Vec3& hi)
{
    return p.x > lo.x && p.x < hi.x && p.y > lo.y && p.y < hi.y && p.z > lo.z && p.z < hi.z;
}

}  // namespace

TEST(CameraPathContent, HasANodeEveryTwoSecondsToTheEndOfTheSequence)
{
    LoadedPath p;
    ASSERT_GE(p.path.nodes.count, 57);
    std::vector<FlightNode> built = buildCameraPath();
    ASSERT_EQ(size_t(p.path.nodes.count), built.size());
    // With clamping, the repeated last node holds the camera still under the credits (the
    // spline settles one node after the last movement, at 108 s).
    Vec3 rest = p.position(108);
    for (double t = 108; t <= timeline::END; t += 0.25)
        EXPECT_LT((p.position(t) - rest).length(), 1e-3) << "at " << t << " s";
}

TEST(CameraPathContent, TheGeneratorsSplineIsTheProgramsSpline)
{
    // The clearance checks run on the generator's evaluation; it must be the program's,
    // also on nodes with angles that wrap around.
    Random rng(7);
    std::vector<FlightNode> nodes(9);
    CameraPath program;
    program.clamp = true;
    for (FlightNode& n : nodes) {
        for (int c = 0; c < 3; ++c)
            n.position[c] = float(rng.range(-3000, 3000));
        for (int c = 0; c < 3; ++c)
            n.angles[c] = float(rng.range(-3.3, 3.3));
        PathNode pn;
        pn.position = Vector3(n.position[0], n.position[1], n.position[2]);
        pn.angles = Vector3(n.angles[0], n.angles[1], n.angles[2]);
        program.nodes.add(pn);
    }
    for (double u = -1; u < 10; u += 0.037) {
        FlightNode mine = evaluatePath(nodes, u);
        PathNode theirs = program.evaluate(float(u));
        const float* tp = &theirs.position.x;
        const float* ta = &theirs.angles.x;
        for (int c = 0; c < 3; ++c) {
            ASSERT_NEAR(mine.position[c], tp[c], 0.02) << "u " << u;
            ASSERT_NEAR(mine.angles[c], ta[c], 1e-4) << "u " << u;
        }
    }
}

TEST(CameraPathContent, EverySegmentStaysClearOfTheGeometryItFliesThrough)
{
    LoadedPath p;
    ReadScene level, sky;
    level.load(contentfixture::content().bin + "/ZivoVeve.t3d", Vector3(0, 0, 0));
    sky.load(contentfixture::content().bin + "/Sky.t3d", Vector3(-2000, 3500, 0));
    SceneModel levelModel = level.asModel(), skyModel = sky.asModel();
    std::vector<const Face*> levelFaces = levelModel.keptFaces(), skyFaces = skyModel.keptFaces();
    double worst = 1e30, worstTime = 0;
    for (double t = 0; t < timeline::CREDITS; t += 0.02) {
        const std::vector<const Face*>& faces = t < timeline::SKY ? levelFaces : skyFaces;
        Vec3 at = p.position(t);
        for (const Face* f : faces) {
            // Cheap reject: no corner and no centre is near.
            Vec3 c = f->centroid();
            double r = 0;
            for (const Vec3& v : f->vertices)
                r = std::max(r, (v - c).length());
            if ((at - c).length() - r > worst)
                continue;
            double d = distanceToFace(at, *f);
            if (d < worst) {
                worst = d;
                worstTime = t;
            }
        }
    }
    EXPECT_GE(worst, PATH_CLEARANCE) << "closest approach at " << worstTime << " s";
}

TEST(CameraPathContent, TheCameraNeverStaresAtANearbyWallOutsideItsClosePasses)
{
    // The flight as the program reads it, against the scenes as the program reads them.
    LoadedPath p;
    std::vector<FlightNode> nodes;
    for (const PathNode& n : p.path.nodes) {
        FlightNode f;
        const float* values[2] = {&n.position.x, &n.angles.x};
        for (int c = 0; c < 3; ++c) {
            f.position[c] = values[0][c];
            f.angles[c] = values[1][c];
        }
        nodes.push_back(f);
    }
    ReadScene level, sky;
    level.load(contentfixture::content().bin + "/ZivoVeve.t3d", Vector3(0, 0, 0));
    sky.load(contentfixture::content().bin + "/Sky.t3d", Vector3(-2000, 3500, 0));
    SceneModel levelModel = level.asModel(), skyModel = sky.asModel();
    std::vector<const Face*> levelFaces = levelModel.keptFaces(), skyFaces = skyModel.keptFaces();
    RayCaster levelCaster(levelFaces), skyCaster(skyFaces);
    for (const ShallowView& v :
         shallowViews(nodes, levelCaster, skyCaster, intendedClosePasses(), 0, timeline::CREDITS))
        ADD_FAILURE() << "from " << v.from << " to " << v.to << " s the view is " << v.nearest << " deep";
    // The stretch that once stared at the east wall while turning away from brazier 3.
    for (double t = 46.7; t < 47.6; t += 0.1)
        EXPECT_GE(viewDepth(nodes, levelCaster, skyCaster, t), VIEW_DEPTH_MIN) << "at " << t << " s";
}

TEST(CameraPathContent, TheFlightFollowsTheTimeline)
{
    LoadedPath p;
    bool inHaze = false, inSphere = false, outOfSphere = false, overWater = false;
    double nearest[4] = {1e30, 1e30, 1e30, 1e30};
    const Vec3 sights[4] = {layout::BRAZIER_1, layout::BRAZIER_2, layout::BRAZIER_3, layout::VENT};
    int fireInView = 0, fireSamples = 0;
    for (double t = 0; t < timeline::CREDITS; t += 0.1) {
        Vec3 at = p.position(t);
        if (t < timeline::HALL) {
            inHaze = inHaze || insideBox(at, layout::HAZE_BOX_MIN, layout::HAZE_BOX_MAX);
            for (int k = 0; k < 4; ++k)
                nearest[k] = std::min(nearest[k], (at - sights[k]).length());
        }
        if (t > 20 && t < 30) {
            ++fireSamples;
            Vec3 toFire = (Vec3(-1220, 700, 1140) - at).normalized();
            if (dot(toFire, p.look(t)) > std::cos(35 * PI / 180))
                ++fireInView;
        }
        if (t > 70 && t < 76) {
            // In the white hall.
            EXPECT_LT(at.x, -2780) << t;
            EXPECT_LT(std::fabs(at.z), 1200) << t;
            EXPECT_GT(at.y, 520) << t;
        }
        if (t > 78 && t < timeline::SKY) {
            // Up the shaft, inside its walls.
            EXPECT_TRUE(insideBox(at, layout::CHIMNEY_MIN, layout::CHIMNEY_MAX)) << t;
        }
        if (t > timeline::SKY) {
            double d = (at - layout::SKY_SPHERE_CENTRE).length();
            inSphere = inSphere || d < layout::SKY_SPHERE_RADIUS;
            outOfSphere = outOfSphere || d > layout::SKY_SPHERE_RADIUS;
            overWater = overWater || (at.x > layout::WATER_MIN_X && at.x < layout::WATER_MAX_X &&
                                      at.z > layout::WATER_MIN_Z && at.z < layout::WATER_MAX_Z && at.y < 4000);
        }
    }
    EXPECT_TRUE(inHaze) << "never low in the haze layer";
    EXPECT_GT(fireInView, fireSamples * 3 / 4) << "the fire is out of view while it erupts";
    for (int k = 0; k < 4; ++k)
        EXPECT_LT(nearest[k], 900) << "does not pass emitter " << k;
    EXPECT_LT(p.position(timeline::HALL).x, -2300) << "not at the hall when the light turns white";
    EXPECT_TRUE(inSphere);
    EXPECT_TRUE(outOfSphere);
    EXPECT_TRUE(overWater);
}

TEST(CameraPathContent, TheCameraTurnsSmoothly)
{
    LoadedPath p;
    Vec3 before = p.look(0);
    for (double t = 0.05; t < timeline::CREDITS; t += 0.05) {
        Vec3 now = p.look(t);
        // Never more than about 25 degrees in a twentieth of a second.
        EXPECT_GT(dot(before, now), std::cos(25 * PI / 180)) << "at " << t << " s";
        before = now;
    }
}
