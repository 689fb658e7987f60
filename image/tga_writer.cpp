// writeTGA: uncompressed TGA of level 0, bottom row first; grey as a colour-mapped
// picture with a grey ramp, colour as blue-green-red(-alpha) pixels.
#include <memory>
#include <new>

#include "image/image_data.h"
#include "image/image_io.h"

using namespace imageio;

// Builds the whole file in one buffer, header, optional ramp, then pixels, and writes it in one
// go. A 2x2 RGB picture takes 18 + 0 + 12 = 30 bytes.
bool ImageData::writeTGA(const char* path, bool rgbOrder) const
{
    // The header stores each side in 16 bits, so a side above 65535 would be cut there.
    if ((format != PIXEL_I8 && format != PIXEL_RGB8 && format != PIXEL_RGBA8) || !pixels || width < 1 || height < 1 ||
        width > 0xFFFF || height > 0xFFFF || levelCount < 1)
        return false;
    const int channels = getChannelCount(format);
    const bool grey = format == PIXEL_I8;
    const size_t rowBytes = static_cast<size_t>(width) * channels;
    const size_t mapBytes = grey ? 768 : 0;
    const size_t total = 18 + mapBytes + rowBytes * height;
    std::unique_ptr<uint8_t[]> file(new (std::nothrow) uint8_t[total]);
    if (!file)
        return false;

    uint8_t* h = file.get();
    std::memset(h, 0, 18);
    h[1] = grey ? 1 : 0;
    h[2] = grey ? 1 : 2;
    putLE16(h + 5, grey ? 256 : 0);
    h[7] = grey ? 24 : 0;
    putLE16(h + 12, static_cast<uint32_t>(width));
    putLE16(h + 14, static_cast<uint32_t>(height));
    h[16] = static_cast<uint8_t>(channels * 8);
    h[17] = 0;  // bottom-left origin

    uint8_t* out = h + 18;
    if (grey) {
        for (int i = 0; i < 256; ++i, out += 3)
            out[0] = out[1] = out[2] = static_cast<uint8_t>(i);
    }
    // Walks from the last row to the first to match the bottom-left origin in h[17].
    for (int y = height - 1; y >= 0; --y, out += rowBytes) {
        const uint8_t* row = pixels + rowBytes * y;
        // Grey bytes serve as map indices, and ramp entry i is grey i, so they go out unchanged.
        if (grey || !rgbOrder)
            std::memcpy(out, row, rowBytes);
        else
            copySwapRedBlue(out, row, static_cast<size_t>(width), channels);
    }
    AtomicFile writer(path);
    // The commit is reached only after a complete write.
    return writer.isOpen() && writer.write(file.get(), total) && writer.commit();
}
