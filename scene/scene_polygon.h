// ScenePolygon: one convex textured polygon of the level or the sky as the level reader makes it —
// corners in the y-up world frame and fan order, plane, texture mapping stored as unit axes with
// their lengths, flag bits and a material.
#pragma once

#include <cstdint>
#include <new>

#include "framework/vector_math.h"

struct Material;

class ScenePolygon {
public:
    Vector3* vertices;  // owned, vertexCount entries
    uint32_t vertexCount;
    Plane plane;
    Vector3 textureOrigin;  // where s = t = 0
    Vector3 uDirection;     // unit texture s axis
    Vector3 vDirection;     // unit texture t axis
    float uScale = 0;       // length of the s axis vector
    float vScale = 0;       // length of the t axis vector
    uint32_t flags;
    Material* material = nullptr;  // not owned

    // Room for vertexCount corners; when memory runs out there is none (vertices null,
    // vertexCount 0): makePolygon then gives no polygon.
    explicit ScenePolygon(uint32_t vertexCount);
    ScenePolygon(const ScenePolygon&) = delete;
    ScenePolygon& operator=(const ScenePolygon&) = delete;
    virtual ~ScenePolygon();

    // A new, empty polygon of the same class with room for vertexCount corners.
    virtual ScenePolygon* create(uint32_t vertexCount) const;
    // Material, texture axes, scales, origin and flags — not vertices, count or plane.
    virtual void copyAttributes(ScenePolygon* target) const;
    // A hook for derived classes, called by nobody in the demo; the base does nothing.
    virtual void notify(int event);

    // Axis vectors are given in texture units per world unit; each is stored as its exact
    // unit direction and its length.
    void setTextureMapping(const Vector3& origin, const Vector3& sAxis, const Vector3& tAxis);
    void computePlane();
    void setFlag(uint32_t bit, bool on);

    float textureS(const Vector3& p) const { return dot(p - textureOrigin, uDirection) * uScale; }
    float textureT(const Vector3& p) const { return dot(p - textureOrigin, vDirection) * vScale; }
};

// Makes a polygon with room for that many corners (the level reader's factory); null when
// memory runs out.
typedef ScenePolygon* (*PolygonFactory)(uint32_t vertexCount);

// A new polygon of class P with room for vertexCount corners, or null when there is no
// memory for it or its corners.
template <class P>
ScenePolygon* makePolygon(uint32_t vertexCount)
{
    P* polygon = new (std::nothrow) P(vertexCount);
    if (polygon && !polygon->vertices) {
        delete polygon;
        return nullptr;
    }
    return polygon;
}
