// The distance coordinate as object planes, for drawing with coordinate generation.
#include "scene/fog_volume.h"

// Turns the per-vertex distance coordinate into four planes, each component being a plane's dot
// product with (x, y, z, 1), and takes a volume's default screen rectangle from its box.
void distanceCoordinatePlanes(const Vector3& origin, float k, float planes[4][4])
{
    const float o[3] = {origin.x, origin.y, origin.z};
    for (int axis = 0; axis < 3; ++axis) {
        for (int c = 0; c < 3; ++c)
            planes[axis][c] = c == axis ? k : 0.0f;
        // Puts the origin at 0.5: with o = 10 and k = −0.01 this is 0.6, and a vertex at 10 gives
        // −0.1 + 0.6.
        planes[axis][3] = 0.5f - o[axis] * k;
    }
    planes[3][0] = planes[3][1] = planes[3][2] = 0.0f;
    planes[3][3] = 1.0f;
}

ScreenRect FogVolume::screenRect(const ViewFrustum& frustum, int width, int height) const
{
    Vector3 low, high;
    bounds(low, high);
    return frustum.screenRect(low, high, width, height);
}

void FogVolume::distancePlanes(const Vector3& cameraPosition, float planes[4][4]) const
{
    distanceCoordinatePlanes(cameraPosition, -1.0f / distanceScale, planes);
}
