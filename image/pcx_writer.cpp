// writePCX: run-length encoded PCX of level 0, one plane for grey (with a grey palette
// after the 0x0C marker) or red, green and blue planes for colour (alpha is dropped).
// Lines hold an even number of bytes, as PCX readers expect.
#include <memory>
#include <new>

#include "image/image_data.h"
#include "image/image_io.h"

using namespace imageio;

namespace {
// Encodes one plane line; out needs room for 2 * count bytes. Returns the bytes written.
size_t encodeLine(const uint8_t* line, size_t count, uint8_t* out)
{
    uint8_t* o = out;
    size_t i = 0;
    while (i < count) {
        const uint8_t value = line[i];
        size_t run = 1;
        while (i + run < count && line[i + run] == value)
            ++run;
        i += run;
        if (run == 1) {
            if (value >= 0xC0)
                *o++ = 0xC1;
            *o++ = value;
            continue;
        }
        while (run > 0) {
            const size_t m = run < 63 ? run : 63;
            *o++ = static_cast<uint8_t>(0xC0 + m);
            *o++ = value;
            run -= m;
        }
    }
    return static_cast<size_t>(o - out);
}

void fillHeader(uint8_t* h, int width, int height, int planes, int bytesPerLine)
{
    std::memset(h, 0, 128);
    h[0] = 0x0A;
    h[1] = 5;
    h[2] = 1;
    h[3] = 8;
    putLE16(h + 8, static_cast<uint32_t>(width - 1));
    putLE16(h + 10, static_cast<uint32_t>(height - 1));
    putLE16(h + 12, 72);
    putLE16(h + 14, 72);
    for (int k = 0; k < 16; ++k)
        h[16 + 3 * k] = h[17 + 3 * k] = h[18 + 3 * k] = static_cast<uint8_t>(15 - k);
    h[65] = static_cast<uint8_t>(planes);
    putLE16(h + 66, static_cast<uint32_t>(bytesPerLine));
    putLE16(h + 68, 1);
}
}  // namespace

bool ImageData::writePCX(const char* path, bool rgbOrder) const
{
    if ((format != PIXEL_I8 && format != PIXEL_RGB8 && format != PIXEL_RGBA8) || !pixels || width < 1 || height < 1 ||
        width > 0xFFFF || height > 0xFFFF || levelCount < 1)
        return false;
    const int channels = getChannelCount(format);
    const int planes = format == PIXEL_I8 ? 1 : 3;
    const int bytesPerLine = (width + 1) & ~1;
    std::unique_ptr<uint8_t[]> line(new (std::nothrow) uint8_t[bytesPerLine]);
    std::unique_ptr<uint8_t[]> encoded(new (std::nothrow) uint8_t[2 * bytesPerLine]);
    if (!line || !encoded)
        return false;
    line[bytesPerLine - 1] = 0;  // the padding byte of an odd width

    AtomicFile out(path);
    if (!out.isOpen())
        return false;
    uint8_t header[128];
    fillHeader(header, width, height, planes, bytesPerLine);
    out.write(header, sizeof header);
    for (int y = 0; y < height; ++y) {
        const uint8_t* row = pixels + static_cast<size_t>(y) * width * channels;
        for (int p = 0; p < planes; ++p) {
            // Planes are red, green, blue: a blue-first image gives its channel 2 first.
            const int channel = rgbOrder || planes == 1 ? p : 2 - p;
            for (int x = 0; x < width; ++x)
                line[x] = row[x * channels + channel];
            out.write(encoded.get(), encodeLine(line.get(), bytesPerLine, encoded.get()));
        }
    }
    if (format == PIXEL_I8) {
        uint8_t palette[769];
        palette[0] = 0x0C;
        for (int i = 0; i < 256; ++i)
            palette[1 + 3 * i] = palette[2 + 3 * i] = palette[3 + 3 * i] = static_cast<uint8_t>(i);
        out.write(palette, sizeof palette);
    }
    return out.commit();
}
