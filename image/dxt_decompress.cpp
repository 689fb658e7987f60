// ImageData::decompress: S3TC blocks to pixels, every stored level. DXT1 gives RGB, DXT3 and
// DXT5 RGBA, red first. Colours are expanded from 5-6-5 by shifting alone; the in-between
// colours and alphas use the integer rounding of the hardware reference.
#include <memory>
#include <new>

#include "image/image_data.h"
#include "image/image_io.h"

using imageio::getLE16;

namespace {
// The four colours of a colour block as little-endian R, G, B, A words (alpha 0).
void colourTable(const uint8_t* block, bool dxt1, uint32_t* table)
{
    const unsigned c0 = getLE16(block), c1 = getLE16(block + 2);
    const unsigned r0 = (c0 >> 11) << 3, g0 = ((c0 >> 5) & 63) << 2, b0 = (c0 & 31) << 3;
    const unsigned r1 = (c1 >> 11) << 3, g1 = ((c1 >> 5) & 63) << 2, b1 = (c1 & 31) << 3;
    unsigned r2, g2, b2, r3, g3, b3;
    if (c0 > c1 || !dxt1) {
        r2 = (2 * r0 + r1 + 1) / 3, g2 = (2 * g0 + g1 + 1) / 3, b2 = (2 * b0 + b1 + 1) / 3;
        r3 = (r0 + 2 * r1 + 1) / 3, g3 = (g0 + 2 * g1 + 1) / 3, b3 = (b0 + 2 * b1 + 1) / 3;
    } else {
        r2 = (r0 + r1 + 1) >> 1, g2 = (g0 + g1 + 1) >> 1, b2 = (b0 + b1 + 1) >> 1;
        r3 = g3 = b3 = 0;
    }
    table[0] = r0 | (g0 << 8) | (b0 << 16);
    table[1] = r1 | (g1 << 8) | (b1 << 16);
    table[2] = r2 | (g2 << 8) | (b2 << 16);
    table[3] = r3 | (g3 << 8) | (b3 << 16);
}

// The sixteen alphas of a DXT3 or DXT5 alpha block, texel k of row r at 4r + k.
void alphaValues(const uint8_t* block, int format, uint8_t* alpha)
{
    uint64_t bits = 0;
    if (format == PIXEL_DXT3) {
        for (int i = 7; i >= 0; --i)
            bits = (bits << 8) | block[i];
        for (int t = 0; t < 16; ++t)
            alpha[t] = static_cast<uint8_t>(((bits >> (4 * t)) & 15) << 4);
        return;
    }
    const unsigned a0 = block[0], a1 = block[1];
    uint8_t table[8];
    table[0] = static_cast<uint8_t>(a0);
    table[1] = static_cast<uint8_t>(a1);
    if (a0 > a1) {
        for (unsigned code = 2; code < 8; ++code)
            table[code] = static_cast<uint8_t>(((8 - code) * a0 + (code - 1) * a1) / 7);
    } else {
        for (unsigned code = 2; code < 6; ++code)
            table[code] = static_cast<uint8_t>(((6 - code) * a0 + (code - 1) * a1) / 5);
        table[6] = 0;
        table[7] = 255;
    }
    for (int i = 7; i >= 2; --i)
        bits = (bits << 8) | block[i];
    for (int t = 0; t < 16; ++t)
        alpha[t] = table[(bits >> (3 * t)) & 7];
}

// One level; rows and columns of a block past the level's edge are not written.
template <int FORMAT>
void decodeLevel(const uint8_t* src, int w, int h, uint8_t* dst)
{
    constexpr bool DXT1 = FORMAT == PIXEL_DXT1;
    constexpr int OUT = DXT1 ? 3 : 4;
    constexpr int BLOCK = DXT1 ? 8 : 16;
    const size_t stride = static_cast<size_t>(w) * OUT;
    const int blocksX = (w + 3) / 4, blocksY = (h + 3) / 4;
    uint32_t colours[4];
    uint8_t alpha[16];
    for (int by = 0; by < blocksY; ++by) {
        const int rows = h - 4 * by < 4 ? h - 4 * by : 4;
        for (int bx = 0; bx < blocksX; ++bx, src += BLOCK) {
            const int cols = w - 4 * bx < 4 ? w - 4 * bx : 4;
            const uint8_t* colourBlock = DXT1 ? src : src + 8;
            colourTable(colourBlock, DXT1, colours);
            if (!DXT1)
                alphaValues(src, FORMAT, alpha);
            uint8_t* out = dst + stride * (4 * by) + static_cast<size_t>(4 * bx) * OUT;
            for (int r = 0; r < rows; ++r, out += stride) {
                const unsigned indices = colourBlock[4 + r];
                for (int k = 0; k < cols; ++k) {
                    uint32_t texel = colours[(indices >> (2 * k)) & 3];
                    if (!DXT1)
                        texel |= static_cast<uint32_t>(alpha[4 * r + k]) << 24;
                    const uint8_t bytes[4] = {static_cast<uint8_t>(texel), static_cast<uint8_t>(texel >> 8),
                                              static_cast<uint8_t>(texel >> 16), static_cast<uint8_t>(texel >> 24)};
                    std::memcpy(out + k * OUT, bytes, OUT);
                }
            }
        }
    }
}
} // namespace

bool ImageData::decompress()
{
    if (!isBlockFormat(format))
        return true;
    if (!pixels || levelCount < 1 || width < 1 || height < 1)
        return false;
    const int outFormat = format == PIXEL_DXT1 ? PIXEL_RGB8 : PIXEL_RGBA8;
    std::unique_ptr<uint8_t[]> out(new (std::nothrow) uint8_t[getSize(0, levelCount, outFormat)]);
    if (!out)
        return false;
    const uint8_t* src = pixels;
    uint8_t* dst = out.get();
    for (int level = 0; level < levelCount; ++level) {
        const int w = getWidth(level), h = getHeight(level);
        switch (format) {
        case PIXEL_DXT1: decodeLevel<PIXEL_DXT1>(src, w, h, dst); break;
        case PIXEL_DXT3: decodeLevel<PIXEL_DXT3>(src, w, h, dst); break;
        default: decodeLevel<PIXEL_DXT5>(src, w, h, dst); break;
        }
        src += getSize(level, 1);
        dst += getSize(level, 1, outFormat);
    }
    adoptBuffer(out.release());
    format = outFormat;
    return true;
}
