// Sphere tessellation and drawing.
#include "demo/fog_sphere.h"

#include <GL/gl.h>
#include <cmath>

namespace {
const float PI = 3.14159265f;
}

// Builds every strip up front, so drawing only replays stored points. Strip i - 1 joins ring i to
// the ring above it, lower point first, and the last ring is the bottom pole.
FogSphere::FogSphere(const Vector4& color_, float distanceScale_, const Vector3& centre_, float radius_)
    : FogVolume(color_, distanceScale_), centre(centre_), radius(radius_)
{
    // Ring i has height h_i and radius r_i; ring 0 is the top pole.
    float previousHeight = radius, previousRing = 0;
    for (int i = 1; i <= STACKS; ++i) {
        const float height = std::cos(i * PI / STACKS) * radius;
        // Near a pole rounding may push this just below zero, and the clamp keeps the square root
        // from giving NaN.
        const float under = radius * radius - height * height;
        const float ring = under < 0 ? 0.0f : std::sqrt(under);
        Vector3* out = strips_[i - 1];
        for (int j = 0; j <= 34; j += 2) {
            // j runs 0, 2 … 34, which gives 18 angles; the last is a full turn and closes the
            // strip.
            const float theta = j * (2.0f * PI / 34.0f);
            const float c = std::cos(theta), s = std::sin(theta);
            *out++ = centre + Vector3(c * ring, height, s * ring);
            *out++ = centre + Vector3(c * previousRing, previousHeight, s * previousRing);
        }
        previousHeight = height;
        previousRing = ring;
    }
}

void FogSphere::draw(const Vector3& cameraPosition) const
{
    for (int i = 0; i < STACKS; ++i) {
        glBegin(GL_TRIANGLE_STRIP);
        for (const Vector3& v : strips_[i]) {
            // The coordinate depends on the camera, so it is worked out anew on each draw.
            const Vector3 t = distanceCoordinate(cameraPosition, v);
            glTexCoord3f(t.x, t.y, t.z);
            glVertex3f(v.x, v.y, v.z);
        }
        glEnd();
    }
}

bool FogSphere::contains(const Vector3& point) const { return (point - centre).squaredLength() < radius * radius; }
