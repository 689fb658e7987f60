// Frustum planes from the clip matrix (left, right, bottom, top, near, far are the sums and
// differences of its fourth row with the other three) and the polygon test.
#include "scene/view_frustum.h"

#include <cmath>

#include "scene/scene_polygon.h"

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

ViewFrustum::ViewFrustum(const Matrix4& projection, const Matrix4& view) : clip(multiply(projection, view))
{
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

bool ViewFrustum::mayShowBox(const Vector3& min, const Vector3& max) const
{
    // Against each plane the corner furthest along its normal decides.
    for (const Plane& plane : planes) {
        const Vector3 farthest(plane.normal.x >= 0 ? max.x : min.x, plane.normal.y >= 0 ? max.y : min.y,
                               plane.normal.z >= 0 ? max.z : min.z);
        if (plane.distance(farthest) < -MARGIN)
            return false;
    }
    return true;
}

ScreenRect ViewFrustum::screenRect(const Vector3& min, const Vector3& max, int width, int height) const
{
    ScreenRect whole;
    whole.width = width;
    whole.height = height;
    float left = HUGE_VALF, right = -HUGE_VALF, bottom = HUGE_VALF, top = -HUGE_VALF;
    for (int k = 0; k < 8; ++k) {
        const float x = (k & 4) ? max.x : min.x, y = (k & 2) ? max.y : min.y, z = (k & 1) ? max.z : min.z;
        const float cx = clip[0] * x + clip[4] * y + clip[8] * z + clip[12];
        const float cy = clip[1] * x + clip[5] * y + clip[9] * z + clip[13];
        const float w = clip[3] * x + clip[7] * y + clip[11] * z + clip[15];
        // A corner at or behind the eye has no image: the box may cover anything.
        if (!(w > 1e-3f))
            return whole;
        const float nx = cx / w, ny = cy / w;
        left = std::fmin(left, nx);
        right = std::fmax(right, nx);
        bottom = std::fmin(bottom, ny);
        top = std::fmax(top, ny);
    }
    const auto pixel = [](float ndc, int size, float outward) {
        const float p = (ndc + 1.0f) * 0.5f * static_cast<float>(size) + outward;
        return p < 0                          ? 0
               : p > static_cast<float>(size) ? size
                                              : static_cast<int>(outward < 0 ? std::floor(p) : std::ceil(p));
    };
    ScreenRect r;
    r.x = pixel(left, width, -1);
    r.y = pixel(bottom, height, -1);
    r.width = pixel(right, width, 1) - r.x;
    r.height = pixel(top, height, 1) - r.y;
    return r.empty() ? ScreenRect() : r;
}

void ViewFrustum::markVisible(const GrowArray<ScenePolygon*>& polygons, int first, int end,
                              GrowArray<uint8_t>& flags) const
{
    if (flags.count < polygons.count)
        flags.resize(static_cast<uint32_t>(polygons.count));
    for (int i = first; i < end; ++i)
        flags[i] = i == first || mayShow(polygons[i]->vertices, polygons[i]->vertexCount);
}

Matrix4 showProjection() { return Matrix4::perspective(3.1415927f / 2, 0.75f, 1, 14000); }
