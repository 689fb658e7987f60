// ImageData::heightToNormalMap: an 8-bit height map to an RGB normal map, per stored level,
// with Sobel slopes over neighbours that wrap around the edges. The normal (dx, dy, 256) is
// normalised with the bit-trick inverse square root and one Newton step, in integers.
#include <cstring>
#include <memory>
#include <new>

#include "image/image_data.h"

namespace {
// About 1/sqrt(s): the integer trick on the float's bits, refined once.
float inverseSqrt(float s)
{
    uint32_t bits;
    std::memcpy(&bits, &s, sizeof bits);
    bits = 0x5F3759DFu - (bits >> 1);
    float y;
    std::memcpy(&y, &bits, sizeof y);
    return y * (1.5f - 0.5f * s * y * y);
}

void convertLevel(const uint8_t* height, int w, int h, uint8_t* out, bool rgbOrder)
{
    for (int y = 0; y < h; ++y) {
        const uint8_t* up = height + static_cast<size_t>(y > 0 ? y - 1 : h - 1) * w;
        const uint8_t* row = height + static_cast<size_t>(y) * w;
        const uint8_t* down = height + static_cast<size_t>(y + 1 < h ? y + 1 : 0) * w;
        for (int x = 0; x < w; ++x, out += 3) {
            const int l = x > 0 ? x - 1 : w - 1, r = x + 1 < w ? x + 1 : 0;
            const int dx = 2 * (row[l] - row[r]) + up[l] + down[l] - up[r] - down[r];
            const int dy = 2 * (up[x] - down[x]) + up[l] + up[r] - down[l] - down[r];
            const int s = dx * dx + dy * dy + 65536;
            const int t = static_cast<int>(inverseSqrt(static_cast<float>(s)) * 1044480.0f);
            const int nx = (t * dx + 1044480) >> 13;
            const int ny = (t * dy + 1044480) >> 13;
            const int nz = (t + 4080) >> 5;
            out[0] = static_cast<uint8_t>(rgbOrder ? nx : nz);
            out[1] = static_cast<uint8_t>(ny);
            out[2] = static_cast<uint8_t>(rgbOrder ? nz : nx);
        }
    }
}
}  // namespace

bool ImageData::heightToNormalMap(bool rgbOrder)
{
    if (format != PIXEL_I8 || !pixels || levelCount < 1)
        return false;
    std::unique_ptr<uint8_t[]> out(new (std::nothrow) uint8_t[getSize(0, levelCount, PIXEL_RGB8)]);
    if (!out)
        return false;
    for (int level = 0; level < levelCount; ++level)
        convertLevel(getPixels(level), getWidth(level), getHeight(level), out.get() + getSize(0, level, PIXEL_RGB8),
                     rgbOrder);
    adoptBuffer(out.release());
    format = PIXEL_RGB8;
    return true;
}
