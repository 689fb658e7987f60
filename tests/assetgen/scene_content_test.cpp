// The level and the sky as the program reads them: polygon counts, valid convex planar
// polygons whose front faces are the sides the camera sees, materials without fallbacks,
// and the fixed places of the demo (emitters, light shaft and its dark backdrop, water, the
// level's lighting ceiling) fitted by the geometry.
#include <gtest/gtest.h>

#include <cmath>
#include <memory>

#include "demo/show_timeline.h"
#include "tests/assetgen/content_fixture.h"
#include "tools/assetgen/demo_layout.h"
#include "tools/assetgen/preview_renderer.h"
#include "tools/assetgen/ray_caster.h"

using contentfixture::ReadScene;

namespace {

const Vector3 LEVEL_OFFSET(0, 0, 0);
const Vector3 SKY_OFFSET(-2000, 3500, 0);

struct SceneCase {
    const char* file;
    SceneModel (*build)();
    Vector3 offset;
    size_t minPolygons, maxPolygons;
};

const SceneCase SCENES[] = {
    {"ZivoVeve.t3d", buildLevel, LEVEL_OFFSET, 2000, 6000},
    {"Sky.t3d", buildSky, SKY_OFFSET, 200, 1200},
};

int textureIndex(const char* name)
{
    const char* names[5] = {"Dirt_su", "Dirt2a", "Lava-Dirt", "WLAVA", "CasWAL"};
    for (int i = 0; i < 5; ++i)
        if (std::string(names[i]) == name)
            return i;
    return -1;
}

Vec3 toVec(const Vector3& v) { return Vec3(v.x, v.y, v.z); }

// The level as the program reads it, with a ray caster over its polygons.
struct CastLevel {
    ReadScene scene;
    SceneModel model;
    std::vector<const Face*> faces;
    std::unique_ptr<RayCaster> caster;

    CastLevel()
    {
        scene.load(contentfixture::content().bin + "/ZivoVeve.t3d", LEVEL_OFFSET);
        model = scene.asModel();
        faces = model.keptFaces();
        caster.reset(new RayCaster(faces));
    }
};

}  // namespace

TEST(SceneContent, FilesReadBackIntoTheGeneratedPolygons)
{
    for (const SceneCase& c : SCENES) {
        SCOPED_TRACE(c.file);
        SceneModel model = c.build();
        std::vector<const Face*> kept = model.keptFaces();
        ReadScene scene;
        scene.load(contentfixture::content().bin + "/" + c.file, c.offset);
        ASSERT_EQ(size_t(scene.polygons.count), kept.size());
        EXPECT_GE(kept.size(), c.minPolygons);
        EXPECT_LE(kept.size(), c.maxPolygons);
        for (int i = 0; i < scene.polygons.count; ++i) {
            const ScenePolygon& p = *scene.polygons[i];
            const Face& f = *kept[size_t(i)];
            ASSERT_EQ(p.vertexCount, f.vertices.size()) << "polygon " << i;
            // Same corners (to the file's precision) in the same drawing order: the writer undid the reader's
            // reversal and frame change.
            for (uint32_t k = 0; k < p.vertexCount; ++k)
                ASSERT_LT((toVec(p.vertices[k]) - f.vertices[k]).length(), 0.02) << "polygon " << i;
            ASSERT_NE(p.material, nullptr);
            EXPECT_EQ(p.material->texture, textureIndex(f.texture)) << "polygon " << i << " " << f.texture;
            // Texture coordinates as the generator mapped them.
            const TextureMapping& m = f.mapping;
            for (uint32_t k = 0; k < p.vertexCount; ++k) {
                Vec3 v = f.vertices[k];
                double s = (dot(v - m.origin, m.u) + m.panU) / 256, t = (dot(v - m.origin, m.v) + m.panV) / 256;
                ASSERT_NEAR(p.textureS(p.vertices[k]), s, 2e-3) << "polygon " << i;
                ASSERT_NEAR(p.textureT(p.vertices[k]), t, 2e-3) << "polygon " << i;
            }
        }
    }
}

TEST(SceneContent, EveryPolygonIsConvexPlanarAndFacesItsFrontSide)
{
    for (const SceneCase& c : SCENES) {
        SCOPED_TRACE(c.file);
        ReadScene scene;
        scene.load(contentfixture::content().bin + "/" + c.file, c.offset);
        SceneModel model = c.build();
        std::vector<const Face*> kept = model.keptFaces();
        ASSERT_EQ(size_t(scene.polygons.count), kept.size());
        for (int i = 0; i < scene.polygons.count; ++i) {
            const ScenePolygon& p = *scene.polygons[i];
            ASSERT_GE(p.vertexCount, 3u);
            Vec3 n = toVec(p.plane.normal);
            ASSERT_NEAR(n.length(), 1.0, 1e-3) << "polygon " << i << " has no plane";
            // The plane the program computes faces where the generator meant the front.
            EXPECT_GT(dot(n, kept[size_t(i)]->normal()), 0.999) << "polygon " << i;
            for (uint32_t k = 0; k < p.vertexCount; ++k) {
                Vec3 a = toVec(p.vertices[k]), b = toVec(p.vertices[(k + 1) % p.vertexCount]),
                     d = toVec(p.vertices[(k + 2) % p.vertexCount]);
                ASSERT_LT(std::fabs(dot(a, n) + p.plane.d), 0.1) << "polygon " << i << " is not planar";
                // Clockwise front faces: every corner turns the same way around the normal.
                ASSERT_GT(dot(cross(b - a, d - b), n), 0) << "polygon " << i << " is not convex";
            }
        }
    }
}

TEST(SceneContent, TheCameraOnlyEverSeesFrontFaces)
{
    // Every view ray of the flight must meet a front face: a missing face shows the last
    // frame's pixels (the program does not clear the colour buffer), a back face means the
    // camera looks out of a solid.
    ReadScene level, sky;
    level.load(contentfixture::content().bin + "/ZivoVeve.t3d", LEVEL_OFFSET);
    sky.load(contentfixture::content().bin + "/Sky.t3d", SKY_OFFSET);
    SceneModel levelModel = level.asModel(), skyModel = sky.asModel();
    PreviewScenes scenes(levelModel, skyModel);
    std::vector<FlightNode> nodes = buildCameraPath();
    for (double t = 0; t < timeline::CREDITS; t += 0.5) {
        ViewHoles holes = countViewHoles(scenes, nodes, t, 48, 36);
        EXPECT_EQ(holes.missed, 0) << "at " << t << " s";
        EXPECT_EQ(holes.backFaces, 0) << "at " << t << " s, near (" << holes.firstBackPoint.x << ", "
                                      << holes.firstBackPoint.y << ", " << holes.firstBackPoint.z << ")";
    }
}

TEST(SceneContent, TheLevelStaysUnderItsLightingCeilingAndTheSkyOffTheWater)
{
    ReadScene level, sky;
    level.load(contentfixture::content().bin + "/ZivoVeve.t3d", LEVEL_OFFSET);
    sky.load(contentfixture::content().bin + "/Sky.t3d", SKY_OFFSET);
    // Above y 3100 the colour rule dims the light to grey until 3200: only the light
    // shaft's chimney rises past it, with every corner in the white above.
    for (int i = 0; i < level.polygons.count; ++i) {
        const ScenePolygon& p = *level.polygons[i];
        for (uint32_t k = 0; k < p.vertexCount; ++k) {
            const Vec3 v = toVec(p.vertices[k]);
            if (v.y < layout::LEVEL_TOP_Y)
                continue;
            ASSERT_GE(v.y, layout::WHITE_TOP_Y) << "level polygon " << i;
            ASSERT_TRUE(v.x >= layout::CHIMNEY_MIN.x && v.x <= layout::CHIMNEY_MAX.x && v.z >= layout::CHIMNEY_MIN.z &&
                        v.z <= layout::CHIMNEY_MAX.z)
                << "level polygon " << i << " rises out of the light shaft";
        }
    }
    // The waves are drawn at 3800 … 3801 over their rectangle: no sky polygon may reach into
    // that slab or the space just above it.
    for (int i = 0; i < sky.polygons.count; ++i) {
        const ScenePolygon& p = *sky.polygons[i];
        Vec3 lo(1e30, 1e30, 1e30), hi(-1e30, -1e30, -1e30);
        for (uint32_t k = 0; k < p.vertexCount; ++k) {
            Vec3 v = toVec(p.vertices[k]);
            lo = Vec3(std::min(lo.x, v.x), std::min(lo.y, v.y), std::min(lo.z, v.z));
            hi = Vec3(std::max(hi.x, v.x), std::max(hi.y, v.y), std::max(hi.z, v.z));
        }
        bool overlaps = lo.x < layout::WATER_MAX_X && hi.x > layout::WATER_MIN_X && lo.z < layout::WATER_MAX_Z &&
                        hi.z > layout::WATER_MIN_Z && lo.y < layout::WATER_Y + 100 && hi.y > layout::WATER_Y - 5;
        EXPECT_FALSE(overlaps) << "sky polygon " << i << " reaches into the water";
    }
}

TEST(SceneContent, EveryFireBurnsJustAboveItsHearthWithRoomOverIt)
{
    ReadScene level, sky;
    level.load(contentfixture::content().bin + "/ZivoVeve.t3d", LEVEL_OFFSET);
    sky.load(contentfixture::content().bin + "/Sky.t3d", SKY_OFFSET);
    SceneModel levelModel = level.asModel(), skyModel = sky.asModel();
    std::vector<const Face*> levelFaces = levelModel.keptFaces(), skyFaces = skyModel.keptFaces();
    RayCaster levelCaster(levelFaces), skyCaster(skyFaces);
    struct Fire {
        Vec3 at;
        bool sky;
        double maxGap;  // how far below the emitter its hearth may lie
    };
    const Fire fires[] = {
        {layout::FIRE_PIT, false, 100},   {layout::BRAZIER_1, false, 40}, {layout::BRAZIER_2, false, 40},
        {layout::BRAZIER_3, false, 40},   {layout::VENT, false, 100},     {layout::TORCH_SOUTH, false, 40},
        {layout::TORCH_NORTH, false, 40}, {layout::PLUME, true, 40},
    };
    for (const Fire& f : fires) {
        SCOPED_TRACE(::testing::Message() << "emitter at (" << f.at.x << ", " << f.at.y << ", " << f.at.z << ")");
        const RayCaster& caster = f.sky ? skyCaster : levelCaster;
        RayHit down, up;
        ASSERT_TRUE(caster.cast(f.at, Vec3(0, -1, 0), f.maxGap, down)) << "nothing under the fire";
        EXPECT_TRUE(down.front);
        EXPECT_FALSE(caster.cast(f.at, Vec3(0, 1, 0), 350, up)) << "the flames hit something " << up.t << " above";
    }
}

TEST(SceneContent, TheLightShaftFallsThroughAnOpenCeiling)
{
    CastLevel level;
    // Over the whole cross-section of the white column, from its foot upwards, the first
    // surface is the cap of the shaft, above the top of the column: the whole column shows.
    for (double x = layout::SHAFT_MIN.x + 20; x < layout::SHAFT_MAX.x; x += 90) {
        for (double z = layout::SHAFT_MIN.z + 20; z < layout::SHAFT_MAX.z; z += 90) {
            RayHit hit;
            ASSERT_TRUE(level.caster->cast(Vec3(x, layout::SHAFT_MIN.y, z), Vec3(0, 1, 0), 5000, hit));
            EXPECT_TRUE(hit.front);
            EXPECT_GT(layout::SHAFT_MIN.y + hit.t, layout::SHAFT_MAX.y) << "at x " << x << " z " << z;
        }
    }
}

TEST(SceneContent, TheCameraSeesTheLightColumnAgainstDarkRock)
{
    // Under white light a light surface behind the column outshines it; seen against the
    // dark veined rock it reads as light. The view rays that cross the column while the
    // camera passes it end on that rock (a stone pillar may show at the edge of the view).
    CastLevel level;
    const int lavaDirt = textureIndex(TEX_LAVA_DIRT);
    std::vector<FlightNode> nodes = buildCameraPath();
    int crossing = 0, onDarkRock = 0;
    for (double t = timeline::HALL; t <= 76; t += 0.5) {
        FlightNode n = evaluatePath(nodes, t / PATH_NODE_SECONDS);
        Vec3 right, up, forward;
        cameraBasis(n, right, up, forward);
        const Vec3 o = n.positionVec();
        for (int j = 0; j < 12; ++j)
            for (int i = 0; i < 16; ++i) {
                const Vec3 d =
                    (right * (2 * (i + 0.5) / 16 - 1) + up * ((1 - 2 * (j + 0.5) / 12) * 0.75) + forward).normalized();
                RayHit hit;
                if (!level.caster->cast(o, d, 14000, hit))
                    continue;
                // Half way to the surface, or further, inside the column: the ray crosses it.
                bool inColumn = false;
                for (double f = 0.5; f < 1 && !inColumn; f += 0.05) {
                    const Vec3 p = o + d * (hit.t * f);
                    inColumn = p.x > layout::SHAFT_MIN.x && p.x < layout::SHAFT_MAX.x && p.y > layout::SHAFT_MIN.y &&
                               p.y < layout::SHAFT_MAX.y && p.z > layout::SHAFT_MIN.z && p.z < layout::SHAFT_MAX.z;
                }
                if (!inColumn)
                    continue;
                ++crossing;
                const ScenePolygon* polygon = level.scene.polygons[int(hit.face - &level.model.brushes[0].faces[0])];
                onDarkRock += polygon->material->texture == lavaDirt;
            }
    }
    EXPECT_GT(crossing, 100);
    EXPECT_GE(onDarkRock, 0.97 * crossing) << onDarkRock << " of " << crossing;
}

TEST(SceneContent, GenerationIsDeterministic)
{
    EXPECT_EQ(writeT3D(buildLevel(), "ZivoVeve"), writeT3D(buildLevel(), "ZivoVeve"));
    EXPECT_EQ(writeT3D(buildSky(), "Sky"), writeT3D(buildSky(), "Sky"));
    EXPECT_EQ(testsupport::readText(contentfixture::content().bin + "/Sky.t3d"), writeT3D(buildSky(), "Sky"));
}
