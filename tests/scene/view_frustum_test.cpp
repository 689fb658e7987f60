// The view frustum's conservative test: only polygons wholly beyond one plane are ruled out.
#include <gtest/gtest.h>

#include <cmath>

#include "scene/scene_polygon.h"
#include "scene/view_frustum.h"

namespace {

const float PI = 3.1415927f;

// The demo's projection and a camera at the origin looking along +z (yaw 0, pitch 0).
ViewFrustum demoFrustum(float yaw = 0) { return ViewFrustum(showProjection(), Matrix4::rotation(0, -yaw, 0)); }

struct Triangle {
    Vector3 p[3];
};

}  // namespace

TEST(ViewFrustum, RulesOutOnlyWhatLiesBeyondOnePlane)
{
    const ViewFrustum f = demoFrustum();
    struct Case {
        const char* what;
        Triangle t;
        bool mayShow;
    } cases[] = {
        {"ahead", {{{-10, 0, 100}, {10, 0, 100}, {0, 10, 100}}}, true},
        {"behind the camera", {{{-10, 0, -100}, {10, 0, -100}, {0, 10, -100}}}, false},
        {"far left (90 degree field)", {{{-500, 0, 100}, {-400, 0, 100}, {-450, 10, 100}}}, false},
        {"above (aspect 0.75)", {{{0, 120, 100}, {10, 120, 100}, {0, 130, 100}}}, false},
        {"just inside the top edge", {{{0, 70, 100}, {10, 70, 100}, {0, 74, 100}}}, true},
        {"crossing the near plane", {{{-10, 0, -50}, {10, 0, -50}, {0, 0, 50}}}, true},
        {"beyond the far plane", {{{0, 0, 15000}, {10, 0, 15000}, {0, 10, 15000}}}, false},
        {"spanning the view, all corners outside different planes",
         {{{-5000, -5000, 100}, {5000, -5000, 100}, {0, 5000, 100}}},
         true},
    };
    for (const Case& c : cases)
        EXPECT_EQ(f.mayShow(c.t.p, 3), c.mayShow) << c.what;
}

TEST(ViewFrustum, FollowsTheCameraTurn)
{
    // Turned by 180 degrees the camera looks along −z: what was behind is now ahead.
    const ViewFrustum f = demoFrustum(PI);
    const Vector3 behind[3] = {{-10, 0, -100}, {10, 0, -100}, {0, 10, -100}};
    const Vector3 ahead[3] = {{-10, 0, 100}, {10, 0, 100}, {0, 10, 100}};
    EXPECT_TRUE(f.mayShow(behind, 3));
    EXPECT_FALSE(f.mayShow(ahead, 3));
}

TEST(ViewFrustum, MarksTheRangeAndAlwaysTheFirstPolygon)
{
    GrowArray<ScenePolygon*> polygons;
    const float zs[4] = {-100, 100, -200, 300};  // behind, ahead, behind, ahead
    for (float z : zs) {
        ScenePolygon* p = new ScenePolygon(3);
        p->vertices[0] = Vector3(-10, 0, z);
        p->vertices[1] = Vector3(10, 0, z);
        p->vertices[2] = Vector3(0, 10, z);
        polygons.add(p);
    }
    GrowArray<uint8_t> flags;
    demoFrustum().markVisible(polygons, 0, 4, flags);
    ASSERT_EQ(flags.count, 4);
    EXPECT_EQ(flags[0], 1);  // behind, but the first of the range: its base pass sets the combiner
    EXPECT_EQ(flags[1], 1);
    EXPECT_EQ(flags[2], 0);
    EXPECT_EQ(flags[3], 1);
    for (ScenePolygon* p : polygons)
        delete p;
}

TEST(ViewFrustum, BoxesAreRuledOutOnlyBeyondOnePlane)
{
    const ViewFrustum f = demoFrustum();
    struct Case {
        const char* what;
        Vector3 min, max;
        bool mayShow;
    } cases[] = {
        {"ahead", {-10, -10, 90}, {10, 10, 110}, true},
        {"behind", {-10, -10, -110}, {10, 10, -90}, false},
        {"around the camera", {-10, -10, -10}, {10, 10, 10}, true},
        {"left of the view", {-500, -10, 90}, {-400, 10, 110}, false},
        {"a corner just inside the left edge", {-500, -10, 90}, {-95, 10, 110}, true},
        {"beyond the far plane", {-10, -10, 14100}, {10, 10, 14200}, false},
    };
    for (const Case& c : cases)
        EXPECT_EQ(f.mayShowBox(c.min, c.max), c.mayShow) << c.what;
}

TEST(ViewFrustum, ABoxCoversTheWindowRectangleOfItsCorners)
{
    // 90 degrees across and aspect 0.75: at z = 100 the view spans x ±100 and y ±75.
    const ViewFrustum f = demoFrustum();
    const int W = 800, H = 600;
    struct Case {
        const char* what;
        Vector3 min, max;
        int x, y, width, height;  // expected, within a pixel
    } cases[] = {
        {"the middle quarter", {-50, -37.5f, 100}, {50, 37.5f, 100}, 200, 150, 400, 300},
        {"the right half, cut at the edge", {0, -75, 100}, {300, 75, 100}, 400, 0, 400, 600},
        {"reaching behind the camera: everything", {-10, -10, -50}, {10, 10, 100}, 0, 0, W, H},
        {"beside the view: nothing", {200, -10, 100}, {300, 10, 100}, 0, 0, 0, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const ScreenRect r = f.screenRect(c.min, c.max, W, H);
        EXPECT_NEAR(r.x, c.x, 1);
        EXPECT_NEAR(r.y, c.y, 1);
        EXPECT_NEAR(r.width, c.width, 2);
        EXPECT_NEAR(r.height, c.height, 2);
        // Never smaller than the corners' own image.
        EXPECT_LE(r.x, c.x);
        EXPECT_GE(r.x + r.width, c.x + c.width);
    }
}
