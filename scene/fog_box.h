// FogBox: an axis-aligned box of fog, drawn as six quads clockwise seen from outside.
#pragma once

#include "scene/fog_volume.h"

class FogBox : public FogVolume {
public:
    // Corner indices of the −x, −z, +x, +z, +y and −y faces, in drawing order.
    static const int FACE_CORNERS[6][4];

    Vector3 minCorner;
    Vector3 maxCorner;
    // Corner k takes x from max when bit 2 of k is set, y when bit 1 is, z when bit 0 is.
    Vector3 corners[8];

    FogBox(const Vector4& color, float distanceScale, const Vector3& minCorner, const Vector3& maxCorner);

    void draw(const GLEntryPoints& gl, const Vector3& cameraPosition) const override;
    void drawArrays(const GLEntryPoints& gl) const override;
    bool contains(const Vector3& point) const override;
    void bounds(Vector3& min, Vector3& max) const override;

private:
    Vector3 faceVertices_[24];  // the corners of FACE_CORNERS in drawing order
};
