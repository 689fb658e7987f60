// Frustum planes from the clip matrix (left, right, bottom, top, near, far are the sums and
// differences of its fourth row with the other three) and the polygon test.
#include "demo/view_frustum.h"

#include <cmath>

#include "demo/scene_polygon.h"

namespace {

// Points within this many world units outside a plane still count as inside: the test
// must never rule out a polygon the rasteriser would draw.
const float MARGIN = 1.0f;

Matrix4 multiply(const Matrix4& a, const Matrix4& b)
{
    Matrix4 r;
    for (int c = 0; c < 4; ++c)
        for (int row = 0; row < 4; ++row) {
            float sum = 0;
            for (int k = 0; k < 4; ++k)
                sum += a[4 * k + row] * b[4 * c + k];
            r[4 * c + row] = sum;
        }
    return r;
}

Plane planeFromRows(const Matrix4& m, int row, float sign)
{
    // Row 3 + sign · row: (a, b, c, d) with a·x + b·y + c·z + d ≥ 0 inside.
    const float a = m[3] + sign * m[row], b = m[7] + sign * m[4 + row], c = m[11] + sign * m[8 + row],
                d = m[15] + sign * m[12 + row];
    const float length = std::sqrt(a * a + b * b + c * c);
    Plane p;
    if (length > 0) {
        p.normal = Vector3(a / length, b / length, c / length);
        p.d = d / length;
    }
    return p;
}

}  // namespace

ViewFrustum::ViewFrustum(const Matrix4& projection, const Matrix4& view)
{
    const Matrix4 clip = multiply(projection, view);
    planes[0] = planeFromRows(clip, 0, 1);   // left
    planes[1] = planeFromRows(clip, 0, -1);  // right
    planes[2] = planeFromRows(clip, 1, 1);   // bottom
    planes[3] = planeFromRows(clip, 1, -1);  // top
    planes[4] = planeFromRows(clip, 2, 1);   // near
    planes[5] = planeFromRows(clip, 2, -1);  // far
}

bool ViewFrustum::mayShow(const Vector3* points, uint32_t count) const
{
    for (const Plane& plane : planes) {
        uint32_t outside = 0;
        while (outside < count && plane.distance(points[outside]) < -MARGIN)
            ++outside;
        if (outside == count)
            return false;
    }
    return true;
}

void ViewFrustum::markVisible(const GrowArray<ScenePolygon*>& polygons, int first, int end,
                              GrowArray<uint8_t>& flags) const
{
    if (flags.count < polygons.count)
        flags.resize(static_cast<uint32_t>(polygons.count));
    for (int i = first; i < end; ++i)
        flags[i] = i == first || mayShow(polygons[i]->vertices, polygons[i]->vertexCount);
}
