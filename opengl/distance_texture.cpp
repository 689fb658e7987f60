// The procedural distance volume of the fog passes: each voxel holds its distance from the
// centre, scaled so that half the size maps to the largest texel value (255, or 65535 for
// 16-bit texels), computed with the fast length.
#include "opengl/render_device.h"

#include <cstdint>
#include <cstring>

#include "framework/vector_math.h"
#include "image/volume_image.h"

namespace {

// The voxels of a size³ volume, texel type T with its largest value top.
template <typename T>
void fillDistances(T* out, int size, float top)
{
    const float c = (size - 1) * 0.5f;
    const float k = 1.0f / c;
    for (int z = 0; z < size; ++z) {
        for (int y = 0; y < size; ++y) {
            for (int x = 0; x < size; ++x) {
                float d = (Vector3(c - x, c - y, c - z) * k).fastLength();
                if (d > 1.0f)
                    d = 1.0f;
                *out++ = static_cast<T>(d * top);
            }
        }
    }
}

}  // namespace

int RenderDevice::createDistanceTexture(int size, int flags)
{
    // A single voxel has no distance scale (the centre is at 0 and the scale would be 1/0).
    if (size < 2 || size > 1024)
        return -1;
    const size_t n = static_cast<size_t>(size) * size * size;
    const bool fine = (flags & TEXTURE_FINE_DISTANCE) != 0;
    uint8_t* voxels = new uint8_t[n * (fine ? 2 : 1)];
    if (fine) {
        // Filled as 16-bit values and copied in as the bytes the volume holds.
        uint16_t* wide = new uint16_t[n];
        fillDistances(wide, size, 65535.0f);
        std::memcpy(voxels, wide, n * 2);
        delete[] wide;
    } else {
        fillDistances(voxels, size, 255.0f);
    }
    VolumeImage* volume = new VolumeImage;
    volume->setVoxels(voxels, size, size, size, fine ? 2 : 1, true, false);
    return createTexture3D(volume, flags | TEXTURE_CLAMP_S | TEXTURE_CLAMP_T | TEXTURE_CLAMP_R);
}
