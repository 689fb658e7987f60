// FogSphere: a spherical fog volume, drawn as a latitude–longitude sphere of 16 stacks and 17
// slices (16 triangle strips, clockwise seen from outside).
#pragma once

#include "scene/fog_volume.h"

class FogSphere : public FogVolume {
public:
    static const int STACKS = 16;
    static const int STRIP_VERTICES = 36;  // 18 steps of a current-ring and a previous-ring point

    Vector3 centre;
    float radius;

    FogSphere(const Vector4& color, float distanceScale, const Vector3& centre, float radius);

    void draw(const GLEntryPoints& gl, const Vector3& cameraPosition) const override;
    void drawArrays(const GLEntryPoints& gl) const override;
    bool contains(const Vector3& point) const override;
    void bounds(Vector3& min, Vector3& max) const override;
    // The outline of the true sphere: the tessellated one lies inside it.
    ScreenRect screenRect(const ViewFrustum& frustum, int width, int height) const override;

    // The vertices of strip `stack` (0 … 15) in drawing order; the sphere never moves, so
    // they are built once at construction.
    const Vector3* strip(int stack) const { return strips_[stack]; }

private:
    Vector3 strips_[STACKS][STRIP_VERTICES];
};
