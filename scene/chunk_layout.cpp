// Building the chunk layout: the polygons are split in halves along the longest axis of
// their centres until a part holds few enough triangles (a chunk); then vertices go chunk by
// chunk and fan indices group by group.
#include "scene/chunk_layout.h"

#include <algorithm>
#include <vector>

#include "scene/demo_polygon.h"
#include "scene/material_table.h"

namespace {

// Turns a run of scene polygons into vertex, index, chunk and range arrays for drawing. build()
// makes one Entry per polygon it keeps, split() reorders the entries and records each chunk as a
// half-open span of them, and two later loops walk those spans to fill the arrays. The index loop
// uses vertex starts stored by entry position, so the entries must keep their order once split()
// has returned. A polygon goes whole into one chunk, which keeps its corners consecutive in the
// vertex array.
struct Entry {
    int polygon;  // index in the polygon list
    Vector3 centre;
    uint32_t triangles;
};

float axisOf(const Vector3& v, int axis) { return axis == 0 ? v.x : axis == 1 ? v.y : v.z; }

// Splits entries [lo, hi) into chunks; each chunk's entries end up in list order.
void split(std::vector<Entry>& entries, size_t lo, size_t hi, uint32_t chunkTriangles,
           std::vector<std::pair<size_t, size_t>>& parts)
{
    // Needs at least one entry, since the bounds start from entries[lo]. build() returns before
    // calling this with none, and a span of two or more divides into two non-empty halves.
    uint32_t triangles = 0;
    Vector3 low = entries[lo].centre, high = low;
    for (size_t i = lo; i < hi; ++i) {
        triangles += entries[i].triangles;
        const Vector3& c = entries[i].centre;
        low = Vector3(std::min(low.x, c.x), std::min(low.y, c.y), std::min(low.z, c.z));
        high = Vector3(std::max(high.x, c.x), std::max(high.y, c.y), std::max(high.z, c.z));
    }
    const Vector3 size = high - low;
    // A single polygon becomes a chunk however many triangles it has, and so do polygons whose
    // centres all coincide, since no axis separates them. A chunk can therefore exceed
    // chunkTriangles.
    if (triangles <= chunkTriangles || hi - lo < 2 || (size.x <= 0 && size.y <= 0 && size.z <= 0)) {
        // The partitioning below leaves the order inside each half unspecified, so list order is
        // restored once a part is final.
        std::sort(entries.begin() + static_cast<long>(lo), entries.begin() + static_cast<long>(hi),
                  [](const Entry& a, const Entry& b) { return a.polygon < b.polygon; });
        parts.emplace_back(lo, hi);
        return;
    }
    const int axis = size.x >= size.y && size.x >= size.z ? 0 : size.y >= size.z ? 1 : 2;
    // Halves the number of polygons, not of triangles: lo = 0 and hi = 5 give middle = 2, so parts
    // of 2 and 3.
    const size_t middle = lo + (hi - lo) / 2;
    std::nth_element(entries.begin() + static_cast<long>(lo), entries.begin() + static_cast<long>(middle),
                     entries.begin() + static_cast<long>(hi), [axis](const Entry& a, const Entry& b) {
                         const float pa = axisOf(a.centre, axis), pb = axisOf(b.centre, axis);
                         // Equal centres are ordered by polygon number, so no two entries tie and
                         // the same input gives the same halves.
                         return pa < pb || (pa == pb && a.polygon < b.polygon);
                     });
    split(entries, lo, middle, chunkTriangles, parts);
    split(entries, middle, hi, chunkTriangles, parts);
}

int textureOf(const ScenePolygon& p) { return p.material ? p.material->texture : -1; }

}  // namespace

void ChunkLayout::build(const GrowArray<ScenePolygon*>& polygons, int first, int end, int chunkTriangles)
{
    // Cleared before the early return below, so a build without drawable polygons leaves an empty
    // layout and not the previous one.
    vertices.resize(0);
    indices.resize(0);
    chunks.resize(0);
    groupTextures.clear();
    ranges.resize(0);
    if (first < 0)
        first = 0;
    if (end > polygons.count)
        end = polygons.count;

    std::vector<Entry> entries;
    for (int i = first; i < end; ++i) {
        const ScenePolygon& p = *polygons[i];
        if (p.vertexCount < 3)
            continue;
        Vector3 centre;
        for (uint32_t k = 0; k < p.vertexCount; ++k)
            centre += p.vertices[k];
        // A fan of n corners has n − 2 triangles, so a pentagon counts 3. The count is unsigned
        // and would wrap around for fewer than two corners, which the test above keeps out.
        entries.push_back({i, centre / static_cast<float>(p.vertexCount), p.vertexCount - 2});
        const int texture = textureOf(p);
        // Groups are numbered in the order their textures first appear in the list; untextured
        // polygons form a group of their own under −1.
        if (std::find(groupTextures.begin(), groupTextures.end(), texture) == groupTextures.end())
            groupTextures.add(texture);
    }
    if (entries.empty())
        return;
    std::vector<std::pair<size_t, size_t>> parts;
    // A limit below 1 is raised to 1, because a negative one would turn into a huge unsigned
    // number and put everything into one chunk.
    split(entries, 0, entries.size(), static_cast<uint32_t>(chunkTriangles > 0 ? chunkTriangles : 1), parts);

    // Each array is made at its size at once: a level's arrays are large, and growing them
    // by doubling would leave the heap in pieces every time a window loads them again.
    uint32_t vertexTotal = 0, triangleTotal = 0;
    for (const Entry& e : entries) {
        // Adding 2 gives back the corner count: a quad has 2 triangles, so it takes 4 vertices
        // and, below, 6 indices.
        vertexTotal += e.triangles + 2;
        triangleTotal += e.triangles;
    }
    vertices.resize(vertexTotal);
    indices.resize(3 * triangleTotal);
    chunks.resize(static_cast<uint32_t>(parts.size()));
    ranges.resize(static_cast<uint32_t>(groupTextures.count * chunks.count));

    // Vertices chunk by chunk, remembering where each entry's corners start.
    std::vector<uint32_t> firstVertex(entries.size());
    uint32_t nextVertex = 0;
    for (size_t c = 0; c < parts.size(); ++c) {
        SceneChunk& chunk = chunks[static_cast<int>(c)];
        // The box starts at the first polygon's centre, the mean of its corners, so the starting
        // point lies among the corners that then widen it.
        chunk = {entries[parts[c].first].centre, entries[parts[c].first].centre, 0};
        for (size_t e = parts[c].first; e < parts[c].second; ++e) {
            const ScenePolygon& p = *polygons[entries[e].polygon];
            const VertexLighting lighting = lightingOf(p.material);
            firstVertex[e] = nextVertex;
            chunk.triangles += entries[e].triangles;
            for (uint32_t k = 0; k < p.vertexCount; ++k) {
                const Vector3& v = p.vertices[k];
                const Vector3 colour = lighting(v);
                vertices[static_cast<int>(nextVertex++)] = {
                    {v.x, v.y, v.z}, {colour.x, colour.y, colour.z}, {p.textureS(v), p.textureT(v)}};
                chunk.min = Vector3(std::min(chunk.min.x, v.x), std::min(chunk.min.y, v.y), std::min(chunk.min.z, v.z));
                chunk.max = Vector3(std::max(chunk.max.x, v.x), std::max(chunk.max.y, v.y), std::max(chunk.max.z, v.z));
            }
        }
    }

    // Fan indices group by group, chunk by chunk.
    uint32_t nextIndex = 0;
    for (int g = 0; g < groupTextures.count; ++g) {
        for (int c = 0; c < chunks.count; ++c) {
            // Same group-major position that range() computes: with 3 chunks, group 2 and chunk 1
            // use entry 7.
            IndexRange& range = ranges[g * chunks.count + c];
            range.first = nextIndex;
            for (size_t e = parts[c].first; e < parts[c].second; ++e) {
                const ScenePolygon& p = *polygons[entries[e].polygon];
                if (textureOf(p) != groupTextures[g])
                    continue;
                // A quad starting at vertex 10 gives 10, 11, 12 and then 10, 12, 13.
                for (uint32_t k = 1; k + 1 < p.vertexCount; ++k) {
                    indices[static_cast<int>(nextIndex++)] = firstVertex[e];
                    indices[static_cast<int>(nextIndex++)] = firstVertex[e] + k;
                    indices[static_cast<int>(nextIndex++)] = firstVertex[e] + k + 1;
                }
            }
            // Stays 0 when the chunk has no polygon of this group; collectRanges() skips such
            // ranges.
            range.count = nextIndex - range.first;
        }
    }
}
