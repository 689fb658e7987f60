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

namespace {

// The clip coordinates of p: x, y, z, w.
struct ClipPoint {
    double c[4];
};

ClipPoint toClip(const Matrix4& clip, const Vector3& p)
{
    ClipPoint q;
    for (int row = 0; row < 4; ++row)
        q.c[row] = clip[row] * p.x + clip[4 + row] * p.y + clip[8 + row] * p.z + clip[12 + row];
    return q;
}

// Distance beyond the near plane in clip space (z + w): 0 on it, positive where GL draws.
double beyondNear(const ClipPoint& q) { return q.c[2] + q.c[3]; }

// Normalised device coordinates gathered into bounds, turned into pixels.
class NdcBounds {
public:
    // False when the point has no image (at or behind the eye): the bounds can be anything.
    bool add(const ClipPoint& q)
    {
        if (!(q.c[3] > 1e-6))
            return false;
        add(q.c[0] / q.c[3], q.c[1] / q.c[3]);
        return true;
    }
    void add(double x, double y)
    {
        left_ = std::fmin(left_, x);
        right_ = std::fmax(right_, x);
        bottom_ = std::fmin(bottom_, y);
        top_ = std::fmax(top_, y);
    }
    bool empty() const { return !(left_ <= right_); }

    // A pixel wider on every side, clamped to the viewport.
    ScreenRect pixels(int width, int height) const
    {
        if (empty())
            return ScreenRect();
        const auto pixel = [](double ndc, int size, double outward) {
            const double p = (ndc + 1.0) * 0.5 * size + outward;
            return p < 0 ? 0 : p > size ? size : static_cast<int>(outward < 0 ? std::floor(p) : std::ceil(p));
        };
        ScreenRect r;
        r.x = pixel(left_, width, -1);
        r.y = pixel(bottom_, height, -1);
        r.width = pixel(right_, width, 1) - r.x;
        r.height = pixel(top_, height, 1) - r.y;
        return r.empty() ? ScreenRect() : r;
    }

private:
    double left_ = HUGE_VAL, right_ = -HUGE_VAL, bottom_ = HUGE_VAL, top_ = -HUGE_VAL;
};

// The two n where the plane (a − n·b)·(p, 1) = 0 touches the sphere: (A − n·B)² = r²·|a − n·b|²,
// with A and B the rows a and b at the centre; a and b are rows of the clip matrix, so n is
// where the sphere's outline lies in normalised device coordinates. False without two.
bool tangentCoordinates(const Matrix4& clip, int row, const Vector3& centre, double radius, double& low, double& high)
{
    const double a[3] = {clip[row], clip[4 + row], clip[8 + row]};
    const double b[3] = {clip[3], clip[7], clip[11]};
    const double A = a[0] * centre.x + a[1] * centre.y + a[2] * centre.z + clip[12 + row];
    const double B = b[0] * centre.x + b[1] * centre.y + b[2] * centre.z + clip[15];
    const double aa = a[0] * a[0] + a[1] * a[1] + a[2] * a[2];
    const double ab = a[0] * b[0] + a[1] * b[1] + a[2] * b[2];
    const double bb = b[0] * b[0] + b[1] * b[1] + b[2] * b[2];
    const double r2 = radius * radius;
    // n²·(B² − r²·bb) − 2n·(A·B − r²·ab) + (A² − r²·aa) = 0
    const double quadratic = B * B - r2 * bb, half = A * B - r2 * ab, constant = A * A - r2 * aa;
    const double discriminant = half * half - quadratic * constant;
    if (!(quadratic > 0) || !(discriminant >= 0))
        return false;
    const double root = std::sqrt(discriminant);
    low = (half - root) / quadratic;
    high = (half + root) / quadratic;
    return true;
}

}  // namespace

ScreenRect ViewFrustum::screenRect(const Vector3& min, const Vector3& max, int width, int height) const
{
    ScreenRect whole;
    whole.width = width;
    whole.height = height;
    ClipPoint corners[8];
    for (int k = 0; k < 8; ++k)
        corners[k] = toClip(clip, Vector3((k & 4) ? max.x : min.x, (k & 2) ? max.y : min.y, (k & 1) ? max.z : min.z));
    // The box cut at the near plane is the corners beyond it and the points where its edges
    // cross it; the image of that convex body is bounded by the images of those points.
    NdcBounds bounds;
    for (int k = 0; k < 8; ++k) {
        const double here = beyondNear(corners[k]);
        if (here >= 0 && !bounds.add(corners[k]))
            return whole;
        for (int bit = 1; bit < 8; bit <<= 1) {
            const int other = k | bit;
            const double there = beyondNear(corners[other]);
            if (other == k || (here >= 0) == (there >= 0))
                continue;
            ClipPoint crossing;
            const double t = here / (here - there);
            for (int c = 0; c < 4; ++c)
                crossing.c[c] = corners[k].c[c] + t * (corners[other].c[c] - corners[k].c[c]);
            if (!bounds.add(crossing))
                return whole;
        }
    }
    return bounds.pixels(width, height);
}

ScreenRect ViewFrustum::sphereScreenRect(const Vector3& centre, float radius, int width, int height) const
{
    const Vector3 r(radius, radius, radius);
    double left = 0, right = 0, bottom = 0, top = 0;
    if (planes[4].distance(centre) <= radius || !tangentCoordinates(clip, 0, centre, radius, left, right) ||
        !tangentCoordinates(clip, 1, centre, radius, bottom, top))
        return screenRect(centre - r, centre + r, width, height);
    NdcBounds bounds;
    bounds.add(left, bottom);
    bounds.add(right, top);
    return bounds.pixels(width, height);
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
