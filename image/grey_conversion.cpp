// ImageData::convertToGrey: RGB or RGBA pixels of every stored level to 8-bit grey with the
// integer weights 77, 151, 28 (of 256), packed in place from the start of the buffer.
#include <cstring>
#include <new>

#include "image/image_data.h"

namespace {
template <int C>
void toGrey(uint8_t* pixels, size_t count, int red, int blue)
{
    const uint8_t* in = pixels;
    for (size_t i = 0; i < count; ++i, in += C)
        pixels[i] = static_cast<uint8_t>((77 * in[red] + 151 * in[1] + 28 * in[blue] + 128) >> 8);
}
}  // namespace

bool ImageData::convertToGrey(bool rgbOrder, bool shrink)
{
    if ((format != PIXEL_RGB8 && format != PIXEL_RGBA8) || !pixels || levelCount < 1)
        return false;
    const size_t count = getSize(0, levelCount, PIXEL_I8);
    const int red = rgbOrder ? 0 : 2, blue = rgbOrder ? 2 : 0;
    if (format == PIXEL_RGB8)
        toGrey<3>(pixels, count, red, blue);
    else
        toGrey<4>(pixels, count, red, blue);
    format = PIXEL_I8;
    if (shrink) {
        // Keeping the larger buffer is harmless when the smaller one cannot be had.
        uint8_t* grey = new (std::nothrow) uint8_t[count];
        if (grey) {
            std::memcpy(grey, pixels, count);
            adoptBuffer(grey);
        }
    }
    return true;
}
