// The clearance check the generator runs on its flight: distances to convex faces and a
// flight through a wall found at the right time.
#include <gtest/gtest.h>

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
