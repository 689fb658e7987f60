// ImageData::tintMipMaps: a debug aid that masks every level after the first with a colour
// of the cycle red, green, blue, yellow, magenta, cyan, so the level in use shows on screen.
// Block formats mask their two end-point colours and keep the block's colour mode.
#include "image/image_data.h"
#include "image/image_io.h"

using imageio::getLE16;
using imageio::getLE32;
using imageio::putLE16;
using imageio::putLE32;

namespace {
const uint8_t BYTE_MASKS[6][4] = {{0xFF, 0x00, 0x00, 0xFF}, {0x00, 0xFF, 0x00, 0xFF}, {0x00, 0x00, 0xFF, 0xFF},
                                  {0xFF, 0xFF, 0x00, 0xFF}, {0xFF, 0x00, 0xFF, 0xFF}, {0x00, 0xFF, 0xFF, 0xFF}};
const uint16_t WORD_MASKS[6] = {0xF800, 0x07E0, 0x001F, 0xFFE0, 0xF81F, 0x07FF};

int order(unsigned a, unsigned b) { return a > b ? 1 : a < b ? -1 : 0; }

void tintBytes(uint8_t* p, size_t count, int channels, const uint8_t* mask)
{
    for (size_t i = 0; i < count; ++i, p += channels)
        for (int c = 0; c < channels; ++c)
            p[c] &= mask[c];
}

// Float channels whose mask byte is 0 are cleared; alpha stays.
void tintFloats(uint8_t* p, size_t count, int channels, const uint8_t* mask)
{
    const float zero = 0.0f;
    for (size_t i = 0; i < count; ++i)
        for (int c = 0; c < channels; ++c, p += 4)
            if (!mask[c])
                std::memcpy(p, &zero, 4);
}

void tintWords(uint8_t* p, size_t count, uint16_t mask)
{
    for (size_t i = 0; i < count; ++i, p += 2)
        putLE16(p, getLE16(p) & mask);
}

void tintBlocks(uint8_t* p, size_t blocks, int blockBytes, uint16_t mask)
{
    for (size_t i = 0; i < blocks; ++i, p += blockBytes) {
        uint8_t* colour = p + blockBytes - 8;
        const unsigned c0 = getLE16(colour), c1 = getLE16(colour + 2);
        unsigned n0 = c0 & mask, n1 = c1 & mask;
        if (order(n0, n1) != order(c0, c1)) {
            const unsigned t = n0;
            n0 = n1;
            n1 = t;
            if (c0 > c1) {
                // Back to four-colour mode: the end points are exchanged, so are the indices.
                if (n0 == n1)
                    n0 += 1;
                putLE32(colour + 4, getLE32(colour + 4) ^ 0x55555555u);
            }
        }
        putLE16(colour, n0);
        putLE16(colour + 2, n1);
    }
}
}  // namespace

bool ImageData::tintMipMaps()
{
    if (format == PIXEL_NONE || format == PIXEL_I8 || format == PIXEL_I32F || !pixels || levelCount < 2 ||
        getBytesPerPixel(format) + getBytesPerBlock(format) == 0)
        return false;
    for (int level = 1; level < levelCount; ++level) {
        const int step = (level - 1) % 6;
        uint8_t* p = getPixels(level);
        const size_t count = static_cast<size_t>(getWidth(level)) * getHeight(level);
        if (format == PIXEL_RGB8 || format == PIXEL_RGBA8)
            tintBytes(p, count, getChannelCount(format), BYTE_MASKS[step]);
        else if (isFloatFormat(format))
            tintFloats(p, count, getChannelCount(format), BYTE_MASKS[step]);
        else if (format == PIXEL_RGB565)
            tintWords(p, count, WORD_MASKS[step]);
        else
            tintBlocks(p, getSize(level, 1) / getBytesPerBlock(format), getBytesPerBlock(format), WORD_MASKS[step]);
    }
    return true;
}
