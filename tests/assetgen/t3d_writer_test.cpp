// The T3D writer on small models: corners come back from the program's reader where and in
// the order the generator placed them (through the actor location, the sky offset, the
// z-up frame and the reader's reversal), texture axes map as meant, and the brushes and
// flags the program must not draw are dropped by its own filter.
#include <gtest/gtest.h>

#include "tests/assetgen/content_fixture.h"
#include "tools/assetgen/brush_builder.h"

using contentfixture::ReadScene;

namespace {

SceneModel oneTriangle(const Vec3& offset, const Vec3& location)
{
    SceneModel m;
    m.offset = offset;
    BrushBuilder b(m, "Tri", location);
    b.setMaterial(TEX_CASWAL, 0.5);
    b.triangle(Vec3(-1990.25, 3533, -22), Vec3(-1500, 3533, -22), Vec3(-1990.25, 3533, 480.5), Vec3(0, 1, 0));
    return m;
}

}  // namespace

TEST(T3DWriter, CornersComeBackWhereAndInTheOrderTheyWereBuilt)
{
    struct Case {
        Vec3 offset, location;
    };
    const Case cases[] = {
        {{0, 0, 0}, {0, 0, 0}},
        {{-2000, 3500, 0}, {0, 0, 0}},
        {{-2000, 3500, 0}, {-1800, 3600, 200}},  // a brush away from the sky's origin
        {{0, 0, 0}, {-1234.567, -89, 4000}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(::testing::Message() << "offset " << c.offset.x << " location " << c.location.x);
        SceneModel m = oneTriangle(c.offset, c.location);
        const Face& built = m.brushes[0].faces[0];
        ReadScene scene;
        scene.parse(writeT3D(m, "Test"), Vector3(float(c.offset.x), float(c.offset.y), float(c.offset.z)));
        ASSERT_EQ(scene.polygons.count, 1);
        const ScenePolygon& p = *scene.polygons[0];
        ASSERT_EQ(p.vertexCount, 3u);
        for (uint32_t k = 0; k < 3; ++k) {
            EXPECT_NEAR(p.vertices[k].x, built.vertices[k].x, 0.01);
            EXPECT_NEAR(p.vertices[k].y, built.vertices[k].y, 0.01);
            EXPECT_NEAR(p.vertices[k].z, built.vertices[k].z, 0.01);
        }
        // Built to face up: the program's plane must say so.
        EXPECT_NEAR(p.plane.normal.y, 1.0, 1e-5);
        // Texture axes 0.5 texels per unit over a 256 texture: s grows by x / 512.
        EXPECT_NEAR(p.textureS(p.vertices[1]) - p.textureS(p.vertices[0]),
                    (built.vertices[1].x - built.vertices[0].x) / 512, 1e-4);
        EXPECT_EQ(p.material->texture, 4);  // CasWAL
    }
}

TEST(T3DWriter, EveryVectorComponentCarriesItsSignAndScalarsOnlyAMinus)
{
    SceneModel m = oneTriangle(Vec3(0, 0, 0), Vec3(-10.5, 20, 0));
    std::string text = writeT3D(m, "Test");
    // Location and Pan are read as bare numbers after an optional '-'.
    EXPECT_NE(text.find("Location=(X=-10.500000,Y=0.000000,Z=20.000000)"), std::string::npos) << text;
    EXPECT_NE(text.find("Pan      U=0 V=0"), std::string::npos);
    EXPECT_EQ(text.find("=+"), std::string::npos);
    // No vector component without its sign, and no exponent notation anywhere.
    size_t at = 0;
    while ((at = text.find("Vertex", at)) != std::string::npos) {
        size_t end = text.find('\n', at);
        std::string line = text.substr(at, end - at);
        int signs = 0;
        for (char ch : line)
            signs += ch == '+' || ch == '-';
        EXPECT_EQ(signs, 3) << line;
        at = end;
    }
    EXPECT_EQ(text.find("e+"), std::string::npos);
    EXPECT_EQ(text.find("e-"), std::string::npos);
}

TEST(T3DWriter, HelperBrushesAndHiddenFlagsAreDroppedByTheProgramsFilter)
{
    SceneModel m;
    {
        BrushBuilder b(m, "Builder", Vec3(0, 0, 0));
        b.setGrouped();
        b.box(Vec3(0, 0, 0), Vec3(100, 100, 100));
    }
    {
        BrushBuilder b(m, "Room", Vec3(0, 0, 0));
        b.setMaterial(TEX_LAVA, 0.5, POLY_UNLIT);
        b.box(Vec3(0, 0, 0), Vec3(100, 100, 100), true, 8);  // kept
        b.setMaterial(TEX_DIRT_SU, 0.5, POLY_PORTAL | POLY_INVISIBLE);
        b.box(Vec3(0, 0, 0), Vec3(100, 100, 100), true, 4);  // dropped
        b.setMaterial(TEX_DIRT_SU, 0.5, POLY_TWO_SIDED);
        b.box(Vec3(0, 0, 0), Vec3(100, 100, 100), true, 1);  // dropped
    }
    ASSERT_EQ(m.keptFaces().size(), 1u);
    ReadScene scene;
    scene.parse(writeT3D(m, "Test"), Vector3(0, 0, 0));
    ASSERT_EQ(scene.polygons.count, 1);
    EXPECT_EQ(scene.polygons[0]->material->texture, 3);          // WLAVA
    EXPECT_NEAR(scene.polygons[0]->plane.normal.y, -1.0, 1e-5);  // the inward ceiling faces down
}
