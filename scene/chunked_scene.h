// ChunkedScene: one scene's polygons (the level or the sky) drawn in chunks — the chunk layout in a
// vertex and an index buffer (GL_ARB_vertex_buffer_object, or client arrays where it is missing),
// the distance coordinate generated from object planes instead of stored, one state apply and one
// multi-range draw per group and pass over the chunks the frustum keeps, the nearest first.
#pragma once

#include <memory>

#include "opengl/vertex_buffers.h"
#include "scene/chunk_layout.h"
#include "scene/fog_passes.h"

class OpenGLRenderDevice;

class ChunkedScene : public FogScene {
public:
    // Lays out polygons [first, end) and uploads them; needs a current context.
    ChunkedScene(OpenGLRenderDevice& device, const GrowArray<ScenePolygon*>& polygons, int first, int end);
    ~ChunkedScene() override;  // deletes the buffers: needs the context
    ChunkedScene(const ChunkedScene&) = delete;
    ChunkedScene& operator=(const ChunkedScene&) = delete;

    // The frame's camera, and the chunks that may show (all without a frustum).
    void setView(const Vector3& cameraPosition, const ViewFrustum* frustum);

    void drawBasePass(float distanceScale, const FogDistancePrograms& programs) override;
    // The visible chunks whose boxes meet [low, high].
    void drawDistancePass(float distanceScale, const FogDistancePrograms& programs, const Vector3& low,
                          const Vector3& high) override;

    const ChunkLayout& layout() const { return layout_; }
    int visibleChunkCount() const { return visibleCount_; }
    bool usesBuffers() const { return buffers_->made(); }

private:
    // Pointers of the arrays in the buffers or in client memory.
    void bindArrays(bool withSurface);
    // The ranges of one group (or all groups, −1) in the visible chunks, into the draw lists;
    // with a box, only of the chunks that meet it.
    int collectRanges(int group, const Vector3* low = nullptr, const Vector3* high = nullptr);
    void drawRanges(int count);

    OpenGLRenderDevice& device_;
    ChunkLayout layout_;
    std::unique_ptr<VertexBuffers> buffers_;
    Vector3 camera_;
    GrowArray<int> visible_;  // chunk indices, nearest first
    int visibleCount_ = 0;
    GrowArray<float> chunkDistance_;
    // Draw lists of one multi-range draw, room for every range of the layout.
    GrowArray<int> drawCounts_;
    GrowArray<const void*> drawOffsets_;
};
