// writeDDS: uncompressed 24- or 32-bit DDS with every stored level, pixels blue first.
#include "image/image_data.h"
#include "image/image_io.h"

using namespace imageio;

namespace {
constexpr uint32_t DDPF_ALPHAPIXELS = 0x1;
constexpr uint32_t DDPF_RGB = 0x40;

void fillHeader(uint8_t* h, const ImageData& image, int channels)
{
    std::memset(h, 0, 128);
    std::memcpy(h, "DDS ", 4);
    putLE32(h + 4, 124);
    putLE32(h + 8, 0x000A1007);  // caps, height, width, pixel format, mipmap count, linear size
    putLE32(h + 12, static_cast<uint32_t>(image.height));
    putLE32(h + 16, static_cast<uint32_t>(image.width));
    putLE32(h + 20, static_cast<uint32_t>(image.getSize(0, 1)));
    putLE32(h + 28, image.levelCount > 1 ? static_cast<uint32_t>(image.levelCount) : 0);
    putLE32(h + 76, 32);
    // Other programs only take the alpha mask when the alpha flag says it is there.
    putLE32(h + 80, channels == 4 ? DDPF_RGB | DDPF_ALPHAPIXELS : DDPF_RGB);
    putLE32(h + 88, static_cast<uint32_t>(channels * 8));
    putLE32(h + 92, 0x00FF0000);
    putLE32(h + 96, 0x0000FF00);
    putLE32(h + 100, 0x000000FF);
    putLE32(h + 104, 0xFF000000);
    putLE32(h + 108, 0x00401008);  // complex, texture, mipmap
}
}  // namespace

bool ImageData::writeDDS(const char* path, bool rgbOrder) const
{
    if ((format != PIXEL_RGB8 && format != PIXEL_RGBA8) || !pixels || width < 1 || height < 1 || levelCount < 1)
        return false;
    const int channels = getChannelCount(format);
    AtomicFile out(path);
    if (!out.isOpen())
        return false;
    uint8_t header[128];
    fillHeader(header, *this, channels);
    out.write(header, sizeof header);
    const size_t total = getSize(0, levelCount);
    if (!rgbOrder) {
        out.write(pixels, total);
    } else {
        // The image holds red first: swap through a small buffer so the image stays as it is.
        constexpr size_t CHUNK_PIXELS = 16384;
        uint8_t chunk[CHUNK_PIXELS * 4];
        const size_t count = total / channels;
        for (size_t done = 0; done < count; done += CHUNK_PIXELS) {
            const size_t n = count - done < CHUNK_PIXELS ? count - done : CHUNK_PIXELS;
            copySwapRedBlue(chunk, pixels + done * channels, n, channels);
            if (!out.write(chunk, n * channels))
                break;
        }
    }
    return out.commit();
}
