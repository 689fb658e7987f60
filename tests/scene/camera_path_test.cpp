// CameraPath: clamped and wrapped evaluation, the cubic with doubled tangents, angle unwrapping
// without reduction, and path files that are short, overstate their count or hold wild values.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

#include "scene/camera_path.h"
#include "testing/camera_path_file.h"
#include "tests/support/test_support.h"

namespace {

PathNode node(float px, float py = 0, float pz = 0, float ax = 0, float ay = 0, float az = 0)
{
    return PathNode{Vector3(px, py, pz), Vector3(ax, ay, az)};
}

void expectNode(const PathNode& actual, const PathNode& expected, float tolerance = 1e-5f)
{
    EXPECT_NEAR(actual.position.x, expected.position.x, tolerance);
    EXPECT_NEAR(actual.position.y, expected.position.y, tolerance);
    EXPECT_NEAR(actual.position.z, expected.position.z, tolerance);
    EXPECT_NEAR(actual.angles.x, expected.angles.x, tolerance);
    EXPECT_NEAR(actual.angles.y, expected.angles.y, tolerance);
    EXPECT_NEAR(actual.angles.z, expected.angles.z, tolerance);
}

}  // namespace

TEST(CameraPath, ClampedEndsReturnTheEndNodes)
{
    CameraPath path;
    path.clamp = true;
    for (int i = 0; i < 5; ++i)
        path.nodes.add(node(10.0f * i + 1, -3.0f * i, 7, 0.1f * i, 0.2f, -0.3f * i));
    struct Case {
        float u;
        int node;
    } cases[] = {{0, 0}, {-0.5f, 0}, {-100, 0}, {4, 4}, {4.75f, 4}, {1e12f, 4}, {2, 2}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.u);
        expectNode(path.evaluate(c.u), path.nodes[c.node]);
    }
}

TEST(CameraPath, CubicHasDoubledTangents)
{
    CameraPath path;
    path.clamp = true;
    for (int i = 0; i < 4; ++i)
        path.nodes.add(node(static_cast<float>(i), 2.0f * i, -1.0f * i));
    // Evenly spaced nodes: not the linear 1.25 at a quarter, because the motion is twice as
    // fast at the nodes as in the middle.
    EXPECT_FLOAT_EQ(path.evaluate(1.5f).position.x, 1.5f);
    EXPECT_FLOAT_EQ(path.evaluate(1.25f).position.x, 1.34375f);
    EXPECT_FLOAT_EQ(path.evaluate(1.25f).position.y, 2.6875f);
    EXPECT_FLOAT_EQ(path.evaluate(1.25f).position.z, -1.34375f);
    EXPECT_FLOAT_EQ(path.evaluate(1.0f).position.x, 1.0f);
}

TEST(CameraPath, WrappingJoinsTheLastNodeToTheFirst)
{
    CameraPath path;
    const float x[4] = {0, 10, 30, 60};
    for (float v : x)
        path.nodes.add(node(v));
    // u = 3.5 lies between node 3 and node 0, with nodes 2, 3, 0, 1 around it.
    const float p0 = 30, p1 = 60, p2 = 0, p3 = 10, f = 0.5f;
    const float a = p3 - p2 - p0 + p1, b = p0 - p1 - a, c = p2 - p0;
    EXPECT_FLOAT_EQ(path.evaluate(3.5f).position.x, ((a * f + b) * f + c) * f + p1);
    EXPECT_FLOAT_EQ(path.evaluate(-0.5f).position.x, path.evaluate(3.5f).position.x);
    EXPECT_FLOAT_EQ(path.evaluate(4.0f).position.x, 0.0f);
    EXPECT_FLOAT_EQ(path.evaluate(-3.0f).position.x, 10.0f);
}

TEST(CameraPath, AnglesTurnTheShortWayAndAreNotReduced)
{
    CameraPath path;
    path.clamp = true;
    const float yaw[] = {3.0f, 3.0f, -3.0f, -3.0f};
    for (float a : yaw)
        path.nodes.add(node(0, 0, 0, 0, a, 0));
    // Across the ±π seam: 3.0 + 0.5·(2π − 6.0), not 0.
    EXPECT_NEAR(path.evaluate(1.5f).angles.y, 3.0f + 0.5f * (6.2831855f - 6.0f), 1e-5f);

    CameraPath turns;
    turns.clamp = true;
    const float spin[] = {0.0f, 3.0f, 6.0f, 9.0f, 12.0f};
    for (float a : spin)
        turns.nodes.add(node(0, 0, 0, a, 0, 0));
    // A steady spin keeps growing past π.
    EXPECT_NEAR(turns.evaluate(3.0f).angles.x, 9.0f, 1e-5f);
    EXPECT_NEAR(turns.evaluate(2.5f).angles.x, 7.5f, 1e-5f);

    CameraPath jump;
    jump.clamp = true;
    const float roll[] = {0.0f, 20.0f, 20.0f};
    for (float a : roll)
        jump.nodes.add(node(0, 0, 0, 0, 0, a));
    // Several whole turns are taken off the node after a smaller angle.
    EXPECT_NEAR(jump.evaluate(1.0f).angles.z, 20.0f - 3 * 6.2831855f, 1e-4f);
}

TEST(CameraPath, EmptyPathGivesTheOrigin)
{
    CameraPath path;
    expectNode(path.evaluate(12.5f), node(0));
    path.clamp = true;
    expectNode(path.evaluate(-1), node(0));
}

TEST(CameraPath, LoadReadsLittleEndianNodes)
{
    testsupport::ScratchDir dir;
    const std::vector<uint8_t> bytes = fixtures::cameraPathFile(
        {node(1.5f, -2, 3, 0.25f, -0.5f, 3.0f), node(-4000, 3500, 12, 0, 1, -1)});
    ASSERT_TRUE(testsupport::writeFile(dir.file("Path.pth"), bytes));

    CameraPath path;
    path.nodes.add(node(99));  // replaced by the file
    ASSERT_TRUE(path.load(dir.file("Path.pth").c_str()));
    ASSERT_EQ(path.nodes.count, 2);
    expectNode(path.nodes[0], node(1.5f, -2, 3, 0.25f, -0.5f, 3.0f), 0);
    expectNode(path.nodes[1], node(-4000, 3500, 12, 0, 1, -1), 0);
}

TEST(CameraPath, DamagedFilesKeepOnlyCompleteNodes)
{
    testsupport::ScratchDir dir;
    const std::vector<uint8_t> three = fixtures::cameraPathFile({node(0), node(1), node(2)});

    std::vector<uint8_t> cutInNode(three.begin(), three.end() - 5);
    std::vector<uint8_t> hugeCount = three;
    hugeCount[0] = hugeCount[1] = hugeCount[2] = hugeCount[3] = 0xFF;
    std::vector<uint8_t> fewerThanCount = three;
    fewerThanCount[0] = 2;

    struct Case {
        const char* what;
        std::vector<uint8_t> bytes;
        int nodes;
        const char* reason;  // error() of a rejected file; null: accepted
    } cases[] = {
        {"empty", {}, 0, "holds no camera node"},
        {"cut in the count", {3, 0}, 0, "holds no camera node"},
        {"count only", {3, 0, 0, 0}, 0, "holds no camera node"},
        {"cut in the last node", cutInNode, 2, "cut short (2 of the 3 nodes it counts)"},
        {"count of 4294967295", hugeCount, 3, "cut short (3 of the 4294967295 nodes it counts)"},
        {"more data than the count", fewerThanCount, 2, nullptr},
        {"whole", three, 3, nullptr},
    };
    for (const Case& c : cases) {
        ASSERT_TRUE(testsupport::writeFile(dir.file("p.pth"), c.bytes));
        CameraPath path;
        EXPECT_EQ(path.load(dir.file("p.pth").c_str()), c.reason == nullptr) << c.what;
        EXPECT_STREQ(path.error(), c.reason ? c.reason : "") << c.what;
        ASSERT_EQ(path.nodes.count, c.nodes) << c.what;  // the complete nodes are kept either way
        for (int i = 0; i < c.nodes; ++i)
            EXPECT_EQ(path.nodes[i].position.x, static_cast<float>(i)) << c.what;
    }

    CameraPath missing;
    missing.nodes.add(node(1));
    EXPECT_FALSE(missing.load(dir.file("none.pth").c_str()));
    EXPECT_STREQ(missing.error(), "not found");
    EXPECT_EQ(missing.nodes.count, 0);

    // A pipe in place of the path is refused at once instead of waiting for a writer (the
    // alarm ends the test should it wait after all).
    ASSERT_EQ(mkfifo(dir.file("pipe.pth").c_str(), 0600), 0);
    alarm(20);
    missing.nodes.add(node(1));
    EXPECT_FALSE(missing.load(dir.file("pipe.pth").c_str()));
    EXPECT_EQ(missing.nodes.count, 0);
    alarm(0);
}

// Numbers no path holds: not finite, a position beyond ±1e7 units, an angle beyond ±1e4
// radians. The file is rejected with the node, its byte and the reason; the nodes before the
// bad one are kept, as for a file cut short.
TEST(CameraPath, NumbersNoPathHoldsAreRejectedWithTheirNode)
{
    const float inf = std::numeric_limits<float>::infinity();
    const float nan = std::numeric_limits<float>::quiet_NaN();
    const struct {
        const char* what;
        PathNode bad;
        const char* reason;  // null: accepted
    } cases[] = {
        {"a position of NaN", node(nan), "node 2 (at byte 52) holds a position that is not a finite number"},
        {"a position of -infinity", node(0, -inf), "node 2 (at byte 52) holds a position that is not a finite number"},
        {"a position of 1e8", node(0, 0, 1e8f),
         "node 2 (at byte 52) holds a position beyond ±10000000 units, farther than any path goes"},
        {"an angle of NaN", node(0, 0, 0, 0, nan), "node 2 (at byte 52) holds an angle that is not a finite number"},
        {"an angle of 1e5", node(0, 0, 0, 0, 0, -1e5f),
         "node 2 (at byte 52) holds an angle beyond ±10000 radians, more than any path turns"},
        {"a position of 1e7 exactly", node(1e7f, -1e7f), nullptr},
        {"an angle of 1e4 exactly", node(0, 0, 0, 1e4f, -1e4f), nullptr},
    };
    testsupport::ScratchDir dir;
    for (const auto& c : cases) {
        ASSERT_TRUE(
            testsupport::writeFile(dir.file("p.pth"), fixtures::cameraPathFile({node(0), node(1), c.bad, node(3)})));
        CameraPath path;
        EXPECT_EQ(path.load(dir.file("p.pth").c_str()), c.reason == nullptr) << c.what;
        EXPECT_STREQ(path.error(), c.reason ? c.reason : "") << c.what;
        EXPECT_EQ(path.nodes.count, c.reason ? 2 : 4) << c.what;
    }
}

TEST(CameraPath, WildAnglesFinishQuickly)
{
    const float inf = std::numeric_limits<float>::infinity();
    const float nan = std::numeric_limits<float>::quiet_NaN();
    const float wild[] = {1e30f, -1e30f, inf, -inf, nan, 3e9f, 1000.0f, -5000.0f};
    for (float w : wild) {
        CameraPath path;
        path.clamp = true;
        path.nodes.add(node(0, 0, 0, 0, 0, 0));
        path.nodes.add(node(0, 0, 0, w, -w, w));
        path.nodes.add(node(0, 0, 0, 0, w, 1));
        path.evaluate(0.5f);
        const PathNode at = path.evaluate(1.0f);
        if (std::isfinite(w) && std::fabs(w) < 1e8f) {
            // Within reach of exact turns, the angle still ends within π of its neighbour.
            EXPECT_LE(std::fabs(at.angles.x), 3.1416f) << w;
        }
    }
    CameraPath path;
    path.nodes.add(node(1));
    path.evaluate(nan);
    path.evaluate(inf);
    path.evaluate(-inf);
}
