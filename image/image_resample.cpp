// ImageData::resample: level 0 of an 8-bit image to a new size, nearest, bilinear (8-bit
// fixed-point weights) or cubic (Catmull-Rom, 7-bit weights). Source positions run from the
// first to the last pixel: x * (width - 1) / (newWidth - 1).
#include <memory>
#include <new>

#include "image/image_data.h"

namespace {
// Source position of output index i in 1/256 pixels; a target of 1 reads source 0.
int64_t fixedPosition(int i, int sourceSide, int targetSide)
{
    // The product is taken in 64 bits before the division. Going from 4 to 7 pixels, index 1 gives
    // 1 * 3 * 256 / 6 = 128, halfway between sources 0 and 1; the last index lands exactly on the
    // last source pixel with fraction 0.
    return targetSide > 1 ? static_cast<int64_t>(i) * (sourceSide - 1) * 256 / (targetSide - 1) : 0;
}

struct Tap {
    int index;     // first source sample
    int next;      // second source sample (the same one at the edge)
    int fraction;  // weight of the second sample, 0-255
};

// Positions are truncated, not rounded: going from 4 to 7 columns, x = 1 gives 3 / 6 = 0 and reads
// column 0.
void nearest(const uint8_t* src, int w, int h, uint8_t* dst, int nw, int nh, int c)
{
    for (int y = 0; y < nh; ++y) {
        const int sy = nh > 1 ? static_cast<int>(static_cast<int64_t>(y) * (h - 1) / (nh - 1)) : 0;
        const uint8_t* row = src + static_cast<size_t>(sy) * w * c;
        for (int x = 0; x < nw; ++x, dst += c) {
            const int sx = nw > 1 ? static_cast<int>(static_cast<int64_t>(x) * (w - 1) / (nw - 1)) : 0;
            for (int k = 0; k < c; ++k)
                dst[k] = row[static_cast<size_t>(sx) * c + k];
        }
    }
}

// The horizontal taps are the same for every row, so they are worked out once per column. False
// means that table could not be allocated; dst is then unwritten.
bool bilinear(const uint8_t* src, int w, int h, uint8_t* dst, int nw, int nh, int c)
{
    std::unique_ptr<Tap[]> columns(new (std::nothrow) Tap[nw]);
    if (!columns)
        return false;
    for (int x = 0; x < nw; ++x) {
        const int64_t sx = fixedPosition(x, w, nw);
        const int col = static_cast<int>(sx >> 8);
        // The last column has no weight on its right neighbour, which is not read.
        columns[x] = {col, col + 1 < w ? col + 1 : col, static_cast<int>(sx & 255)};
    }
    const size_t stride = static_cast<size_t>(w) * c;
    for (int y = 0; y < nh; ++y) {
        // With 4 source rows the last position, 768, becomes 767: row 2 with fraction 255. The
        // test for sy > 0 keeps a one-row source from going negative.
        int64_t sy = fixedPosition(y, h, nh);
        // The last row blends the last source row 255/256 with the one above it.
        if (y == nh - 1 && sy > 0)
            sy -= 1;
        const int row = static_cast<int>(sy >> 8);
        const int fy = static_cast<int>(sy & 255);
        const uint8_t* r0 = src + stride * row;
        const uint8_t* r1 = row + 1 < h ? r0 + stride : r0;
        for (int x = 0; x < nw; ++x, dst += c) {
            const Tap& t = columns[x];
            // The four weights sum to 256 * 256 = 65536, so the shift by 16 gives a flat area back
            // unchanged and the result cannot exceed 255.
            const unsigned w00 = (256 - fy) * (256 - t.fraction), w01 = (256 - fy) * t.fraction;
            const unsigned w10 = fy * (256 - t.fraction), w11 = fy * t.fraction;
            const uint8_t* p0 = r0 + static_cast<size_t>(t.index) * c;
            const uint8_t* p1 = r0 + static_cast<size_t>(t.next) * c;
            const uint8_t* p2 = r1 + static_cast<size_t>(t.index) * c;
            const uint8_t* p3 = r1 + static_cast<size_t>(t.next) * c;
            for (int k = 0; k < c; ++k)
                dst[k] = static_cast<uint8_t>((w00 * p0[k] + w01 * p1[k] + w10 * p2[k] + w11 * p3[k]) >> 16);
        }
    }
    return true;
}

// Catmull-Rom weights for a fraction f/256, scaled to sum to 128.
void cubicWeights(int f, int* weights)
{
    // Halfway (f = 128) the weights come to -8, 72, 72, -8; at f = 0 they are 0, 128, 0, 0, the
    // source sample itself.
    const double t = f / 256.0, t2 = t * t, t3 = t2 * t;
    const double raw[4] = {(-t3 + 2 * t2 - t) / 2, (3 * t3 - 5 * t2 + 2) / 2, (-3 * t3 + 4 * t2 + t) / 2,
                           (t3 - t2) / 2};
    int sum = 0;
    for (int i = 0; i < 4; ++i) {
        const double scaled = raw[i] * 128;
        // The cast drops the fraction towards zero, so the half is added away from zero to round
        // negative weights properly too.
        weights[i] = static_cast<int>(scaled < 0 ? scaled - 0.5 : scaled + 0.5);
        sum += weights[i];
    }
    // Rounding can miss 128: f = 2 gives 0, 128, 1, 0, and the second weight drops to 127. Without
    // this, flat areas would change brightness.
    weights[1] += 128 - sum;
}

// Taps beyond an edge repeat the edge pixel.
int clampIndex(int i, int side) { return i < 0 ? 0 : i >= side ? side - 1 : i; }

bool cubic(const uint8_t* src, int w, int h, uint8_t* dst, int nw, int nh, int c)
{
    // Eight ints per output column: four clamped source columns, then their four weights.
    std::unique_ptr<int[]> columns(new (std::nothrow) int[static_cast<size_t>(nw) * 8]);
    if (!columns)
        return false;
    for (int x = 0; x < nw; ++x) {
        const int64_t sx = fixedPosition(x, w, nw);
        int* entry = &columns[static_cast<size_t>(x) * 8];
        for (int i = 0; i < 4; ++i)
            entry[i] = clampIndex(static_cast<int>(sx >> 8) - 1 + i, w);
        cubicWeights(static_cast<int>(sx & 255), entry + 4);
    }
    const size_t stride = static_cast<size_t>(w) * c;
    for (int y = 0; y < nh; ++y) {
        // The last row needs no nudge here: its fraction is 0 and the row indices are clamped.
        const int64_t sy = fixedPosition(y, h, nh);
        int rowWeights[4];
        cubicWeights(static_cast<int>(sy & 255), rowWeights);
        const uint8_t* rows[4];
        for (int i = 0; i < 4; ++i)
            rows[i] = src + stride * clampIndex(static_cast<int>(sy >> 8) - 1 + i, h);
        for (int x = 0; x < nw; ++x, dst += c) {
            const int* entry = &columns[static_cast<size_t>(x) * 8];
            for (int k = 0; k < c; ++k) {
                int sum = 0;
                for (int j = 0; j < 4; ++j) {
                    int across = 0;
                    for (int i = 0; i < 4; ++i)
                        across += entry[4 + i] * rows[j][static_cast<size_t>(entry[i]) * c + k];
                    sum += rowWeights[j] * across;
                }
                // Both passes scale by 128, together 1 << 14, and 8192 is the rounding half.
                // Negative weights overshoot: samples 0, 255, 255, 0 across, alike in all four
                // rows, give 287 at the halfway point, hence the clamp.
                const int value = (sum + 8192) >> 14;
                dst[k] = static_cast<uint8_t>(value < 0 ? 0 : value > 255 ? 255 : value);
            }
        }
    }
    return true;
}
}  // namespace

// The result is built in a separate buffer, so a failure leaves the image as it was.
bool ImageData::resample(int newWidth, int newHeight, int filter)
{
    if (!isEightBitFormat(format) || !pixels || width < 1 || height < 1 || newWidth < 1 || newHeight < 1 ||
        newWidth > MAX_IMAGE_SIDE || newHeight > MAX_IMAGE_SIDE || filter < FILTER_NEAREST || filter > FILTER_CUBIC)
        return false;
    const int c = getChannelCount(format);
    std::unique_ptr<uint8_t[]> out(new (std::nothrow) uint8_t[static_cast<size_t>(newWidth) * newHeight * c]);
    if (!out)
        return false;
    bool ok = true;
    switch (filter) {
    case FILTER_NEAREST: nearest(pixels, width, height, out.get(), newWidth, newHeight, c); break;
    case FILTER_BILINEAR: ok = bilinear(pixels, width, height, out.get(), newWidth, newHeight, c); break;
    default: ok = cubic(pixels, width, height, out.get(), newWidth, newHeight, c); break;
    }
    if (!ok)
        return false;
    // The size changes only after the filters have read the old one. The new buffer has room for
    // level 0 alone, so the level count drops to 1.
    adoptBuffer(out.release());
    width = newWidth;
    height = newHeight;
    levelCount = 1;
    return true;
}
