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

TEST(ViewFrustum, ABoxCoversTheWindowRectangleOfItsImageBeyondTheNearPlane)
{
    // 90 degrees across and aspect 0.75: at z = 100 the view spans x ±100 and y ±75. What lies
    // before the near plane (z < 1) the rasteriser clips away: a box reaching behind the camera
    // covers only what its part beyond the plane covers.
    const ViewFrustum f = demoFrustum();
    const int W = 800, H = 600;
    struct Case {
        const char* what;
        Vector3 min, max;
        int x, y, width, height;  // expected, within a pixel
    } cases[] = {
        {"the middle quarter", {-50, -37.5f, 100}, {50, 37.5f, 100}, 200, 150, 400, 300},
        {"the right half, cut at the edge", {0, -75, 100}, {300, 75, 100}, 400, 0, 400, 600},
        {"reaching behind the camera around the axis: everything", {-10, -10, -50}, {10, 10, 100}, 0, 0, W, H},
        {"beside the view: nothing", {200, -10, 100}, {300, 10, 100}, 0, 0, 0, 0},
        // From z = 1 on, the wall at x −500 … −400 lies far to the left of the view.
        {"a wall beside the view, reaching behind the camera", {-500, -100, -300}, {-400, 100, 300}, 0, 0, 0, 0},
        // A floor below the eye from behind the camera to far ahead: the lower part, up to where
        // its far edge sits (y −100 at z 1000 is 100 / 750 of the half-height below the middle:
        // row 260).
        {"a floor from behind the camera on", {-5000, -200, -500}, {5000, -100, 1000}, 0, 0, W, 261},
        {"wholly before the near plane", {-10, -10, -0.5f}, {10, 10, 0.5f}, 0, 0, 0, 0},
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

TEST(ViewFrustum, ASphereCoversItsOutlineTighterThanItsBox)
{
    // Every point of the sphere projects inside its rectangle, which touches the outline's
    // extremes within a pixel; near the edge of a wide view the box's rectangle is far larger.
    const ViewFrustum f = demoFrustum();
    const int W = 800, H = 600;
    struct Case {
        const char* what;
        Vector3 centre;
        float radius;
    } cases[] = {
        {"ahead", {0, 0, 1000}, 200},
        {"off to the side and near", {-300, 150, 500}, 250},
        {"close to the camera", {80, -40, 300}, 240},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const ScreenRect r = f.sphereScreenRect(c.centre, c.radius, W, H);
        ASSERT_FALSE(r.empty());
        float left = 1e9f, right = -1e9f, bottom = 1e9f, top = -1e9f;
        for (int i = 0; i <= 64; ++i)
            for (int j = 0; j < 128; ++j) {
                const float polar = 3.1415927f * i / 64, azimuth = 2 * 3.1415927f * j / 128;
                const Vector3 p = c.centre + Vector3(std::sin(polar) * std::cos(azimuth), std::cos(polar),
                                                     std::sin(polar) * std::sin(azimuth)) *
                                                 c.radius;
                const float* m = f.clip.m;
                const float w = m[3] * p.x + m[7] * p.y + m[11] * p.z + m[15];
                ASSERT_GT(w, 0);
                const float x = ((m[0] * p.x + m[4] * p.y + m[8] * p.z + m[12]) / w + 1) * 0.5f * W;
                const float y = ((m[1] * p.x + m[5] * p.y + m[9] * p.z + m[13]) / w + 1) * 0.5f * H;
                left = std::fmin(left, x);
                right = std::fmax(right, x);
                bottom = std::fmin(bottom, y);
                top = std::fmax(top, y);
            }
        const auto clamped = [](float v, int size) { return std::fmin(std::fmax(v, 0.0f), static_cast<float>(size)); };
        EXPECT_LE(r.x, clamped(left, W));
        EXPECT_GE(r.x + r.width, clamped(right, W));
        EXPECT_LE(r.y, clamped(bottom, H));
        EXPECT_GE(r.y + r.height, clamped(top, H));
        EXPECT_GE(r.x, clamped(left, W) - 3);
        EXPECT_LE(r.x + r.width, clamped(right, W) + 3);
        EXPECT_GE(r.y, clamped(bottom, H) - 3);
        EXPECT_LE(r.y + r.height, clamped(top, H) + 3);
        const Vector3 half(c.radius, c.radius, c.radius);
        const ScreenRect box = f.screenRect(c.centre - half, c.centre + half, W, H);
        EXPECT_LE(r.width * r.height, box.width * box.height);
    }
    // Reaching across the near plane, the sphere takes its box's rectangle.
    const ScreenRect across = f.sphereScreenRect({0, 0, 50}, 100, W, H);
    const ScreenRect box = f.screenRect({-100, -100, -50}, {100, 100, 150}, W, H);
    EXPECT_EQ(across.x, box.x);
    EXPECT_EQ(across.width, box.width);
    EXPECT_EQ(across.height, box.height);
}
