// ViewFrustum: the six planes of the camera's view volume in world space, taken from the
// product of the projection and view matrices, and a conservative test of whether a convex
// polygon can cover any pixel. A polygon is ruled out only when all its corners lie beyond
// one plane, so skipping it changes no pixel.
#pragma once

#include <cstdint>

#include "framework/grow_array.h"
#include "framework/vector_math.h"

class ScenePolygon;

class ViewFrustum {
public:
    // From the projection and the view matrix (column-major, clip = projection · view · p).
    ViewFrustum(const Matrix4& projection, const Matrix4& view);

    // False only when the points certainly lie outside the view volume.
    bool mayShow(const Vector3* points, uint32_t count) const;

    // One flag per polygon of [first, end): 1 where it may show. The first polygon of the
    // range is always marked, so at least one base pass runs every frame.
    void markVisible(const GrowArray<ScenePolygon*>& polygons, int first, int end, GrowArray<uint8_t>& flags) const;

    Plane planes[6];  // normals point into the view volume
};
