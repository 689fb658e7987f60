// Builders of the plane and matrix types (see vector_math.h).
#include "framework/vector_math.h"

Plane Plane::fromPoints(const Vector3& p0, const Vector3& p1, const Vector3& p2)
{
    // The three points must not lie on one line: then n is zero, its inverse length infinite, and
    // normal and d become NaN.
    Plane plane;
    Vector3 n = cross(p1 - p0, p2 - p0);
    plane.normal = n * (1.0f / std::sqrt(n.squaredLength()));
    // Chosen so that p0 itself gives distance 0.
    plane.d = -dot(plane.normal, p0);
    return plane;
}

Matrix4 Matrix4::identity()
{
    Matrix4 r;
    r.m[0] = r.m[5] = r.m[10] = r.m[15] = 1.0f;
    return r;
}

Matrix4 Matrix4::rotation(float a, float b, float c)
{
    const float sa = std::sin(a), ca = std::cos(a);
    const float sb = std::sin(b), cb = std::cos(b);
    const float sc = std::sin(c), cc = std::cos(c);
    Matrix4 r;
    r.m[0] = cb * cc + sa * sb * sc;
    r.m[1] = cb * sc - sa * sb * cc;
    r.m[2] = ca * sb;
    r.m[4] = -ca * sc;
    r.m[5] = ca * cc;
    r.m[6] = sa;
    r.m[8] = sa * cb * sc - sb * cc;
    r.m[9] = -sb * sc - sa * cb * cc;
    r.m[10] = ca * cb;
    r.m[15] = 1.0f;
    return r;
}

Matrix4 Matrix4::perspective(float fov, float aspect, float nearZ, float farZ)
{
    const float t = std::tan(fov * 0.5f);
    Matrix4 r;
    r.m[0] = 1.0f / t;
    r.m[5] = 1.0f / (t * aspect);
    r.m[10] = (nearZ + farZ) / (farZ - nearZ);
    // Copies eye z into w, so the later divide by w scales by depth. With near 1 and far 3, m[10]
    // = 2 and m[14] = -3: z = 1 gives -1/1, z = 3 gives 3/3.
    r.m[11] = 1.0f;
    r.m[14] = -(2.0f * nearZ * farZ) / (farZ - nearZ);
    return r;
}

void Matrix4::postTranslate(const Vector3& v)
{
    // Works in place because it writes only m[12] to m[15] and reads the other three columns.
    for (int i = 0; i < 4; ++i)
        m[12 + i] += m[i] * v.x + m[4 + i] * v.y + m[8 + i] * v.z;
}
