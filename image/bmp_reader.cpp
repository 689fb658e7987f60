// readBMP: uncompressed 8-bit (palette), 24- and 32-bit BMP files with information headers
// of 40 bytes or more, at the pixel-data offset the file gives, bottom-up or top-down.
#include <memory>
#include <new>

#include "image/byte_source.h"
#include "image/image_data.h"
#include "image/image_io.h"

using namespace imageio;

namespace {
constexpr size_t FILE_HEADER_BYTES = 14;
constexpr size_t HEADERS_BYTES = 54;
constexpr uint32_t BI_RGB = 0;
constexpr uint32_t BI_BITFIELDS = 3;

// 32-bit files may describe their channels with masks (after a 40-byte header, or inside a
// longer one: either way at offset 54); only the byte layout blue, green, red, alpha is one
// we hold.
bool hasStandardMasks(ByteSource& in, uint32_t infoSize)
{
    uint8_t masks[16];
    const size_t count = infoSize >= 56 ? 16 : 12;
    if (!in.read(masks, count))
        return false;
    if (getLE32(masks) != 0x00FF0000 || getLE32(masks + 4) != 0x0000FF00 || getLE32(masks + 8) != 0x000000FF)
        return false;
    const uint32_t alpha = count == 16 ? getLE32(masks + 12) : 0;
    return alpha == 0xFF000000 || alpha == 0;
}
}  // namespace

// The reading itself, from memory or from a file; fills image only on success. With info
// it stops after the header checks and describes the file instead.
bool imageio::readBMPFrom(ImageData& image, ByteSource& in, bool rgbOrder, bool reserveChain, ImageFileInfo* info)
{
    uint8_t h[HEADERS_BYTES];
    if (!in.read(h, sizeof h) || h[0] != 'B' || h[1] != 'M')
        return false;
    const size_t size = in.size();
    const uint32_t dataOffset = getLE32(h + 10);
    const uint32_t infoSize = getLE32(h + 14);
    const long long w = static_cast<int32_t>(getLE32(h + 18));
    const long long storedHeight = static_cast<int32_t>(getLE32(h + 22));
    const int bits = getLE16(h + 28);
    const uint32_t compression = getLE32(h + 30);
    const uint32_t coloursUsed = getLE32(h + 46);
    const bool topDown = storedHeight < 0;
    const long long ht = topDown ? -storedHeight : storedHeight;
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
    } else if (bits == 32 &&
               (compression == BI_RGB || (compression == BI_BITFIELDS && hasStandardMasks(in, infoSize)))) {
        fmt = PIXEL_RGBA8;
    } else {
        return false;
    }
    if (!isAcceptableSize(w, ht, fmt))
        return false;
    const int width = static_cast<int>(w), height = static_cast<int>(ht);

    const size_t paletteOffset = FILE_HEADER_BYTES + infoSize;
    const size_t paletteEnd = paletteOffset + paletteEntries * 4;
    const size_t rowBytes = static_cast<size_t>(width) * (bits / 8);
    const size_t stride = (rowBytes + 3) & ~static_cast<size_t>(3);
    // The pixel rows come after the headers and palette; the last row may lack its padding.
    if (paletteEnd > size || dataOffset < paletteEnd || dataOffset > size || size - dataOffset < rowBytes ||
        (size - dataOffset - rowBytes) / stride < static_cast<size_t>(height - 1))
        return false;
    if (info) {
        *info = {width, height, fmt, 1};
        return true;
    }

    uint8_t palette[256 * 4];
    uint8_t colours[256][3] = {};
    uint8_t missing[256];
    if (paletteEntries && !(in.seek(paletteOffset) && in.read(palette, paletteEntries * 4)))
        return false;
    for (size_t i = 0; i < 256; ++i) {
        missing[i] = i >= paletteEntries;
        if (i < paletteEntries) {
            const uint8_t* e = palette + 4 * i;  // blue, green, red, unused
            colours[i][0] = rgbOrder ? e[2] : e[0];
            colours[i][1] = e[1];
            colours[i][2] = rgbOrder ? e[0] : e[2];
        }
    }

    std::unique_ptr<uint8_t[]> buffer(allocatePixels(width, height, fmt, reserveChain));
    std::unique_ptr<uint8_t[]> indices(new (std::nothrow) uint8_t[bits == 8 ? rowBytes : 1]);
    if (!buffer || !indices || !in.seek(dataOffset))
        return false;
    const int channels = getChannelCount(fmt);
    const size_t outRow = static_cast<size_t>(width) * channels;
    if (bits != 8 && stride == rowBytes) {
        // Rows without padding, stored like the output but blue first: one read straight
        // into place, then one pass that turns the rows round and swaps the channels.
        if (!in.read(buffer.get(), rowBytes * height) ||
            !arrangeStoredRows(buffer.get(), height, rowBytes, topDown, rgbOrder ? channels : 0))
            return false;
        image.setPixels(buffer.release(), width, height, fmt, true, false);
        return true;
    }
    uint8_t bad = 0;
    for (int r = 0; r < height; ++r) {
        uint8_t* out = buffer.get() + outRow * (topDown ? r : height - 1 - r);
        if (bits == 8) {
            if (!in.read(indices.get(), rowBytes))
                return false;
            for (int x = 0; x < width; ++x, out += 3) {
                bad |= missing[indices[x]];
                std::memcpy(out, colours[indices[x]], 3);
            }
        } else {
            // Stored like the output but blue first: read in place, then swap while it is hot.
            if (!in.read(out, rowBytes))
                return false;
            if (rgbOrder)
                swapRedBlue(out, static_cast<size_t>(width), channels);
        }
        if (r + 1 < height && !in.skip(stride - rowBytes))
            return false;
    }
    if (bad)
        return false;  // an index past the palette
    image.setPixels(buffer.release(), width, height, fmt, true, false);
    return true;
}
