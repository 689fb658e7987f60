// ImageData::decompress: S3TC blocks to pixels, every stored level. DXT1 gives RGB, DXT3 and
// DXT5 RGBA, red first. Colours are expanded from 5-6-5 as S3TC hardware expands them, the top
// bits repeated in the low ones (31 → 255, so that white stays white and a picture decoded
// here matches the same blocks sampled by a driver); the in-between colours and alphas use the
// integer rounding of the hardware reference.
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
    const unsigned r0 = widenFiveBits(c0 >> 11), g0 = widenSixBits((c0 >> 5) & 63), b0 = widenFiveBits(c0 & 31);
    const unsigned r1 = widenFiveBits(c1 >> 11), g1 = widenSixBits((c1 >> 5) & 63), b1 = widenFiveBits(c1 & 31);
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

// The alphas of a DXT3 or DXT5 alpha block, each already in the top byte of a texel word.
struct AlphaBlock {
    uint64_t bits;      // DXT3: 4 bits per texel; DXT5: 3-bit codes
    uint32_t table[8];  // DXT5: the alpha of each code

    AlphaBlock() : bits(0), table{} {}
    AlphaBlock(const uint8_t* block, int format)
    {
        bits = 0;
        if (format == PIXEL_DXT3) {
            for (int i = 7; i >= 0; --i)
                bits = (bits << 8) | block[i];
            return;
        }
        const unsigned a0 = block[0], a1 = block[1];
        unsigned values[8] = {a0, a1, 0, 0, 0, 0, 0, 255};
        if (a0 > a1) {
            for (unsigned code = 2; code < 8; ++code)
                values[code] = ((8 - code) * a0 + (code - 1) * a1) / 7;
        } else {
            for (unsigned code = 2; code < 6; ++code)
                values[code] = ((6 - code) * a0 + (code - 1) * a1) / 5;
        }
        for (int code = 0; code < 8; ++code)
            table[code] = values[code] << 24;
        for (int i = 7; i >= 2; --i)
            bits = (bits << 8) | block[i];
    }

    // Texel k of row r is texel 4r + k.
    template <int FORMAT>
    uint32_t word(int texel) const
    {
        if (FORMAT == PIXEL_DXT3)
            return static_cast<uint32_t>((bits >> (4 * texel)) & 15) << 28;
        return table[(bits >> (3 * texel)) & 7];
    }
};

// The word tricks below assemble texels in little-endian order.
constexpr bool LITTLE_ENDIAN_HOST = __BYTE_ORDER__ == __ORDER_LITTLE_ENDIAN__;

// One texel of `bytes` bytes (3 or 4) from a little-endian R, G, B, A word.
inline void putTexel(uint8_t* out, uint32_t texel, int bytes)
{
    out[0] = static_cast<uint8_t>(texel);
    out[1] = static_cast<uint8_t>(texel >> 8);
    out[2] = static_cast<uint8_t>(texel >> 16);
    if (bytes == 4)
        out[3] = static_cast<uint8_t>(texel >> 24);
}

inline void storeWord(uint8_t* out, uint32_t word) { std::memcpy(out, &word, 4); }

// A whole 4x4 block: each row goes out as three (RGB) or four (RGBA) 32-bit words.
template <int FORMAT>
inline void writeFullBlock(uint8_t* out, size_t stride, const uint32_t* colours, const uint8_t* indices,
                           const AlphaBlock& alpha)
{
    for (int r = 0; r < 4; ++r, out += stride) {
        const unsigned bits = indices[r];
        const uint32_t t0 = colours[bits & 3], t1 = colours[(bits >> 2) & 3];
        const uint32_t t2 = colours[(bits >> 4) & 3], t3 = colours[bits >> 6];
        // Word by word, so that no wide load waits on narrow stores.
        if (FORMAT == PIXEL_DXT1) {
            storeWord(out, t0 | (t1 << 24));
            storeWord(out + 4, (t1 >> 8) | (t2 << 16));
            storeWord(out + 8, (t2 >> 16) | (t3 << 8));
        } else {
            storeWord(out, t0 | alpha.word<FORMAT>(4 * r));
            storeWord(out + 4, t1 | alpha.word<FORMAT>(4 * r + 1));
            storeWord(out + 8, t2 | alpha.word<FORMAT>(4 * r + 2));
            storeWord(out + 12, t3 | alpha.word<FORMAT>(4 * r + 3));
        }
    }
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
    for (int by = 0; by < blocksY; ++by) {
        const int rows = h - 4 * by < 4 ? h - 4 * by : 4;
        for (int bx = 0; bx < blocksX; ++bx, src += BLOCK) {
            const int cols = w - 4 * bx < 4 ? w - 4 * bx : 4;
            const uint8_t* colourBlock = DXT1 ? src : src + 8;
            colourTable(colourBlock, DXT1, colours);
            const AlphaBlock alpha = DXT1 ? AlphaBlock() : AlphaBlock(src, FORMAT);
            uint8_t* out = dst + stride * (4 * by) + static_cast<size_t>(4 * bx) * OUT;
            if (LITTLE_ENDIAN_HOST && rows == 4 && cols == 4) {
                writeFullBlock<FORMAT>(out, stride, colours, colourBlock + 4, alpha);
                continue;
            }
            for (int r = 0; r < rows; ++r, out += stride) {
                const unsigned indices = colourBlock[4 + r];
                for (int k = 0; k < cols; ++k) {
                    uint32_t texel = colours[(indices >> (2 * k)) & 3];
                    if (!DXT1)
                        texel |= alpha.word<FORMAT>(4 * r + k);
                    putTexel(out + k * OUT, texel, OUT);
                }
            }
        }
    }
}
}  // namespace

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
