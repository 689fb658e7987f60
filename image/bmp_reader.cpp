// readBMP: uncompressed 8-bit (palette), 24- and 32-bit BMP files with information headers
// of 40 bytes or more, at the pixel-data offset the file gives, bottom-up or top-down.
#include <memory>

#include "image/image_data.h"
#include "image/image_io.h"

using namespace imageio;

namespace {
constexpr size_t FILE_HEADER_BYTES = 14;
constexpr uint32_t BI_RGB = 0;
constexpr uint32_t BI_BITFIELDS = 3;

// 32-bit files may describe their channels with masks; only the byte layout blue, green,
// red, alpha is one we hold.
bool hasStandardMasks(const uint8_t* data, size_t size, uint32_t infoSize)
{
    if (size < 66)
        return false;
    if (getLE32(data + 54) != 0x00FF0000 || getLE32(data + 58) != 0x0000FF00 ||
        getLE32(data + 62) != 0x000000FF)
        return false;
    if (infoSize >= 56) {
        const uint32_t alpha = getLE32(data + 66);
        return alpha == 0xFF000000 || alpha == 0;
    }
    return true;
}
} // namespace

bool ImageData::readBMP(const char* path, bool rgbOrder, bool reserveChain)
{
    FileBytes file;
    if (!loadFile(path, file)) {
        clear();
        return false;
    }
    return decodeBMP(file.data.get(), file.size, rgbOrder, reserveChain);
}

bool ImageData::decodeBMP(const uint8_t* data, size_t size, bool rgbOrder, bool reserveChain)
{
    clear();
    if (!data || size < 54 || data[0] != 'B' || data[1] != 'M')
        return false;
    const uint32_t dataOffset = getLE32(data + 10);
    const uint32_t infoSize = getLE32(data + 14);
    const long long w = static_cast<int32_t>(getLE32(data + 18));
    const long long storedHeight = static_cast<int32_t>(getLE32(data + 22));
    const int bits = getLE16(data + 28);
    const uint32_t compression = getLE32(data + 30);
    const uint32_t coloursUsed = getLE32(data + 46);
    const bool topDown = storedHeight < 0;
    const long long h = topDown ? -storedHeight : storedHeight;
    if (infoSize < 40 || infoSize > size - FILE_HEADER_BYTES)
        return false;

    int fmt;
    size_t paletteEntries = 0;
    if (bits == 8 && compression == BI_RGB) {
        fmt = PIXEL_RGB8;
        paletteEntries = coloursUsed ? coloursUsed : 256;
        if (paletteEntries > 256)
            return false;
    } else if (bits == 24 && compression == BI_RGB) {
        fmt = PIXEL_RGB8;
    } else if (bits == 32 && (compression == BI_RGB ||
                              (compression == BI_BITFIELDS && hasStandardMasks(data, size, infoSize)))) {
        fmt = PIXEL_RGBA8;
    } else {
        return false;
    }
    if (!isAcceptableSize(w, h, fmt))
        return false;
    const int width = static_cast<int>(w), height = static_cast<int>(h);

    const size_t paletteOffset = FILE_HEADER_BYTES + infoSize;
    const size_t paletteEnd = paletteOffset + paletteEntries * 4;
    const size_t rowBytes = static_cast<size_t>(width) * (bits / 8);
    const size_t stride = (rowBytes + 3) & ~static_cast<size_t>(3);
    // The pixel rows come after the headers and palette; the last row may lack its padding.
    if (paletteEnd > size || dataOffset < paletteEnd || dataOffset > size ||
        size - dataOffset < rowBytes ||
        (size - dataOffset - rowBytes) / stride < static_cast<size_t>(height - 1))
        return false;

    uint8_t colours[256][4] = {};
    uint8_t missing[256];
    for (size_t i = 0; i < 256; ++i) {
        missing[i] = i >= paletteEntries;
        if (i < paletteEntries) {
            const uint8_t* e = data + paletteOffset + 4 * i;  // blue, green, red, unused
            colours[i][0] = rgbOrder ? e[2] : e[0];
            colours[i][1] = e[1];
            colours[i][2] = rgbOrder ? e[0] : e[2];
        }
    }

    std::unique_ptr<uint8_t[]> buffer(allocatePixels(width, height, fmt, reserveChain));
    if (!buffer)
        return false;
    const int channels = getChannelCount(fmt);
    const size_t outRow = static_cast<size_t>(width) * channels;
    uint8_t bad = 0;
    for (int r = 0; r < height; ++r) {
        const uint8_t* in = data + dataOffset + stride * r;
        uint8_t* out = buffer.get() + outRow * (topDown ? r : height - 1 - r);
        if (bits == 8) {
            for (int x = 0; x < width; ++x, out += 3) {
                bad |= missing[in[x]];
                std::memcpy(out, colours[in[x]], 3);
            }
        } else if (rgbOrder) {
            copySwapRedBlue(out, in, static_cast<size_t>(width), channels);
        } else {
            std::memcpy(out, in, rowBytes);
        }
    }
    if (bad)
        return false;  // an index past the palette
    setPixels(buffer.release(), width, height, fmt, true, false);
    return true;
}
