// ViewFrustum: the six planes of the camera's view volume in world space, taken from the
// product of the projection and view matrices; conservative tests of whether a convex
// polygon or a box can cover any pixel (ruled out only when all corners lie beyond one
// plane, so skipping it changes no pixel), and the window rectangle a box can cover.
#pragma once

#include <cstdint>

#include "framework/grow_array.h"
#include "framework/vector_math.h"

class ScenePolygon;

// A rectangle of window pixels, y from the bottom as GL counts it.
struct ScreenRect {
    int x = 0, y = 0, width = 0, height = 0;
    bool empty() const { return width <= 0 || height <= 0; }
};

class ViewFrustum {
public:
    // From the projection and the view matrix (column-major, clip = projection · view · p).
    ViewFrustum(const Matrix4& projection, const Matrix4& view);

    // False only when the points certainly lie outside the view volume.
    bool mayShow(const Vector3* points, uint32_t count) const;
    // The same for the axis-aligned box [min, max].
    bool mayShowBox(const Vector3& min, const Vector3& max) const;
    // The pixels of a width × height viewport that the box [min, max] can cover, a pixel
    // wider on every side: the image of what lies beyond the near plane (the rasteriser
    // clips the rest), an empty rectangle when it projects beside the viewport or lies wholly
    // before the near plane.
    ScreenRect screenRect(const Vector3& min, const Vector3& max, int width, int height) const;
    // The same for a sphere: the bounds of its outline where the sphere lies wholly beyond the
    // near plane (tighter than its box's), else those of its box.
    ScreenRect sphereScreenRect(const Vector3& centre, float radius, int width, int height) const;

    // One flag per polygon of [first, end): 1 where it may show. The first polygon of the
    // range is always marked, so at least one base pass runs every frame.
    void markVisible(const GrowArray<ScenePolygon*>& polygons, int first, int end, GrowArray<uint8_t>& flags) const;

    Plane planes[6];  // normals point into the view volume
    Matrix4 clip;     // projection · view
};

// The show's projection: a quarter turn across, 4 : 3, from 1 to 14000 units away.
Matrix4 showProjection();
