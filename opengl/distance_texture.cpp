// The procedural distance volume of the fog passes: each voxel holds its distance from the
// centre, scaled so that half the size maps to 255, computed with the fast length.
#include "opengl/render_device.h"

#include <cstdint>

#include "framework/vector_math.h"
#include "image/volume_image.h"

int RenderDevice::createDistanceTexture(int size, int flags)
{
    // A single voxel has no distance scale (the centre is at 0 and the scale would be 1/0).
    if (size < 2 || size > 1024)
        return -1;
    const float c = (size - 1) * 0.5f;
    const float k = 1.0f / c;
    const size_t n = static_cast<size_t>(size);
    uint8_t* voxels = new uint8_t[n * n * n];
    uint8_t* out = voxels;
    for (int z = 0; z < size; ++z) {
        for (int y = 0; y < size; ++y) {
            for (int x = 0; x < size; ++x) {
                float d = (Vector3(c - x, c - y, c - z) * k).fastLength();
                if (d > 1.0f)
                    d = 1.0f;
                *out++ = static_cast<uint8_t>(d * 255.0f);
            }
        }
    }
    VolumeImage* volume = new VolumeImage;
    volume->setVoxels(voxels, size, size, size, 1, true, false);
    return createTexture3D(volume, flags | TEXTURE_CLAMP_S | TEXTURE_CLAMP_T | TEXTURE_CLAMP_R);
}
