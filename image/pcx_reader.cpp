// readPCX: run-length encoded PCX files of one 8-bit plane (256-colour palette at the end
// of the file) or three 8-bit planes. Lines are bytes-per-line long (padding dropped); a
// run may cross from one line into the next.
#include <memory>
#include <new>

#include "image/byte_source.h"
#include "image/image_data.h"
#include "image/image_io.h"

using namespace imageio;

namespace {
constexpr size_t HEADER_BYTES = 128;
constexpr size_t PALETTE_BYTES = 768;

// The run-length stream, decoded a line at a time; a run left over continues the next line.
struct RleStream {
    const uint8_t* data;
    size_t size;
    size_t pos = 0;
    size_t runLeft = 0;
    uint8_t runValue = 0;

    // False when the stream ends before the line is full.
    bool fill(uint8_t* line, size_t count)
    {
        size_t done = 0;
        while (done < count) {
            if (runLeft) {
                const size_t n = runLeft < count - done ? runLeft : count - done;
                std::memset(line + done, runValue, n);
                done += n;
                runLeft -= n;
                continue;
            }
            if (pos >= size)
                return false;
            const uint8_t b = data[pos++];
            if (b < 0xC0) {
                line[done++] = b;
                continue;
            }
            if (pos >= size)
                return false;
            runLeft = b - 0xC0u;
            runValue = data[pos++];
        }
        return true;
    }
};
}  // namespace

// The reading itself, from memory or from a file; fills image only on success. With info
// it stops after the header checks and describes the file instead.
bool imageio::readPCXFrom(ImageData& image, ByteSource& in, bool rgbOrder, bool reserveChain, ImageFileInfo* info)
{
    uint8_t header[HEADER_BYTES];
    if (!in.read(header, sizeof header) || header[0] != 0x0A || header[2] != 1)
        return false;
    const size_t size = in.size();
    const int bitsPerPlane = header[3];
    const int planes = header[65];
    const long long w = static_cast<long long>(getLE16(header + 8)) - getLE16(header + 4) + 1;
    const long long h = static_cast<long long>(getLE16(header + 10)) - getLE16(header + 6) + 1;
    const size_t bytesPerLine = getLE16(header + 66);
    if (bitsPerPlane != 8 || (planes != 1 && planes != 3) || !isAcceptableSize(w, h, PIXEL_RGB8) ||
        bytesPerLine < static_cast<size_t>(w))
        return false;
    const int width = static_cast<int>(w), height = static_cast<int>(h);
    if (planes == 1 && size < HEADER_BYTES + PALETTE_BYTES)
        return false;

    const size_t streamBytes = size - HEADER_BYTES - (planes == 1 ? PALETTE_BYTES : 0);
    const size_t lineBytes = bytesPerLine * planes;
    // Two stream bytes give at most 63 decoded ones: a picture the stream cannot fill is
    // rejected before its buffer is allocated.
    if (lineBytes * height > (streamBytes / 2 + 1) * 63)
        return false;
    if (info) {
        *info = {width, height, PIXEL_RGB8, 1};
        return true;
    }
    uint8_t colours[256][3];
    if (planes == 1) {
        uint8_t palette[PALETTE_BYTES];
        if (!in.seek(size - PALETTE_BYTES) || !in.read(palette, PALETTE_BYTES) || !in.seek(HEADER_BYTES))
            return false;
        for (int i = 0; i < 256; ++i) {
            colours[i][0] = palette[3 * i + (rgbOrder ? 0 : 2)];
            colours[i][1] = palette[3 * i + 1];
            colours[i][2] = palette[3 * i + (rgbOrder ? 2 : 0)];
        }
    }
    std::unique_ptr<uint8_t[]> streamStorage;
    RleStream stream{in.take(streamBytes, streamStorage), streamBytes};
    std::unique_ptr<uint8_t[]> line(new (std::nothrow) uint8_t[lineBytes]);
    std::unique_ptr<uint8_t[]> buffer(allocatePixels(width, height, PIXEL_RGB8, reserveChain));
    if (!stream.data || !line || !buffer)
        return false;

    for (int y = 0; y < height; ++y) {
        if (!stream.fill(line.get(), lineBytes))
            return false;
        uint8_t* out = buffer.get() + static_cast<size_t>(y) * width * 3;
        if (planes == 1) {
            for (int x = 0; x < width; ++x)
                std::memcpy(out + 3 * x, colours[line[x]], 3);
            continue;
        }
        for (int j = 0; j < 3; ++j) {
            const uint8_t* plane = line.get() + bytesPerLine * j;
            const int channel = rgbOrder ? j : 2 - j;
            for (int x = 0; x < width; ++x)
                out[3 * x + channel] = plane[x];
        }
    }
    image.setPixels(buffer.release(), width, height, PIXEL_RGB8, true, false);
    return true;
}
