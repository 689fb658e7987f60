// Fog volumes without GL: strict containment, the box's corners and faces, the sphere's strips
// (on the surface, closed, poles at the ends, every triangle clockwise from outside), and the
// distance coordinate.
#include <gtest/gtest.h>

#include <cmath>

#include "scene/fog_box.h"
#include "scene/fog_sphere.h"

namespace {

const Vector4 RED(1, 0.2f, 0, 1);

// With the world's clockwise front faces, a triangle a, b, c is clockwise seen from outside
// when (b − a) × (c − a) points away from the volume.
float outwardness(const Vector3& a, const Vector3& b, const Vector3& c, const Vector3& inside)
{
    return dot(cross(b - a, c - a), a - inside);
}

}  // namespace

TEST(FogVolume, ContainsIsStrict)
{
    const FogSphere sphere(RED, 12000, Vector3(-1500, 0, 1500), 2000);
    const FogBox box(RED, 12000, Vector3(-4000, -128, -4000), Vector3(4000, 400, 4000));
    struct Case {
        const FogVolume& volume;
        Vector3 point;
        bool inside;
    } cases[] = {
        {sphere, Vector3(-1500, 0, 1500), true}, {sphere, Vector3(500, 0, 1500), false},
        {sphere, Vector3(499, 0, 1500), true},   {sphere, Vector3(-1500, -2000, 1500), false},
        {sphere, Vector3(0, 1500, 0), false},    {box, Vector3(0, 0, 0), true},
        {box, Vector3(-4000, 0, 0), false},      {box, Vector3(0, 400, 0), false},
        {box, Vector3(3999, 399, -3999), true},  {box, Vector3(4000, 400, 4000), false},
        {box, Vector3(0, -200, 0), false},
    };
    for (const Case& c : cases)
        EXPECT_EQ(c.volume.contains(c.point), c.inside) << c.point.x << ", " << c.point.y << ", " << c.point.z;
}

TEST(FogBox, CornersFromBitsAndSixClockwiseFaces)
{
    const Vector3 lo(-3700, 1000, -256), hi(-3300, 4000, 256);
    const FogBox box(RED, 12000, lo, hi);
    EXPECT_EQ(box.corners[0], lo);
    EXPECT_EQ(box.corners[7], hi);
    EXPECT_EQ(box.corners[4], Vector3(hi.x, lo.y, lo.z));
    EXPECT_EQ(box.corners[2], Vector3(lo.x, hi.y, lo.z));
    EXPECT_EQ(box.corners[1], Vector3(lo.x, lo.y, hi.z));

    const Vector3 centre = (lo + hi) * 0.5f;
    const Vector3 outward[6] = {Vector3(-1, 0, 0), Vector3(0, 0, -1), Vector3(1, 0, 0),
                                Vector3(0, 0, 1),  Vector3(0, 1, 0),  Vector3(0, -1, 0)};
    for (int f = 0; f < 6; ++f) {
        const int* k = FogBox::FACE_CORNERS[f];
        Vector3 faceCentre(0, 0, 0);
        for (int i = 0; i < 4; ++i)
            faceCentre += box.corners[k[i]] * 0.25f;
        const Vector3 toFace = faceCentre - centre;
        // The face lies on the expected side, and both of its triangles turn clockwise.
        EXPECT_GT(dot(toFace, outward[f]), 0) << f;
        EXPECT_GT(outwardness(box.corners[k[0]], box.corners[k[1]], box.corners[k[2]], centre), 0) << f;
        EXPECT_GT(outwardness(box.corners[k[0]], box.corners[k[2]], box.corners[k[3]], centre), 0) << f;
    }
}

TEST(FogSphere, StripsCoverTheSphereClockwiseFromOutside)
{
    const Vector3 centre(-2000, 3800, 0);
    const float radius = 1000;
    const FogSphere sphere(Vector4(0.5f, 1, 1, 1), 5000, centre, radius);
    for (int s = 0; s < FogSphere::STACKS; ++s) {
        const Vector3* v = sphere.strip(s);
        SCOPED_TRACE(s);
        for (int i = 0; i < FogSphere::STRIP_VERTICES; ++i)
            EXPECT_NEAR((v[i] - centre).length(), radius, 0.05f);
        // Closed: the last step (θ = 2π) meets the first.
        EXPECT_NEAR((v[34] - v[0]).length(), 0, 0.05f);
        EXPECT_NEAR((v[35] - v[1]).length(), 0, 0.05f);
        // Stacks go from the top pole down: the previous ring lies above the current one.
        EXPECT_GT(v[1].y, v[0].y);
        int checked = 0;
        for (int i = 0; i + 2 < FogSphere::STRIP_VERTICES; ++i) {
            // A strip's odd triangles are wound with their first two corners swapped.
            const Vector3& a = v[i % 2 ? i + 1 : i];
            const Vector3& b = v[i % 2 ? i : i + 1];
            const Vector3& c = v[i + 2];
            if (cross(b - a, c - a).length() < 1.0f)
                continue;  // the triangles that collapse at a pole
            EXPECT_GT(outwardness(a, b, c, centre), 0) << i;
            ++checked;
        }
        EXPECT_GE(checked, 17);
    }
    EXPECT_NEAR((sphere.strip(0)[1] - (centre + Vector3(0, radius, 0))).length(), 0, 0.01f);
    EXPECT_NEAR((sphere.strip(15)[0] - (centre - Vector3(0, radius, 0))).length(), 0, 0.05f);
}

TEST(FogVolume, DistanceCoordinateCentresTheCamera)
{
    const FogSphere sphere(RED, 5000, Vector3(0, 0, 0), 10);
    const Vector3 camera(100, 0, 0);
    const Vector3 t = sphere.distanceCoordinate(camera, Vector3(-2400, 0, 1000));
    EXPECT_NEAR(t.x, 1.0f, 1e-6f);
    EXPECT_NEAR(t.y, 0.5f, 1e-6f);
    EXPECT_NEAR(t.z, 0.3f, 1e-6f);
    const Vector3 c = sphere.distanceCoordinate(camera, camera);
    EXPECT_EQ(c, Vector3(0.5f, 0.5f, 0.5f));
}
