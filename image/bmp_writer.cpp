// writeBMP: uncompressed BMP of level 0 with a 40-byte information header, rows bottom row
// first and padded to 4 bytes; grey as 8-bit with a grey palette.
#include <memory>
#include <new>

#include "image/image_data.h"
#include "image/image_io.h"

using namespace imageio;

bool ImageData::writeBMP(const char* path, bool rgbOrder) const
{
    if ((format != PIXEL_I8 && format != PIXEL_RGB8 && format != PIXEL_RGBA8) || !pixels || width < 1 || height < 1 ||
        levelCount < 1)
        return false;
    const int channels = getChannelCount(format);
    const bool grey = format == PIXEL_I8;
    const size_t rowBytes = static_cast<size_t>(width) * channels;
    // A 3-pixel RGB row of 9 bytes is padded to 12.
    const size_t stride = (rowBytes + 3) & ~static_cast<size_t>(3);
    // The pixels start after 14 + 40 header bytes and, for grey, a palette of 256 four-byte
    // entries.
    const size_t dataOffset = grey ? 54 + 1024 : 54;
    const size_t dataBytes = stride * height;
    const size_t total = dataOffset + dataBytes;
    // The header holds this size in 32 bits.
    if (total > 0xFFFFFFFFu)
        return false;
    std::unique_ptr<uint8_t[]> file(new (std::nothrow) uint8_t[total]);
    if (!file)
        return false;

    uint8_t* h = file.get();
    std::memset(h, 0, 54);
    h[0] = 'B';
    h[1] = 'M';
    putLE32(h + 2, static_cast<uint32_t>(total));
    putLE32(h + 10, static_cast<uint32_t>(dataOffset));
    putLE32(h + 14, 40);
    putLE32(h + 18, static_cast<uint32_t>(width));
    // A positive height declares the rows bottom-up, which the row loop below has to match.
    putLE32(h + 22, static_cast<uint32_t>(height));
    putLE16(h + 26, 1);
    putLE16(h + 28, static_cast<uint32_t>(channels * 8));
    putLE32(h + 34, static_cast<uint32_t>(dataBytes));
    putLE32(h + 38, 2835);
    putLE32(h + 42, 2835);

    uint8_t* out = h + 54;
    if (grey) {
        for (int k = 0; k < 256; ++k, out += 4)
            out[0] = out[1] = out[2] = out[3] = static_cast<uint8_t>(k);
    }
    for (int y = height - 1; y >= 0; --y, out += stride) {
        const uint8_t* row = pixels + rowBytes * y;
        // BMP stores blue first, so only colour images held red first need the swap.
        if (grey || !rgbOrder)
            std::memcpy(out, row, rowBytes);
        else
            copySwapRedBlue(out, row, static_cast<size_t>(width), channels);
        // The buffer starts uninitialised, so the padding must be cleared or stray heap bytes
        // reach the file.
        std::memset(out + rowBytes, 0, stride - rowBytes);
    }
    // Nothing touches the path before this, so earlier failures leave no file.
    AtomicFile writer(path);
    return writer.isOpen() && writer.write(file.get(), total) && writer.commit();
}
