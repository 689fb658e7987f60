// Box corners and drawing.
#include "scene/fog_box.h"

#include "opengl/gl_entry_points.h"

// Expands two opposite corners into 24 face vertices once, at construction. Both drawing methods
// walk that array, but only immediate mode sends distance coordinates. Bounds and the inside test
// read the corners directly, so a corner moved later leaves the drawn faces behind.
const int FogBox::FACE_CORNERS[6][4] = {{3, 2, 0, 1}, {2, 6, 4, 0}, {6, 7, 5, 4},
                                        {7, 3, 1, 5}, {3, 7, 6, 2}, {0, 4, 5, 1}};

FogBox::FogBox(const Vector4& color_, float distanceScale_, const Vector3& min_, const Vector3& max_)
    : FogVolume(color_, distanceScale_), minCorner(min_), maxCorner(max_)
{
    // For k = 6, binary 110, this takes max x, max y and min z.
    for (int k = 0; k < 8; ++k)
        corners[k] = Vector3((k & 4) ? maxCorner.x : minCorner.x, (k & 2) ? maxCorner.y : minCorner.y,
                             (k & 1) ? maxCorner.z : minCorner.z);
    Vector3* out = faceVertices_;
    for (const auto& face : FACE_CORNERS)
        for (int k : face)
            *out++ = corners[k];
}

void FogBox::draw(const GLEntryPoints& gl, const Vector3& cameraPosition) const
{
    gl.glBegin(GL_QUADS);
    for (const Vector3& v : faceVertices_) {
        const Vector3 t = distanceCoordinate(cameraPosition, v);
        gl.glTexCoord3f(t.x, t.y, t.z);
        gl.glVertex3f(v.x, v.y, v.z);
    }
    gl.glEnd();
}

void FogBox::drawArrays(const GLEntryPoints& gl) const
{
    gl.glVertexPointer(3, GL_FLOAT, sizeof(Vector3), faceVertices_);
    gl.glDrawArrays(GL_QUADS, 0, 24);
}

void FogBox::bounds(Vector3& min, Vector3& max) const
{
    min = minCorner;
    max = maxCorner;
}

bool FogBox::contains(const Vector3& p) const
{
    // Strict on all six sides, so the fog passes treat a camera exactly on a face as outside and
    // keep the depth test on for the colour.
    return minCorner.x < p.x && p.x < maxCorner.x && minCorner.y < p.y && p.y < maxCorner.y && minCorner.z < p.z &&
           p.z < maxCorner.z;
}
