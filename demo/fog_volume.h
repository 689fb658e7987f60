// FogVolume: a region of coloured haze blended over the scene by the thickness of fog each
// view ray crosses (the passes are in fog_passes.h). A volume draws its surface with 3D
// distance-texture coordinates on unit 0 and says whether a point lies inside it.
#pragma once

#include "framework/vector_math.h"

class FogVolume {
public:
    Vector4 color;        // red, green and blue are used
    float distanceScale;  // world distance across the whole distance texture

    FogVolume(const Vector4& color, float distanceScale) : color(color), distanceScale(distanceScale) {}
    virtual ~FogVolume() = default;

    // Emits the surface as immediate-mode primitives, each vertex with its distance
    // coordinate on texture unit 0; sets no render state.
    virtual void draw(const Vector3& cameraPosition) const = 0;
    // Strictly inside: points on the surface are outside.
    virtual bool contains(const Vector3& point) const = 0;

    // The 3D distance-texture coordinate of v: its offset from the camera over the distance
    // scale, centred in the texture. The texture is symmetric about its centre, so the
    // direction of the offset does not matter.
    Vector3 distanceCoordinate(const Vector3& cameraPosition, const Vector3& v) const
    {
        return (cameraPosition - v) / distanceScale + Vector3(0.5f, 0.5f, 0.5f);
    }
};
