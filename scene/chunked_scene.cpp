// Chunked scenes: upload, the frame's visible chunks, and the two passes. The base pass states
// per group what DemoPolygon's base pass states per polygon; the distance pass draws every
// group's ranges in one call, since it needs no texture of theirs.
#include "scene/chunked_scene.h"

#include <algorithm>
#include <cstddef>

#include "opengl/opengl_render_device.h"
#include "scene/demo_polygon.h"

namespace {

// Draws a chunk layout from vertex and index arrays, held in buffers or in client memory. The
// constructor builds the layout and uploads it, setView() lists the visible chunks for a camera,
// and each pass has collectRanges() turn that list into counts and offsets for drawRanges(). Both
// passes share one pair of draw lists, so collected ranges must be drawn before the next are
// collected. The passes take the camera position from the last setView(), which must therefore run
// again when the camera moves.
const GLsizei STRIDE = sizeof(ChunkVertex);

// Squared distance from p to the box: 0 inside.
float squaredDistanceToBox(const Vector3& p, const Vector3& low, const Vector3& high)
{
    // At most one of the two differences is positive. For a box from 2 to 5, p.x = 9 gives 4, p.x
    // = 0 gives 2 and p.x = 3 gives 0.
    const float dx = std::max(std::max(low.x - p.x, 0.0f), p.x - high.x);
    const float dy = std::max(std::max(low.y - p.y, 0.0f), p.y - high.y);
    const float dz = std::max(std::max(low.z - p.z, 0.0f), p.z - high.z);
    return dx * dx + dy * dy + dz * dz;
}

// Boxes that only touch count as meeting, so a chunk ending exactly at the edge of the given box
// is still drawn.
bool boxesMeet(const SceneChunk& chunk, const Vector3& low, const Vector3& high)
{
    return chunk.min.x <= high.x && low.x <= chunk.max.x && chunk.min.y <= high.y && low.y <= chunk.max.y &&
           chunk.min.z <= high.z && low.z <= chunk.max.z;
}

}  // namespace

ChunkedScene::ChunkedScene(OpenGLRenderDevice& device, const GrowArray<ScenePolygon*>& polygons, int first, int end)
    : device_(device)
{
    layout_.build(polygons, first, end);
    // The distance pass may collect the ranges of all groups and chunks at once, and
    // collectRanges() writes without checking the size, so the draw lists get room for the full
    // product.
    const int ranges = layout_.groupCount() * layout_.chunkCount();
    visible_.resize(static_cast<uint32_t>(layout_.chunkCount()));
    chunkDistance_.resize(static_cast<uint32_t>(layout_.chunkCount()));
    drawCounts_.resize(static_cast<uint32_t>(ranges));
    drawOffsets_.resize(static_cast<uint32_t>(ranges));

    buffers_.reset(new VertexBuffers(device_, layout_.vertices.data, layout_.vertices.count * sizeof(ChunkVertex),
                                     GL_STATIC_DRAW_ARB, layout_.indices.data,
                                     layout_.indices.count * sizeof(uint32_t)));
    // Without buffers the arrays must stay, since bindArrays() and collectRanges() then point into
    // them.
    if (buffers_->made()) {
        // The buffers hold them now; the chunks and ranges are what the frames need.
        layout_.vertices.resize(0);
        layout_.indices.resize(0);
    }
    // Lists every chunk as seen from the origin, so the visible list is filled before the first
    // frame's own call.
    setView(Vector3(), nullptr);
}

ChunkedScene::~ChunkedScene() = default;

void ChunkedScene::setView(const Vector3& cameraPosition, const ViewFrustum* frustum)
{
    camera_ = cameraPosition;
    visibleCount_ = 0;
    for (int c = 0; c < layout_.chunkCount(); ++c) {
        const SceneChunk& chunk = layout_.chunks[c];
        if (frustum && !frustum->mayShowBox(chunk.min, chunk.max))
            continue;
        // Stored by chunk number, not by place in the visible list, because the sort below looks
        // distances up by chunk. Values of chunks left out are stale, but nothing reads them.
        chunkDistance_[c] = squaredDistanceToBox(cameraPosition, chunk.min, chunk.max);
        visible_[visibleCount_++] = c;
    }
    // Nearest first: the depth test then turns away more of what lies behind.
    std::sort(visible_.data, visible_.data + visibleCount_, [this](int a, int b) {
        // A camera inside several boxes is at distance 0 from each; the chunk number then decides,
        // which keeps the order the same from call to call.
        return chunkDistance_[a] < chunkDistance_[b] || (chunkDistance_[a] == chunkDistance_[b] && a < b);
    });
}

void ChunkedScene::bindArrays(bool withSurface)
{
    const GLEntryPoints& gl = device_.entryPoints();
    // Must come before the pointer calls, because OpenGL ties each array pointer to the buffer
    // bound when it is set.
    buffers_->bind();
    // With a buffer bound, OpenGL reads a pointer as a byte offset, so the base is null and only
    // the field's offset remains.
    const char* base = buffers_->made() ? nullptr : reinterpret_cast<const char*>(layout_.vertices.data);
    device_.setClientArrays(withSurface ? CLIENT_ARRAY_VERTEX | CLIENT_ARRAY_COLOR | CLIENT_ARRAY_TEXCOORD0
                                        : CLIENT_ARRAY_VERTEX);
    gl.glVertexPointer(3, GL_FLOAT, STRIDE, base + offsetof(ChunkVertex, position));
    if (withSurface) {
        gl.glColorPointer(3, GL_FLOAT, STRIDE, base + offsetof(ChunkVertex, color));
        // glTexCoordPointer sets the array of the active client unit, so unit 0 is selected first.
        device_.setClientActiveUnit(0);
        gl.glTexCoordPointer(2, GL_FLOAT, STRIDE, base + offsetof(ChunkVertex, texture));
    }
}

int ChunkedScene::collectRanges(int group, const Vector3* low, const Vector3* high)
{
    const char* base = buffers_->made() ? nullptr : reinterpret_cast<const char*>(layout_.indices.data);
    int n = 0;
    const int firstGroup = group < 0 ? 0 : group, endGroup = group < 0 ? layout_.groupCount() : group + 1;
    for (int g = firstGroup; g < endGroup; ++g) {
        for (int v = 0; v < visibleCount_; ++v) {
            // Only low is tested for null, so a caller must pass both corners or neither.
            if (low && !boxesMeet(layout_.chunks[visible_[v]], *low, *high))
                continue;
            const IndexRange& range = layout_.range(g, visible_[v]);
            if (range.count == 0)
                continue;
            drawCounts_[n] = static_cast<int>(range.count);
            // first counts indices and the draw call wants bytes: a range starting at index 30
            // begins 120 bytes in.
            drawOffsets_[n] = base + range.first * sizeof(uint32_t);
            ++n;
        }
    }
    return n;
}

void ChunkedScene::drawRanges(int count)
{
    drawIndexRanges(device_.entryPoints(), GL_TRIANGLES, drawCounts_.data, drawOffsets_.data, count);
}

void ChunkedScene::drawBasePass(float distanceScale, const FogDistancePrograms& programs)
{
    bool arraysBound = false;
    for (int g = 0; g < layout_.groupCount(); ++g) {
        const int ranges = collectRanges(g);
        // Groups without a visible range cost no state change.
        if (ranges == 0)
            continue;
        applyBasePassState(device_, layout_.groupTextures[g], true, programs);
        // Planes and arrays are the same for all groups, so they are set once, at the first group
        // that draws anything.
        if (!arraysBound) {
            // Without a second unit the surface is still drawn; only the alpha is missing.
            if (device_.textureUnits > 1) {
                float planes[4][4];
                distanceCoordinatePlanes(camera_, 1.0f / distanceScale, planes);
                device_.setActiveUnit(1);
                device_.setTexGenPlanes(planes);
            }
            bindArrays(true);
            arraysBound = true;
        }
        drawRanges(ranges);
    }
}

void ChunkedScene::drawDistancePass(float distanceScale, const FogDistancePrograms& programs, const Vector3& low,
                                    const Vector3& high)
{
    // Chunks run nearest first within each group, but the groups follow one another, so the whole
    // list is not sorted by distance.
    const int ranges = collectRanges(-1, &low, &high);
    if (ranges == 0)
        return;
    requestDistanceState(device_, true, programs);
    device_.applyState();
    float planes[4][4];
    distanceCoordinatePlanes(camera_, 1.0f / distanceScale, planes);
    // The distance coordinate belongs to unit 0 in this pass, not to unit 1 as in the base pass.
    device_.setActiveUnit(0);
    device_.setTexGenPlanes(planes);
    bindArrays(false);
    drawRanges(ranges);
}
