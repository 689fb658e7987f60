// Sphere tessellation and drawing.
#include "scene/fog_sphere.h"

#include <cmath>

#include "opengl/gl_entry_points.h"

namespace {
const float PI = 3.14159265f;
}

FogSphere::FogSphere(const Vector4& color_, float distanceScale_, const Vector3& centre_, float radius_)
    : FogVolume(color_, distanceScale_), centre(centre_), radius(radius_)
{
    // Ring i has height h_i and radius r_i; ring 0 is the top pole.
    float previousHeight = radius, previousRing = 0;
    // Strip i − 1 joins ring i to the ring above: i = 8 gives the equator, and i = 16 shrinks to
    // the bottom pole.
    for (int i = 1; i <= STACKS; ++i) {
        const float height = std::cos(i * PI / STACKS) * radius;
        const float under = radius * radius - height * height;
        // Near the bottom pole rounding can push the difference just below zero, and its root
        // would be NaN.
        const float ring = under < 0 ? 0.0f : std::sqrt(under);
        Vector3* out = strips_[i - 1];
        // Eighteen steps of two vertices fill the 36 slots; j = 34 comes back to the angle of j =
        // 0 and closes the strip.
        for (int j = 0; j <= 34; j += 2) {
            const float theta = j * (2.0f * PI / 34.0f);
            const float c = std::cos(theta), s = std::sin(theta);
            *out++ = centre + Vector3(c * ring, height, s * ring);
            *out++ = centre + Vector3(c * previousRing, previousHeight, s * previousRing);
        }
        // Reusing this ring's values gives the next strip the same points along the shared edge,
        // so no cracks open.
        previousHeight = height;
        previousRing = ring;
    }
}

void FogSphere::draw(const GLEntryPoints& gl, const Vector3& cameraPosition) const
{
    for (int i = 0; i < STACKS; ++i) {
        gl.glBegin(GL_TRIANGLE_STRIP);
        for (const Vector3& v : strips_[i]) {
            const Vector3 t = distanceCoordinate(cameraPosition, v);
            gl.glTexCoord3f(t.x, t.y, t.z);
            gl.glVertex3f(v.x, v.y, v.z);
        }
        gl.glEnd();
    }
}

void FogSphere::drawArrays(const GLEntryPoints& gl) const
{
    // The strips lie end to end, so one pointer serves them all: strip 2 starts at vertex 72.
    gl.glVertexPointer(3, GL_FLOAT, sizeof(Vector3), strips_);
    for (int i = 0; i < STACKS; ++i)
        gl.glDrawArrays(GL_TRIANGLE_STRIP, i * STRIP_VERTICES, STRIP_VERTICES);
}

ScreenRect FogSphere::screenRect(const ViewFrustum& frustum, int width, int height) const
{
    return frustum.sphereScreenRect(centre, radius, width, height);
}

bool FogSphere::contains(const Vector3& point) const { return (point - centre).squaredLength() < radius * radius; }

void FogSphere::bounds(Vector3& min, Vector3& max) const
{
    const Vector3 r(radius, radius, radius);
    min = centre - r;
    max = centre + r;
}
