// Vector3, Vector4, Plane and Matrix4: the 32-bit float value types every part that does
// geometry shares. Matrices are column-major (element (r, c) at 4·c + r), as OpenGL takes
// them. World space has y up; eye space looks along +z.
#pragma once

#include <cmath>
#include <cstdint>
#include <cstring>

// Inverse square root from the 0x5F3759DF estimate and one Newton step (about 0.2 %).
// No zero check: zero gives a large finite value, so a zero vector stays zero when scaled.
inline float FastInverseSqrt(float d)
{
    int32_t i;
    std::memcpy(&i, &d, sizeof i);
    i = 0x5F3759DF - (i >> 1);
    float y;
    std::memcpy(&y, &i, sizeof y);
    return y * (1.5f - 0.5f * d * y * y);
}

struct Vector3 {
    float x = 0, y = 0, z = 0;

    Vector3() = default;
    constexpr Vector3(float x_, float y_, float z_) : x(x_), y(y_), z(z_) {}

    Vector3 operator+(const Vector3& b) const { return {x + b.x, y + b.y, z + b.z}; }
    Vector3 operator-(const Vector3& b) const { return {x - b.x, y - b.y, z - b.z}; }
    Vector3 operator-() const { return {-x, -y, -z}; }
    Vector3& operator+=(const Vector3& b)
    {
        x += b.x;
        y += b.y;
        z += b.z;
        return *this;
    }
    Vector3& operator-=(const Vector3& b)
    {
        x -= b.x;
        y -= b.y;
        z -= b.z;
        return *this;
    }
    Vector3& operator*=(float s)
    {
        x *= s;
        y *= s;
        z *= s;
        return *this;
    }
    Vector3 operator*(float s) const { return {x * s, y * s, z * s}; }
    // One division, then three multiplications.
    Vector3 operator/(float s) const
    {
        float k = 1.0f / s;
        return {x * k, y * k, z * k};
    }

    // Exact float comparison: true when any component differs.
    bool operator!=(const Vector3& b) const { return x != b.x || y != b.y || z != b.z; }
    bool operator==(const Vector3& b) const { return !(*this != b); }

    float squaredLength() const { return x * x + y * y + z * z; }
    float length() const { return std::sqrt(squaredLength()); }
    float fastLength() const
    {
        float d = squaredLength();
        return d * FastInverseSqrt(d);
    }
    void fastNormalize() { *this *= FastInverseSqrt(squaredLength()); }
};

inline Vector3 operator*(float s, const Vector3& v) { return v * s; }
inline float dot(const Vector3& a, const Vector3& b) { return a.x * b.x + a.y * b.y + a.z * b.z; }
inline Vector3 cross(const Vector3& a, const Vector3& b)
{
    return {a.y * b.z - a.z * b.y, a.z * b.x - a.x * b.z, a.x * b.y - a.y * b.x};
}

// An RGBA colour (or any four floats), tightly packed for glColor4fv.
struct Vector4 {
    float x = 0, y = 0, z = 0, w = 0;

    Vector4() = default;
    constexpr Vector4(float x_, float y_, float z_) : x(x_), y(y_), z(z_), w(1.0f) {}
    constexpr Vector4(float x_, float y_, float z_, float w_) : x(x_), y(y_), z(z_), w(w_) {}

    Vector4 operator+(const Vector4& b) const { return {x + b.x, y + b.y, z + b.z, w + b.w}; }
    Vector4 operator*(float s) const { return {x * s, y * s, z * s, w * s}; }
    const float* data() const { return &x; }
};

// normal·p + d = 0 on the plane; the normal has unit length.
struct Plane {
    Vector3 normal;
    float d = 0;

    // Normal (p1 − p0) × (p2 − p0), normalised exactly.
    static Plane fromPoints(const Vector3& p0, const Vector3& p1, const Vector3& p2);
    float distance(const Vector3& p) const { return dot(normal, p) + d; }
};

struct Matrix4 {
    float m[16] = {};

    static Matrix4 identity();
    // Rz(c)·Rx(a)·Ry(−b) for column vectors; the demo passes −pitch, −yaw, −roll.
    static Matrix4 rotation(float a, float b, float c);
    // Left-handed projection: fov is the full horizontal angle, aspect is height / width;
    // eye z = near maps to depth −1 and z = far to +1.
    static Matrix4 perspective(float fov, float aspect, float nearZ, float farZ);
    // M ← M·T(v).
    void postTranslate(const Vector3& v);

    float& operator[](int i) { return m[i]; }
    float operator[](int i) const { return m[i]; }
};
