// FogVolume: a region of coloured haze blended over the scene by the thickness of fog each
// view ray crosses (the passes are in fog_passes.h). A volume draws its surface with 3D
// distance-texture coordinates on unit 0 — given per vertex in immediate mode, or generated
// from object planes when drawn from arrays — says whether a point lies inside it, and gives
// the box that holds it.
#pragma once

#include "framework/vector_math.h"
#include "scene/view_frustum.h"

struct GLEntryPoints;

class FogVolume {
public:
    Vector4 color;        // red, green and blue are used
    float distanceScale;  // world distance across the whole distance texture

    FogVolume(const Vector4& color, float distanceScale) : color(color), distanceScale(distanceScale) {}
    virtual ~FogVolume() = default;

    // Emits the surface as immediate-mode primitives, each vertex with its distance
    // coordinate on texture unit 0; sets no render state.
    virtual void draw(const GLEntryPoints& gl, const Vector3& cameraPosition) const = 0;
    // Draws the same primitives from an array of positions in client memory: the caller has
    // the vertex array on and no buffer bound, and generates the coordinate (distancePlanes).
    virtual void drawArrays(const GLEntryPoints& gl) const = 0;
    // Strictly inside: points on the surface are outside.
    virtual bool contains(const Vector3& point) const = 0;
    // A box that holds the whole surface.
    virtual void bounds(Vector3& min, Vector3& max) const = 0;
    // The pixels of a width × height viewport the surface can cover (ViewFrustum::screenRect);
    // the box's by default.
    virtual ScreenRect screenRect(const ViewFrustum& frustum, int width, int height) const;

    // The 3D distance-texture coordinate of v: its offset from the camera over the distance
    // scale, centred in the texture. The texture is symmetric about its centre, so the
    // direction of the offset does not matter.
    Vector3 distanceCoordinate(const Vector3& cameraPosition, const Vector3& v) const
    {
        return (cameraPosition - v) / distanceScale + Vector3(0.5f, 0.5f, 0.5f);
    }
    // The object planes (S, T, R, Q) that generate distanceCoordinate(cameraPosition, v) at
    // every v.
    void distancePlanes(const Vector3& cameraPosition, float planes[4][4]) const;
};

// Object planes for the coordinate (v − origin)·k + (0.5, 0.5, 0.5), with q = 1. The fog
// volumes use origin the camera and k = −1 / scale, the scene polygons k = 1 / scale.
void distanceCoordinatePlanes(const Vector3& origin, float k, float planes[4][4]);
