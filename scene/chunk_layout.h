// ChunkLayout: the scene polygons of one scene (the level or the sky) laid out for drawing in
// chunks — every polygon fan-triangulated into one vertex array (position, the fixed
// lighting colour, the diffuse texture coordinate) and one index array, cut into spatial
// chunks of a few hundred triangles with their bounding boxes, and within a chunk grouped by
// the render state the polygons need (their texture). Built once per load, no GL.
#pragma once

#include <cstdint>

#include "framework/grow_array.h"
#include "scene/scene_polygon.h"

struct ChunkVertex {
    float position[3];
    float color[3];    // the material's lighting, unclamped as the immediate path sends it
    float texture[2];  // s, t of the polygon's texture mapping
};

// Indices [first, first + count) of the index array.
struct IndexRange {
    uint32_t first;
    uint32_t count;
};

struct SceneChunk {
    Vector3 min;
    Vector3 max;
    uint32_t triangles;
};

class ChunkLayout {
public:
    // About this many triangles make a chunk: enough that a frame draws few ranges, few
    // enough that the frustum leaves out much of what it does not see.
    static const int CHUNK_TRIANGLES = 256;

    // Lays out polygons [first, end) of the list (limited to it); polygons with fewer than
    // three corners draw nothing and are left out. Replaces what the layout held.
    void build(const GrowArray<ScenePolygon*>& polygons, int first, int end, int chunkTriangles = CHUNK_TRIANGLES);

    int groupCount() const { return groupTextures.count; }
    int chunkCount() const { return chunks.count; }
    // The triangles of the chunk's polygons that use the group's texture, in the order of
    // the polygon list; empty when there are none.
    const IndexRange& range(int group, int chunk) const { return ranges[group * chunks.count + chunk]; }

    GrowArray<ChunkVertex> vertices;  // chunk by chunk
    GrowArray<uint32_t> indices;      // group by group, within a group chunk by chunk
    GrowArray<SceneChunk> chunks;
    GrowArray<int> groupTextures;  // the texture handle of each group (−1: untextured)
    GrowArray<IndexRange> ranges;  // groupCount × chunkCount, group-major
};
