// ImageData::buildMipChain: each level the 2x2 box average of the one above, for the 8-bit,
// float and 5-6-5 formats. A side of 1 takes its single pixel twice; an odd side drops its
// last pixel (the readers resample 8-bit pictures to powers of two before building chains).
#include <climits>
#include <new>

#include "image/image_data.h"
#include "image/image_io.h"

namespace {
// Byte offsets of the right and lower neighbours within the 2x2 block (0 on a side of 1).
struct Steps {
    // In bytes, so right equals the channel count. A 0 reads the same pixel again, which keeps the
    // divisor at 4 for every shape.
    size_t right;
    size_t down;
};

template <int C>
void reduce8(const uint8_t* src, int w, int h, uint8_t* dst)
{
    // Halves each side rounding down, with a minimum of 1: a 5x3 level gives 2x1, read from
    // columns 0-3 and rows 0-1.
    const int nw = w > 1 ? w / 2 : 1, nh = h > 1 ? h / 2 : 1;
    const size_t stride = static_cast<size_t>(w) * C;
    const Steps step{w > 1 ? static_cast<size_t>(C) : 0, h > 1 ? stride : 0};
    const size_t advance = w > 1 ? 2 * C : 0;
    for (int y = 0; y < nh; ++y) {
        const uint8_t* a = src + (h > 1 ? 2 * y : 0) * stride;
        const uint8_t* b = a + step.down;
        for (int x = 0; x < nw; ++x, a += advance, b += advance, dst += C) {
            // Adding 2 before the shift rounds to nearest, halves up: 0, 0, 1, 1 sums to 2 and
            // gives 1. The sum reaches at most 1022, which fits int.
            for (int c = 0; c < C; ++c)
                dst[c] = static_cast<uint8_t>((a[c] + a[c + step.right] + b[c] + b[c + step.right] + 2) >> 2);
        }
    }
}

void reduceFloat(const float* src, int w, int h, float* dst, int channels)
{
    const int nw = w > 1 ? w / 2 : 1, nh = h > 1 ? h / 2 : 1;
    const size_t stride = static_cast<size_t>(w) * channels;
    // These offsets count floats, not bytes.
    const size_t right = w > 1 ? channels : 0, down = h > 1 ? stride : 0;
    const size_t advance = w > 1 ? 2 * channels : 0;
    for (int y = 0; y < nh; ++y) {
        const float* a = src + (h > 1 ? 2 * y : 0) * stride;
        const float* b = a + down;
        for (int x = 0; x < nw; ++x, a += advance, b += advance, dst += channels) {
            for (int c = 0; c < channels; ++c)
                dst[c] = (a[c] + a[c + right] + b[c] + b[c + right]) * 0.25f;
        }
    }
}

void reduce565(const uint8_t* src, int w, int h, uint8_t* dst)
{
    const int nw = w > 1 ? w / 2 : 1, nh = h > 1 ? h / 2 : 1;
    const size_t stride = static_cast<size_t>(w) * 2;
    const size_t right = w > 1 ? 2 : 0, down = h > 1 ? stride : 0;
    const size_t advance = w > 1 ? 4 : 0;
    for (int y = 0; y < nh; ++y) {
        const uint8_t* a = src + (h > 1 ? 2 * y : 0) * stride;
        const uint8_t* b = a + down;
        for (int x = 0; x < nw; ++x, a += advance, b += advance, dst += 2) {
            const unsigned p[4] = {imageio::getLE16(a), imageio::getLE16(a + right), imageio::getLE16(b),
                                   imageio::getLE16(b + right)};
            unsigned r = 0, g = 0, bl = 0;
            // Fields are summed apart so that no carry spills into a neighbour. The divisions
            // below drop the remainder, unlike reduce8: reds 31, 31, 31, 30 sum to 123 and give
            // 30.
            for (unsigned v : p) {
                r += v >> 11;
                g += (v >> 5) & 63;
                bl += v & 31;
            }
            imageio::putLE16(dst, ((r / 4) << 11) | ((g / 4) << 5) | (bl / 4));
        }
    }
}

void reduceLevel(int format, const uint8_t* src, int w, int h, uint8_t* dst)
{
    switch (format) {
    case PIXEL_I8: reduce8<1>(src, w, h, dst); break;
    case PIXEL_RGB8: reduce8<3>(src, w, h, dst); break;
    case PIXEL_RGBA8: reduce8<4>(src, w, h, dst); break;
    case PIXEL_RGB565: reduce565(src, w, h, dst); break;
    default:
        // Only the float formats arrive here, since buildMipChain turns away block formats and
        // those without a pixel size. A new byte format needs its own case, or its bytes would be
        // read as floats.
        reduceFloat(reinterpret_cast<const float*>(src), w, h, reinterpret_cast<float*>(dst), getChannelCount(format));
        break;
    }
}
}  // namespace

bool ImageData::buildMipChain()
{
    if (isBlockFormat(format) || getBytesPerPixel(format) == 0 || !pixels || width < 1 || height < 1)
        return false;
    // Level 0 must be copied before adoptBuffer replaces pixels, and levelCount set before the
    // loop that runs up to it. An image that already has several levels keeps its buffer and
    // count; its lower levels are overwritten in place.
    if (levelCount <= 1) {
        uint8_t* chain = new (std::nothrow) uint8_t[getSize(0, INT_MAX)];
        if (!chain)
            return false;
        std::memcpy(chain, pixels, getSize(0, 1));
        adoptBuffer(chain);
        levelCount = getFullChainCount(width, height);
    }
    // Runs from the top down because each level is read from the one just written: 8x2 gives 4x1,
    // 2x1, then 1x1.
    for (int level = 0; level + 1 < levelCount; ++level) {
        const int w = getWidth(level), h = getHeight(level);
        if (w == 1 && h == 1)
            break;
        reduceLevel(format, getPixels(level), w, h, getPixels(level + 1));
    }
    return true;
}
