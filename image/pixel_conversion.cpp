// Pixel conversions to RGB8 and RGBA8 (see pixel_conversion.h). The levels of a picture lie one
// after the other without padding, so a format without blocks converts as one run of pixels.
#include "image/pixel_conversion.h"

#include <cstddef>
#include <cstdint>
#include <new>

#include "framework/little_endian.h"

namespace {

// One pixel of src (of format `from`) as red, green, blue and alpha.
void readPixel(const uint8_t* src, int from, bool rgbOrder, uint8_t rgba[4])
{
    switch (from) {
    case PIXEL_I8: rgba[0] = rgba[1] = rgba[2] = src[0], rgba[3] = 255; return;
    case PIXEL_RGB8: rgba[0] = src[0], rgba[1] = src[1], rgba[2] = src[2], rgba[3] = 255; break;
    case PIXEL_RGBA8: rgba[0] = src[0], rgba[1] = src[1], rgba[2] = src[2], rgba[3] = src[3]; break;
    default: {  // PIXEL_RGB565: red in the top bits whatever the order the image holds
        const unsigned word = littleendian::getLE16(src);
        const uint8_t red = static_cast<uint8_t>(widenFiveBits(word >> 11));
        const uint8_t green = static_cast<uint8_t>(widenSixBits((word >> 5) & 0x3F));
        const uint8_t blue = static_cast<uint8_t>(widenFiveBits(word & 0x1F));
        rgba[0] = rgbOrder ? red : blue, rgba[1] = green, rgba[2] = rgbOrder ? blue : red, rgba[3] = 255;
        return;
    }
    }
}

}  // namespace

bool canConvertPixelFormat(int from, int to)
{
    const bool source = isEightBitFormat(from) || from == PIXEL_RGB565 || isBlockFormat(from);
    return source && (to == PIXEL_RGB8 || to == PIXEL_RGBA8);
}

bool convertPixelFormat(ImageData& image, int format, bool rgbOrder)
{
    if (!canConvertPixelFormat(image.format, format) || !image.pixels || image.levelCount < 1)
        return false;
    if (isBlockFormat(image.format) && !image.decompress())
        return false;
    if (image.format == format)
        return true;
    const size_t count = image.getSize(0, image.levelCount, PIXEL_I8);  // pixels of every level
    uint8_t* converted = new (std::nothrow) uint8_t[image.getSize(0, image.levelCount, format)];
    if (!converted)
        return false;
    const int inBytes = getBytesPerPixel(image.format), outBytes = getBytesPerPixel(format);
    const uint8_t* src = image.pixels;
    uint8_t* dst = converted;
    for (size_t i = 0; i < count; ++i, src += inBytes, dst += outBytes) {
        uint8_t rgba[4];
        readPixel(src, image.format, rgbOrder, rgba);
        for (int c = 0; c < outBytes; ++c)
            dst[c] = rgba[c];
    }
    const int levels = image.levelCount;
    image.setPixels(converted, image.width, image.height, format, true, false);
    image.levelCount = levels;  // the stored levels, which need not be the whole chain
    return true;
}
