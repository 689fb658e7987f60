// The chunk layout without GL: every triangle of every polygon lands once in the index array,
// wound as its fan, in the range of its chunk and its texture's group, in the order of the
// polygon list; chunks stay small and hold their corners; vertices carry the immediate
// path's colour and texture coordinates.
#include <gtest/gtest.h>

#include <map>
#include <set>
#include <tuple>
#include <vector>

#include "scene/chunk_layout.h"
#include "scene/demo_polygon.h"
#include "scene/material_table.h"
#include "tests/scene/polygon_floor.h"

namespace {

struct Corner {
    float x, y, z;
    bool operator<(const Corner& o) const { return std::tie(x, y, z) < std::tie(o.x, o.y, o.z); }
    bool operator==(const Corner& o) const { return x == o.x && y == o.y && z == o.z; }
};

Corner cornerOf(const ChunkVertex& v) { return {v.position[0], v.position[1], v.position[2]}; }

}  // namespace

TEST(ChunkLayout, EveryFanTriangleOnceInItsGroupWithItsWinding)
{
    PolygonFloor floor(12);
    floor.addDegenerate(2);
    floor.addDegenerate(0);
    ChunkLayout layout;
    layout.build(floor.polygons, 0, floor.polygons.count, 40);

    // The triangles each polygon's fan makes, as corner triples in winding order.
    std::multiset<std::vector<Corner>> expected;
    for (ScenePolygon* p : floor.polygons)
        for (uint32_t k = 1; k + 1 < p->vertexCount; ++k)
            expected.insert({{p->vertices[0].x, p->vertices[0].y, p->vertices[0].z},
                             {p->vertices[k].x, p->vertices[k].y, p->vertices[k].z},
                             {p->vertices[k + 1].x, p->vertices[k + 1].y, p->vertices[k + 1].z}});
    ASSERT_EQ(layout.indices.count, static_cast<int>(3 * expected.size()));

    // Four groups (three textures and none), each range's triangles of its group's texture.
    ASSERT_EQ(layout.groupCount(), 4);
    std::multiset<std::vector<Corner>> found;
    std::set<int> textures;
    for (int g = 0; g < layout.groupCount(); ++g) {
        textures.insert(layout.groupTextures[g]);
        for (int c = 0; c < layout.chunkCount(); ++c) {
            const IndexRange& r = layout.range(g, c);
            ASSERT_EQ(r.count % 3, 0u);
            for (uint32_t i = r.first; i < r.first + r.count; i += 3) {
                std::vector<Corner> t;
                for (int k = 0; k < 3; ++k)
                    t.push_back(cornerOf(layout.vertices[layout.indices[i + k]]));
                found.insert(t);
            }
        }
    }
    EXPECT_EQ(found, expected);
    EXPECT_EQ(textures, (std::set<int>{10, 11, 12, -1}));
}

TEST(ChunkLayout, ChunksAreSmallHoldTheirCornersAndKeepTheListOrder)
{
    PolygonFloor floor(16);  // 256 polygons, 768 triangles
    ChunkLayout layout;
    layout.build(floor.polygons, 0, floor.polygons.count, 60);
    ASSERT_GT(layout.chunkCount(), 768 / 60);
    uint32_t triangles = 0;
    for (int c = 0; c < layout.chunkCount(); ++c) {
        const SceneChunk& chunk = layout.chunks[c];
        EXPECT_LE(chunk.triangles, 60u) << c;
        triangles += chunk.triangles;
        for (int g = 0; g < layout.groupCount(); ++g) {
            const IndexRange& r = layout.range(g, c);
            uint32_t previousFirstVertex = 0;
            for (uint32_t i = r.first; i < r.first + r.count; i += 3) {
                const ChunkVertex& v = layout.vertices[layout.indices[i]];
                EXPECT_GE(v.position[0], chunk.min.x);
                EXPECT_LE(v.position[0], chunk.max.x);
                EXPECT_GE(v.position[2], chunk.min.z);
                EXPECT_LE(v.position[2], chunk.max.z);
                // Polygons of a chunk come in list order, and their corners in that order too.
                EXPECT_GE(layout.indices[i], previousFirstVertex);
                previousFirstVertex = layout.indices[i];
            }
        }
    }
    EXPECT_EQ(triangles, 768u);
}

TEST(ChunkLayout, VerticesCarryTheImmediatePathsColourAndCoordinates)
{
    PolygonFloor floor(2);
    // One corner in the white part of the level and one in the sky's grey.
    floor.polygons[0]->vertices[0] = Vector3(-2750, 0, 0);
    floor.polygons[1]->vertices[0] = Vector3(100, 3150, 0);
    ChunkLayout layout;
    layout.build(floor.polygons, 0, 2);
    std::map<Corner, ChunkVertex> byCorner;
    for (const ChunkVertex& v : layout.vertices)
        byCorner[cornerOf(v)] = v;
    for (int i = 0; i < 2; ++i) {
        const ScenePolygon& p = *floor.polygons[i];
        for (uint32_t k = 0; k < p.vertexCount; ++k) {
            const Vector3& c = p.vertices[k];
            const ChunkVertex& v = byCorner.at({c.x, c.y, c.z});
            const Vector3 colour = demoVertexColor(c);
            EXPECT_EQ(v.color[0], colour.x);
            EXPECT_EQ(v.color[1], colour.y);
            EXPECT_EQ(v.color[2], colour.z);
            EXPECT_EQ(v.texture[0], p.textureS(c));
            EXPECT_EQ(v.texture[1], p.textureT(c));
        }
    }
    EXPECT_EQ(byCorner.at({-2750, 0, 0}).color[1], 1.5f);  // left unclamped, as glColor3f sends it
}

TEST(ChunkLayout, AMaterialWithItsOwnLightingLightsItsCorners)
{
    PolygonFloor floor(1);  // one polygon, of the first material
    floor.materials[0].lighting = [](const Vector3& p) { return Vector3(0.25f, 0.5f, p.x / 1000); };
    ChunkLayout layout;
    layout.build(floor.polygons, 0, 1);
    ASSERT_EQ(layout.vertices.count, 5);
    for (const ChunkVertex& v : layout.vertices) {
        EXPECT_EQ(v.color[0], 0.25f);
        EXPECT_EQ(v.color[1], 0.5f);
        EXPECT_EQ(v.color[2], v.position[0] / 1000);
    }
}

TEST(ChunkLayout, RangesAreLimitedToTheListAndEmptyInputsGiveNothing)
{
    PolygonFloor floor(3);
    ChunkLayout layout;
    layout.build(floor.polygons, 5, 100);
    EXPECT_EQ(layout.indices.count, 4 * 3 * 3);
    layout.build(floor.polygons, -3, 2);
    EXPECT_EQ(layout.indices.count, 2 * 3 * 3);
    layout.build(floor.polygons, 4, 4);
    EXPECT_EQ(layout.chunkCount(), 0);
    EXPECT_EQ(layout.vertices.count, 0);
    EXPECT_EQ(layout.groupCount(), 0);
}
