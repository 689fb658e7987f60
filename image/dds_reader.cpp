// readDDS: DXT1/DXT3/DXT5 and uncompressed 16-, 24- and 32-bit DDS files, with the mip
// levels the file holds. Only the first surface of cube maps and volumes is read.
#include <climits>
#include <memory>
#include <new>

#include "image/byte_source.h"
#include "image/image_data.h"
#include "image/image_io.h"

using namespace imageio;

namespace {
constexpr size_t HEADER_BYTES = 128;

int formatOf(const uint8_t* header)
{
    const uint8_t* fourCC = header + 84;
    if (!std::memcmp(fourCC, "DXT1", 4))
        return PIXEL_DXT1;
    if (!std::memcmp(fourCC, "DXT3", 4))
        return PIXEL_DXT3;
    if (!std::memcmp(fourCC, "DXT5", 4))
        return PIXEL_DXT5;
    switch (getLE32(header + 88)) {
    case 16: return PIXEL_RGB565;
    case 24: return PIXEL_RGB8;
    case 32: return PIXEL_RGBA8;
    default: return PIXEL_NONE;
    }
}
}  // namespace

// The reading itself, from memory or from a file; fills image only on success. With info
// it stops after the header checks and describes the file instead.
bool imageio::readDDSFrom(ImageData& image, ByteSource& in, bool rgbOrder, bool reserveChain, ImageFileInfo* info)
{
    uint8_t header[HEADER_BYTES];
    if (!in.read(header, sizeof header) || std::memcmp(header, "DDS ", 4) != 0)
        return false;
    const uint32_t fileHeight = getLE32(header + 12);
    const uint32_t fileWidth = getLE32(header + 16);
    const uint32_t mipCount = getLE32(header + 28);
    const int fmt = formatOf(header);
    if (fmt == PIXEL_NONE || !isAcceptableSize(fileWidth, fileHeight, fmt))
        return false;

    ImageData layout;  // sizes only
    layout.width = static_cast<int>(fileWidth);
    layout.height = static_cast<int>(fileHeight);
    layout.format = fmt;
    const int fullChain = ImageData::getFullChainCount(layout.width, layout.height);
    int levels = 1;
    if (mipCount > 0 && reserveChain)
        levels = mipCount < static_cast<uint32_t>(fullChain) ? static_cast<int>(mipCount) : fullChain;
    // Keep the levels that are there in full; without a whole level 0 there is no picture.
    while (levels > 0 && layout.getSize(0, levels) > in.remaining())
        --levels;
    if (levels == 0)
        return false;
    if (info) {
        *info = {layout.width, layout.height, fmt, levels, true};
        return true;
    }

    const size_t bytes = layout.getSize(0, levels);
    const bool roomForChain = reserveChain && isEightBitFormat(fmt);
    const size_t capacity = roomForChain ? layout.getSize(0, INT_MAX) : bytes;
    std::unique_ptr<uint8_t[]> buffer(new (std::nothrow) uint8_t[capacity]);
    if (!buffer || !in.read(buffer.get(), bytes))
        return false;
    if (capacity > bytes)
        std::memset(buffer.get() + bytes, 0, capacity - bytes);
    if (rgbOrder && (fmt == PIXEL_RGB8 || fmt == PIXEL_RGBA8))
        swapRedBlue(buffer.get(), bytes / getBytesPerPixel(fmt), getBytesPerPixel(fmt));
    image.setPixels(buffer.release(), layout.width, layout.height, fmt, true, false);
    image.levelCount = levels;
    return true;
}
