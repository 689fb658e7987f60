// The checks the generator runs on its flight: distances to convex faces, a flight through a
// wall found at the right time, and the depth of the view (a long stare at a nearby wall is
// found, a glance and an intended close pass are not).
#include <gtest/gtest.h>

#include <algorithm>

#include "tools/assetgen/brush_builder.h"
#include "tools/assetgen/path_check.h"

namespace {

Face unitSquare()
{
    // The square 0 … 100 in x and z at y = 0, facing up.
    SceneModel m;
    BrushBuilder b(m, "Square", Vec3());
    b.quad(Vec3(0, 0, 0), Vec3(100, 0, 0), Vec3(100, 0, 100), Vec3(0, 0, 100), Vec3(0, 1, 0));
    return m.brushes[0].faces[0];
}

FlightNode node(double x, double y, double z)
{
    FlightNode n{};
    n.position[0] = float(x);
    n.position[1] = float(y);
    n.position[2] = float(z);
    return n;
}

}  // namespace

TEST(PathCheck, DistanceToAFace)
{
    Face square = unitSquare();
    struct Case {
        Vec3 p;
        double distance;
    };
    const Case cases[] = {
        {{50, 30, 50}, 30},        // above the inside
        {{50, -20, 50}, 20},       // below the inside
        {{150, 0, 50}, 50},        // beside an edge, in the plane
        {{130, 40, 50}, 50},       // off an edge
        {{103, 4, -4}, 6.403124},  // off a corner by (3, 4, -4)
        {{0, 0, 0}, 0},            // on a corner
    };
    for (const Case& c : cases)
        EXPECT_NEAR(distanceToFace(c.p, square), c.distance, 1e-6) << c.p.x << " " << c.p.y << " " << c.p.z;
}

TEST(PathCheck, FindsTheMomentAFlightCutsThroughAWall)
{
    SceneModel scene;
    BrushBuilder b(scene, "Wall", Vec3());
    // A wall in the plane x = 1000 across the flight, which goes along x from 0 to 2000.
    b.quad(Vec3(1000, -500, -500), Vec3(1000, -500, 500), Vec3(1000, 500, 500), Vec3(1000, 500, -500), Vec3(-1, 0, 0));
    std::vector<FlightNode> nodes;
    for (int i = 0; i < 6; ++i)
        nodes.push_back(node(400.0 * i, 0, 0));
    ClearanceResult r = pathClearance(nodes, scene, 0, 10, 0.01);
    EXPECT_LT(r.distance, 5);
    // Node 2 (4 s) is at 800, node 3 (6 s) at 1200: the crossing is in between.
    EXPECT_GT(r.time, 4.0);
    EXPECT_LT(r.time, 6.0);
    EXPECT_EQ(r.face, &scene.brushes[0].faces[0]);
    // A flight that stops at 600 overshoots its last node (the doubled tangents carry it
    // to 644.4 before it settles back), and the check measures that overshoot.
    std::vector<FlightNode> shortFlight = {node(0, 0, 0), node(300, 0, 0), node(600, 0, 0), node(600, 0, 0)};
    EXPECT_NEAR(pathClearance(shortFlight, scene, 0, 8, 0.001).distance, 1000 - 644.44, 0.1);
}

namespace {

// A flight along +x at y = 0 from x = 0, one node every two seconds, looking where it flies
// (yaw −π/2 turns the view from +z to +x), with a wall across it at x = 3000.
struct WallAhead {
    SceneModel level, sky;
    std::vector<const Face*> levelFaces, skyFaces;
    std::vector<FlightNode> nodes;

    explicit WallAhead(double speed)
    {
        BrushBuilder b(level, "Wall", Vec3());
        b.quad(Vec3(3000, -2000, -2000), Vec3(3000, -2000, 2000), Vec3(3000, 2000, 2000), Vec3(3000, 2000, -2000),
               Vec3(-1, 0, 0));
        levelFaces = level.keptFaces();
        for (int i = 0; i < 60; ++i) {
            FlightNode n = node(std::min(2900.0, speed * 2 * i), 0, 0);
            n.angles[1] = float(-PI / 2);
            nodes.push_back(n);
        }
    }
};

}  // namespace

TEST(PathCheck, ViewDepthIsTheDistanceAlongTheLookDirection)
{
    WallAhead w(100);  // 100 units a second
    RayCaster level(w.levelFaces), sky(w.skyFaces);
    EXPECT_NEAR(viewDepth(w.nodes, level, sky, 0), 3000, 1e-6);
    EXPECT_NEAR(viewDepth(w.nodes, level, sky, 10), 2000, 0.5);
    // After the sky time only the sky scene counts, and it is empty here: open view.
    EXPECT_EQ(viewDepth(w.nodes, level, sky, 85), VIEW_DEPTH_OPEN);
}

TEST(PathCheck, FindsALongStareAtANearbyWallOutsideTheClosePasses)
{
    // At 100 units a second the wall comes nearer than 800 at 22 s; the flight stops at
    // 2900 (29 s; the spline overshoots a little) and stays there, looking at the wall.
    WallAhead w(100);
    RayCaster level(w.levelFaces), sky(w.skyFaces);
    std::vector<ShallowView> found = shallowViews(w.nodes, level, sky, {}, 0, 40);
    ASSERT_EQ(found.size(), 1u);
    EXPECT_NEAR(found[0].from, 22.1, 0.051);
    EXPECT_NEAR(found[0].to, 39.9, 0.051);
    EXPECT_LT(found[0].nearest, 100);
    EXPECT_GT(found[0].nearest, 60);
    // The same stretch as an intended close pass, or cut into pieces of at most 0.2 s by
    // close passes, is allowed.
    EXPECT_TRUE(shallowViews(w.nodes, level, sky, {{20, 41}}, 0, 40).empty());
    std::vector<TimeSpan> gaps;
    for (double t = 22.0; t < 40; t += 0.3)
        gaps.push_back({t + 0.05, t + 0.25});  // leaves two samples of every three
    std::vector<ShallowView> cut = shallowViews(w.nodes, level, sky, gaps, 0, 40);
    EXPECT_TRUE(cut.empty()) << cut.size() << " stretches, the first from " << cut[0].from;
}

TEST(PathCheck, AGlanceOfAQuarterSecondIsAllowedAndLongerIsNot)
{
    // The camera flies along +z 400 in front of the plane x = 3000, looking at it; a strip of
    // wall is in that plane, elsewhere the view is open. The strip is cut to cover exactly
    // k samples (0.1 s apart, from 5 s): up to two (0.2 s) is a glance, three is a stare.
    std::vector<FlightNode> nodes;
    for (int i = 0; i < 10; ++i) {
        FlightNode n = node(2600, 0, 2000.0 * i);
        n.angles[1] = float(-PI / 2);
        nodes.push_back(n);
    }
    const auto zAt = [&nodes](double t) { return double(evaluatePath(nodes, t / PATH_NODE_SECONDS).position[2]); };
    for (int k = 1; k <= 4; ++k) {
        SCOPED_TRACE(k);
        const double z0 = (zAt(4.9) + zAt(5.0)) / 2, z1 = (zAt(4.9 + 0.1 * k) + zAt(5.0 + 0.1 * k)) / 2;
        SceneModel level, sky;
        BrushBuilder b(level, "Strip", Vec3());
        b.quad(Vec3(3000, -500, z0), Vec3(3000, -500, z1), Vec3(3000, 500, z1), Vec3(3000, 500, z0), Vec3(-1, 0, 0));
        std::vector<const Face*> levelFaces = level.keptFaces(), skyFaces;
        RayCaster levelCaster(levelFaces), skyCaster(skyFaces);
        std::vector<ShallowView> found = shallowViews(nodes, levelCaster, skyCaster, {}, 0, 10);
        if (k <= 2) {
            EXPECT_TRUE(found.empty());
        } else {
            ASSERT_EQ(found.size(), 1u);
            EXPECT_NEAR(found[0].from, 5.0, 1e-9);
            EXPECT_NEAR(found[0].seconds, 0.1 * k, 1e-9);
            EXPECT_NEAR(found[0].nearest, 400, 1);
        }
    }
}
