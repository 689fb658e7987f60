// Scene polygons: texture mapping with exactly normalised axes, attribute copies, the
// factories, the demo's vertex colour rule and the distance coordinate.
#include <gtest/gtest.h>

#include "scene/demo_polygon.h"
#include "scene/material_table.h"
#include "scene/scene_polygon.h"

namespace {

// Holds scene polygons to values worked out by hand. A polygon is built, given a texture mapping
// or corners, and then read back through its public fields. The demo polygon checks add the
// factories and two free functions that turn a world position into a colour or a texture
// coordinate. Directions along a main axis are compared exactly, while results of rounding
// arithmetic get a tolerance.
void expectNear(const Vector3& actual, const Vector3& expected, float tolerance = 1e-5f)
{
    EXPECT_NEAR(actual.x, expected.x, tolerance);
    EXPECT_NEAR(actual.y, expected.y, tolerance);
    EXPECT_NEAR(actual.z, expected.z, tolerance);
}

}  // namespace

TEST(ScenePolygon, TextureMappingStoresUnitAxesAndTheirLengths)
{
    ScenePolygon p(3);
    p.setTextureMapping(Vector3(10, 0, 0), Vector3(2, 0, 0), Vector3(0, 3, 4));
    EXPECT_EQ(p.uDirection, Vector3(1, 0, 0));
    EXPECT_EQ(p.uScale, 2.0f);
    // The axis (0, 3, 4) has length 5, so its unit direction is (0, 3/5, 4/5).
    expectNear(p.vDirection, Vector3(0, 0.6f, 0.8f), 1e-7f);
    EXPECT_EQ(p.vScale, 5.0f);
    // s and t come back as the dot products with the unscaled axis vectors.
    EXPECT_NEAR(p.textureS(Vector3(13, 1, 1)), 6.0f, 1e-5f);
    // The point less the origin is (3, 1, 1): s = 3·2 = 6 and t = 1·3 + 1·4 = 7.
    EXPECT_NEAR(p.textureT(Vector3(13, 1, 1)), 7.0f, 1e-5f);
    EXPECT_NEAR(p.textureS(Vector3(10, 5, -5)), 0.0f, 1e-5f);
}

TEST(ScenePolygon, CopyAttributesLeavesCornersAndPlaneAlone)
{
    Material material{7};
    // The corner counts differ so that a copied vertexCount would show.
    ScenePolygon source(3), target(4);
    source.setTextureMapping(Vector3(1, 2, 3), Vector3(0, 4, 0), Vector3(0, 0, 0.5f));
    source.material = &material;
    source.setFlag(2, true);
    source.setFlag(16, true);
    // Clearing bit 2 must leave bit 16 set, hence the 16 expected after the copy.
    source.setFlag(2, false);
    const Vector3 square[4] = {Vector3(0, 0, 1), Vector3(1, 0, 1), Vector3(1, 1, 1), Vector3(0, 1, 1)};
    for (uint32_t i = 0; i < target.vertexCount; ++i)
        target.vertices[i] = square[i];
    // The plane must exist before the copy, since the test compares it with its state afterwards.
    target.computePlane();
    const Plane plane = target.plane;

    source.copyAttributes(&target);
    EXPECT_EQ(target.material, &material);
    EXPECT_EQ(target.textureOrigin, Vector3(1, 2, 3));
    EXPECT_EQ(target.uDirection, Vector3(0, 1, 0));
    EXPECT_EQ(target.uScale, 4.0f);
    EXPECT_EQ(target.vScale, 0.5f);
    EXPECT_EQ(target.flags, 16u);
    EXPECT_EQ(target.vertexCount, 4u);
    EXPECT_EQ(target.vertices[3], Vector3(0, 1, 1));
    EXPECT_EQ(target.plane.normal, plane.normal);
    EXPECT_EQ(target.plane.d, plane.d);
}

TEST(DemoPolygon, FactoriesMakeDemoPolygonsOfTheGivenSize)
{
    ScenePolygon* a = createDemoPolygon(5);
    // Called through the base pointer, create must still yield a DemoPolygon, with its own size
    // and clear flags.
    ScenePolygon* b = a->create(7);
    EXPECT_NE(dynamic_cast<DemoPolygon*>(a), nullptr);
    EXPECT_NE(dynamic_cast<DemoPolygon*>(b), nullptr);
    EXPECT_EQ(a->vertexCount, 5u);
    EXPECT_EQ(b->vertexCount, 7u);
    EXPECT_EQ(b->flags, 0u);
    delete a;
    delete b;
}

TEST(DemoPolygon, VertexColourRule)
{
    // The expected reds below the sky fit 1.1 − y / 1000: 0.6 at y = 500 and −2.0 at y = 3100.
    // Beyond x = −2700 each channel gains 1.5, giving 2.6, 1.5, 1.5 at y = 0.
    struct Case {
        Vector3 p;
        Vector3 color;
    } cases[] = {
        {Vector3(0, 3100, 0), Vector3(-2.0f, 0, 0)},       // the level rule up to y = 3100
        {Vector3(0, 3150, 0), Vector3(0.5f, 0.5f, 0.5f)},  // grey sky
        {Vector3(-5000, 3200, 0), Vector3(1, 1, 1)},       // the sky ignores x
        {Vector3(-2750, 0, 0), Vector3(2.6f, 1.5f, 1.5f)},
        {Vector3(-2700, 0, 0), Vector3(1.1f, 0, 0)},  // x = −2700 is not beyond
        {Vector3(100, 500, 9), Vector3(0.6f, 0, 0)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.p.x << ", " << c.p.y);
        expectNear(demoVertexColor(c.p), c.color);
    }
}

TEST(DemoPolygon, DistanceCoordinateIsCentredOnTheCamera)
{
    const Vector3 camera(100, 200, 300);
    expectNear(polygonDistanceCoordinate(camera, camera, 12000), Vector3(0.5f, 0.5f, 0.5f));
    // Half the distance scale away reaches the texture's face, where the value is 1.
    expectNear(polygonDistanceCoordinate(camera + Vector3(0, 0, -6000), camera, 12000), Vector3(0.5f, 0.5f, 0));
    // 1200 / 12000 = 0.1 is added to the centre value 0.5.
    expectNear(polygonDistanceCoordinate(camera + Vector3(1200, 0, 0), camera, 12000), Vector3(0.6f, 0.5f, 0.5f));
}
