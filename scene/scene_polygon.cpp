// ScenePolygon storage, texture mapping and plane.
#include "scene/scene_polygon.h"

#include <cmath>

// A failed allocation leaves a null array and a count of 0, an empty polygon, instead of throwing.
ScenePolygon::ScenePolygon(uint32_t count)
    : vertices(new (std::nothrow) Vector3[count]), vertexCount(vertices ? count : 0), flags(0)
{}

ScenePolygon::~ScenePolygon() { delete[] vertices; }

ScenePolygon* ScenePolygon::create(uint32_t count) const { return makePolygon<ScenePolygon>(count); }

// Vertices and plane are not copied; the target gets those separately.
void ScenePolygon::copyAttributes(ScenePolygon* target) const
{
    target->material = material;
    target->uDirection = uDirection;
    target->vDirection = vDirection;
    target->uScale = uScale;
    target->vScale = vScale;
    target->textureOrigin = textureOrigin;
    target->flags = flags;
}

void ScenePolygon::notify(int) {}

void ScenePolygon::setTextureMapping(const Vector3& origin, const Vector3& sAxis, const Vector3& tAxis)
{
    textureOrigin = origin;
    // Each axis is split into length and unit direction: (0, 0, 4) gives scale 4 and direction (0,
    // 0, 1). Neither axis may have zero length, as it is divided by it.
    uScale = sAxis.length();
    uDirection = sAxis / uScale;
    vScale = tAxis.length();
    vDirection = tAxis / vScale;
}

void ScenePolygon::computePlane()
{
    // Only the first three vertices decide the plane; with fewer, it is left as it was.
    if (vertexCount >= 3)
        plane = Plane::fromPoints(vertices[0], vertices[1], vertices[2]);
}

void ScenePolygon::setFlag(uint32_t bit, bool on)
{
    if (on)
        flags |= bit;
    else
        flags &= ~bit;
}
